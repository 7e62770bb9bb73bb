#pragma once

#include "memutil/AbstractTaskHander.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace memutil {

class ProgressDialog;

// Tasks 2, 5 and 6: opens, closes and deletes, or erases files one after the
// other. Each file gets the command and a status request; the file's status
// reply shows the result and moves on to the next file.
class ToolFileControlHander : public AbstractTaskHander {
    Q_OBJECT
public:
    ToolFileControlHander(const QString& operation, std::shared_ptr<DownholeMemory> memory, QObject* parent);

    // letter: "O" open, "C" close and delete, "Z" erase.
    void setFiles(std::vector<std::string> names, std::string letter);

    bool handleReply(const QMixTokenList& tokens, const RecorderReply& reply) override;
    void step(bool timedOut) override;
    QString outcome() const override;

    ProgressDialog* progressWindow() const { return window; }

private:
    ProgressDialog* window;
    QString operationName;
    std::vector<std::string> files;
    std::string commandLetter;
    std::uint32_t index = 0;
    QStringList skipped;
};

} // namespace memutil
