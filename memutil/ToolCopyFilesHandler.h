#pragma once

#include "base/CalendarClock.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MissedBlocksCopy.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace memutil {

class CopyProgressDialog;

// Tasks 3 and 4: copies files block by block into the project, whole or only
// the blocks it lacks. Per file: its status, then block requests; a range
// ends once each of its blocks came (in any order), or at the first pause
// after its last one came; three time-outs without a block give the file
// up, three without its status leave it not copied. A block counts as far as
// it came (an empty one not at all): a short one is asked for again by a copy
// of the missing blocks. A whole copy of a file that already holds blocks replaces them only
// with the whole file (every block, each whole); short of that, given up or
// cancelled, the old blocks stay. A copy of the missing blocks (MissedBlocksCopy)
// refuses a file the tool recorded anew (shorter, of another layout, or whose
// held blocks it reads otherwise, at any moment of the copy): one file never
// holds blocks of two recordings.
class ToolCopyFilesHandler : public AbstractTaskHander {
    Q_OBJECT
public:
    static constexpr int timeoutsToGiveUp = 3;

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
    Next stepMissed(const std::string& name, bool timedOut);
    void requestBlocks(const std::string& name, std::uint32_t first, std::uint32_t last);
    bool takeStatus(const RecorderReply& reply);
    bool takeBlock(const RecorderReply& reply);
    bool takeMissedBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes);
    static QString readingText(const DownholeMemory::Item& item, std::uint32_t number);
    void settleStaged(const std::string& name);
    void finishFile();
    void nextFile();
    // Names the file as not copied, and why.
    void skip(const QString& refused);
    // ... and goes on with the next file.
    void refuse(const QString& refused);
    static QString anotherRecording(const DownholeMemory::Item& item);

    CopyProgressDialog* window;
    std::vector<std::string> files;
    std::size_t index = 0;
    int timeouts = 0;
    bool missedOnly = false;
    bool statusRead = false;
    // The current file's copy of its missing blocks, once its status was taken.
    std::optional<MissedBlocksCopy> missed;
    // The block range asked for and not ended yet, and the blocks of it that came.
    bool requested = false;
    std::uint32_t firstBlock = 0;
    std::uint32_t lastBlock = 0;
    std::set<std::uint32_t> arrived;
    bool lastCame = false;
    // The new blocks of a whole copy over blocks already held.
    std::optional<std::map<std::uint32_t, QByteArray>> staged;
    std::uint64_t stagedBytes = 0;
    QStringList incomplete;
    QStringList notReplaced;
    QStringList skipped;
};

} // namespace memutil
