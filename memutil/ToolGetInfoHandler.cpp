#include "memutil/ToolGetInfoHandler.h"

#include "comm/QMixWriteGuard.h"
#include "memutil/DownholeMemory.h"
#include "memutil/ProgressDialog.h"
#include "memutil/RecorderRequest.h"

namespace memutil {

namespace {

// The programming-box server's own items: it drives the bus in binary mode
// for a compact recorder.
constexpr std::string_view binaryModeAddress = "____01WCom01/>";

QString tokenText(const QMixToken& token)
{
    return QString::fromLocal8Bit(token.value.data(), qsizetype(token.value.size()));
}

std::vector<std::string> listedNames(const QByteArray& list)
{
    std::vector<std::string> names;
    for (const QByteArray& name : list.split(' '))
        if (!name.isEmpty())
            names.push_back(name.toStdString());
    return names;
}

} // namespace

ToolGetInfoHandler::ToolGetInfoHandler(std::shared_ptr<DownholeMemory> memory, QObject* parent)
    : AbstractTaskHander(std::move(memory), parent)
    , window(new ProgressDialog)
{
    window->setTitle(staticMetaObject.className(), QT_TR_NOOP("Acquire All Data Status"));
    connect(window, &TaskWindow::languageChanged, this, [this] { window->setLabelText(stepText()); });
    showWindow(window);
}

// What the window says of the step under way, in the language in force.
QString ToolGetInfoHandler::stepText() const
{
    switch (current) {
    case ReadVersion: return tr("Read tool version...");
    case ReadSerial:
    case OpenAccess: return tr("Read tool serial number...");
    case ReadRecorderVersion: return tr("Read recorder version...");
    case ReadFileList: return tr("Read available files...");
    case ReadStatuses: return tr("Read status of '%1'...").arg(statusName);
    }
    return {};
}

void ToolGetInfoHandler::report()
{
    const QString text = stepText();
    window->setLabelText(text);
    emit message(text);
}

void ToolGetInfoHandler::step(bool)
{
    if (!stoppedFor.isEmpty()) {
        done = true;
        return;
    }
    switch (current) {
    case ReadVersion:
        report();
        requestVersion();
        break;
    case ReadSerial:
        report();
        sendToTool(toolInfo().serialKey + '?');
        break;
    case OpenAccess:
        sendToTool(qmixWriteGuardEntry() + ";CCod?;BMM:1;BMM?");
        break;
    case ReadRecorderVersion:
        report();
        sendRecorderCall("/V");
        break;
    case ReadFileList:
        report();
        sendRecorderCall("/L");
        break;
    case ReadStatuses:
        requestNextStatus();
        break;
    }
}

// Types 1 and 4 tell only their application software, 2 and 3 only their
// version, type 0 both.
void ToolGetInfoHandler::requestVersion()
{
    switch (toolInfo().type) {
    case 1:
    case 4:
        versionText = QStringLiteral("n/a");
        sendToTool("asw?");
        break;
    case 2:
    case 3:
        versionText.clear();
        sendToTool("ver;");
        break;
    default:
        versionText.clear();
        sendToTool("ver;");
        sendToTool("asw?");
        break;
    }
}

void ToolGetInfoHandler::requestNextStatus()
{
    for (int row = 0; const DownholeMemory::Item* item = memory->itemAt(row); ++row) {
        // A file gone from the tool, or one whose name would change the call, is not asked for.
        if (item->statusKnown || !item->onTool || !isRequestableFileName(item->name))
            continue;
        statusName = QString::fromLatin1(item->name);
        report();
        sendRecorderCall(item->name + "/S");
        return;
    }
    done = true;
}

bool ToolGetInfoHandler::handleReply(const QMixTokenList& tokens, const RecorderReply& reply)
{
    switch (current) {
    case ReadVersion: return takeVersion(tokens);
    case ReadSerial: return takeSerial(tokens);
    case OpenAccess:
        if (!findQMixToken(tokens, "ccod"))
            return false;
        current = ReadRecorderVersion;
        return true;
    case ReadRecorderVersion:
        if (reply.command != 'V')
            return false;
        toolInfo().setRecorderVersion(reply.value);
        current = ReadFileList;
        return true;
    case ReadFileList: return takeFileList(reply);
    case ReadStatuses: return takeStatus(reply);
    }
    return false;
}

// A type 0 tool may send its version and its application software in one
// reply or in two; the version is kept from a reply that lacks the other.
bool ToolGetInfoHandler::takeVersion(const QMixTokenList& tokens)
{
    const QMixToken* version = findQMixToken(tokens, "ver");
    if (version)
        versionText = tokenText(*version);
    if (version && toolInfo().type != 0) {
        toolInfo().setVersion(versionText, versionText);
    } else {
        const QMixToken* asw = findQMixToken(tokens, "asw");
        if (!asw || versionText.isEmpty())
            return false;
        toolInfo().setVersion(versionText, tokenText(*asw));
    }
    sendBinaryMode();
    current = ReadSerial;
    return true;
}

void ToolGetInfoHandler::sendBinaryMode()
{
    const std::string mode = toolInfo().compactRecorder ? "1" : "0";
    emit qbusSend(QMixMessage{std::string(binaryModeAddress), "vr_binmode: " + mode + ";vr_binmode?"});
}

// Another serial number means another tool: its files are not these. When
// the copy of the one before could not be kept, the task stops with it intact.
bool ToolGetInfoHandler::takeSerial(const QMixTokenList& tokens)
{
    const QMixToken* serial = findQMixToken(tokens, toolInfo().serialKey);
    if (!serial)
        return false;
    const QString received = tokenText(*serial).trimmed();
    if (received != toolInfo().tool_serial) {
        if (const QString notKept = memory->clearForAnotherTool(); !notKept.isEmpty()) {
            stoppedFor = tr("tool %1 answered; the data of tool %2 stays. %3")
                             .arg(received, toolInfo().tool_serial, notKept);
            return true;
        }
    }
    toolInfo().tool_serial = received;
    current = toolInfo().compactRecorder ? ReadRecorderVersion : OpenAccess;
    return true;
}

bool ToolGetInfoHandler::takeFileList(const RecorderReply& reply)
{
    if (reply.command != 'L')
        return false;
    const std::vector<std::string> names = listedNames(reply.data);
    memory->setFileList(names);
    window->setRange(0, int(names.size()));
    current = ReadStatuses;
    return true;
}

// A nameless status is the recorder's, not a file's.
bool ToolGetInfoHandler::takeStatus(const RecorderReply& reply)
{
    if (reply.command != 'S' || reply.name.empty())
        return false;
    memory->setStatus(reply.name, reply.data);
    window->advance(1);
    return true;
}

} // namespace memutil
