#pragma once

#include "base/CalendarClock.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MissedBlocksCopy.h"
#include "memutil/WholeFileCopy.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace memutil {

class CopyProgressDialog;

// Tasks 3 and 4: copies files block by block into the project, whole
// (WholeFileCopy) or only the blocks it lacks (MissedBlocksCopy). Per file:
// its status, then block requests; three time-outs without its status leave
// it not copied. A block counts as far as it came (an empty one not at all):
// a short one is asked for again by a copy of the missing blocks. The tool
// may record a file anew at any moment: every block either copy stores is
// shown to be of one recording, the one the project holds if it holds any,
// and a file that cannot be shown so is not copied, with the reason.
class ToolCopyFilesHandler : public AbstractTaskHander {
    Q_OBJECT
public:
    // Time-outs without the status (or, in a whole copy, without a block).
    static constexpr int timeoutsToGiveUp = WholeFileCopy::pausesToGiveUp;

    ToolCopyFilesHandler(std::shared_ptr<DownholeMemory> memory, QObject* parent,
                         std::shared_ptr<const CalendarClock> clock = systemCalendarClock());

    void setFiles(std::vector<std::string> names);
    void setMissedOnly(bool on) { missedOnly = on; }

    bool handleReply(const QMixTokenList& tokens, const RecorderReply& reply) override;
    void step(bool timedOut) override;
    // "incomplete: GAMA 4/5 blocks", copies that replaced nothing, files skipped or refused.
    QString outcome() const override;

    CopyProgressDialog* progressWindow() const { return window; }

private:
    // What the step does with the current file.
    enum class Next { Wait, Done, Skip };

    Next stepFile(const std::string& name, bool timedOut);
    Next stepWhole(const std::string& name, bool timedOut);
    Next stepMissed(const std::string& name, bool timedOut);
    void requestBlocks(const std::string& name, std::uint32_t first, std::uint32_t last);
    bool takeStatus(const RecorderReply& reply);
    bool takeBlock(const RecorderReply& reply);
    bool takeWholeBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes);
    bool takeMissedBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes);
    static QString readingText(const DownholeMemory::Item& item, std::uint32_t number);
    void finishFile();
    void nextFile();
    // Names the file as not copied, and why.
    void skip(const QString& refused);
    // ... and goes on with the next file.
    void refuse(const QString& refused);
    static QString anotherRecording(const DownholeMemory::Item& item);
    static QString recordedAnew(const DownholeMemory::Item& item);

    CopyProgressDialog* window;
    std::vector<std::string> files;
    std::size_t index = 0;
    int timeouts = 0;
    bool missedOnly = false;
    bool statusRead = false;
    // The current file's copy, once its status was taken.
    std::optional<WholeFileCopy> whole;
    std::optional<MissedBlocksCopy> missed;
    QStringList incomplete;
    QStringList notReplaced;
    QStringList skipped;
};

} // namespace memutil
