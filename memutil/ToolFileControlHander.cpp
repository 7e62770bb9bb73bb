/*
 * Applies one command to each listed file in turn (the letter chooses which) and reads the file's
 * status back. step() skips names that cannot be sent, sends the command and a status request for
 * the current file, and sets done once past the end. handleReply() takes the matching 'S' reply,
 * stores the status and moves index on, so the next step goes to the next file. step ignores
 * time-outs: a time-out sends the same pair again.
 */
#include "memutil/ToolFileControlHander.h"

#include "base/AsciiText.h"
#include "memutil/DownholeMemory.h"
#include "memutil/ProgressDialog.h"
#include "memutil/RecorderRequest.h"

namespace memutil {

ToolFileControlHander::ToolFileControlHander(const QString& operation, std::shared_ptr<DownholeMemory> memory,
                                             QObject* parent)
    : AbstractTaskHander(std::move(memory), parent)
    , window(new ProgressDialog)
    , operationName(operation)
{
    window->setTitle(staticMetaObject.className(), QT_TR_NOOP("File Control"));
    showWindow(window);
}

void ToolFileControlHander::setFiles(std::vector<std::string> names, std::string letter)
{
    files = std::move(names);
    commandLetter = std::move(letter);
    index = 0;
    window->setRange(0, int(files.size()));
    window->setValue(0);
}

void ToolFileControlHander::step(bool)
{
    // Unsendable names are passed over all at once, so that a request always goes out for a file
    // that can be asked about.
    while (index < files.size() && !isRequestableFileName(files[index])) {
        const QString name = QString::fromLatin1(files[index]);
        skipped << name;
        emit message(tr("'%1' skipped: its name cannot be sent to the tool").arg(name));
        ++index;
    }
    if (index >= files.size()) {
        done = true;
        return;
    }
    const std::string& name = files[index];
    sendRecorderCall(name + '/' + commandLetter);
    // The status request is sent after the command, and only its reply moves the task on.
    sendRecorderCall(name + "/S");
    window->setLabelText(QStringLiteral("%1 '%2'...").arg(operationName, QString::fromLatin1(name)));
    // Shows the files finished so far: while the third of five is under way the bar stands at 2.
    window->setValue(int(index));
}

bool ToolFileControlHander::handleReply(const QMixTokenList&, const RecorderReply& reply)
{
    // Replies to the command itself and the statuses of other files are not taken.
    if (index >= files.size() || reply.command != 'S' || !equalsIgnoringCase(reply.name, files[index]))
        return false;
    ++index;
    memory->setStatus(reply.name, reply.data);
    return true;
}

QString ToolFileControlHander::outcome() const
{
    return skipped.isEmpty() ? QString() : tr("skipped: %1").arg(skipped.join(QStringLiteral(", ")));
}

} // namespace memutil
