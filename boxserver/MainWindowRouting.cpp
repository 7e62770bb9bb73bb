// How the window routes the hub's messages and shows the engine's events.
#include "boxserver/MainWindow.h"

#include "base/AsciiText.h"
#include "base/PostedEvents.h"
#include "base/Theme.h"
#include "boxserver/ServerEvents.h"
#include "boxserver/SerialThread.h"
#include "comm/QMixToken.h"

#include <QLabel>

namespace boxserver {

namespace {

// The sender of the server's own answers: node 01 of the box server.
constexpr char serverAnswerAddress[] = "____01vSrv01/<";

// Token names are matched against these ignoring case. These are the two items the server answers
// itself instead of passing them to the box.
constexpr std::string_view binaryModeItem = "vr_binmode";
constexpr std::string_view masterItem = "vr_master";

// Exactly 1 switches on; any other value, or none that can be read, switches off.
bool switchValue(const QMixToken& token, std::string_view text)
{
    int value = 0;
    // For example, "1" switches on, while "0", "2" or an unreadable value switches off.
    return qmixTokenToInt(token, text, value) && value == 1;
}

std::string answerItem(std::string_view name, bool on)
{
    // For example, answerItem("vr_master", true) gives "vr_master=1".
    return std::string(name) + (on ? "=1" : "=0");
}

} // namespace

bool MainWindow::send(const QMixMessage& message)
{
    // A message with an address shorter than 12 characters, or with no text, is refused: it is
    // neither sent nor counted.
    if (message.address.size() < 12 || message.text.empty())
        return false;
    // Local messages never reach the thread and do not add to the TX count.
    if (isLocalQMixMessage(message))
        return handleServerCommand(message.text);
    if (!thread->send(message))
        return false;
    ++txCount;
    updateCounters();
    return true;
}

bool MainWindow::handleServerCommand(std::string_view text)
{
    std::vector<std::string> answer;
    // Tokens naming other items are skipped. A query adds an answer, while a value changes the
    // thread's setting without giving one.
    for (const QMixToken& token : tokenizeQMixText(text).tokens) {
        const bool binaryItem = equalsIgnoringCase(token.name, binaryModeItem);
        if (!binaryItem && !equalsIgnoringCase(token.name, masterItem))
            continue;
        if (token.kind == QMixToken::Query) {
            answer.push_back(binaryItem ? answerItem(binaryModeItem, thread->binaryMode())
                                        : answerItem(masterItem, thread->settings().master));
        } else if (token.kind == QMixToken::Value) {
            if (binaryItem)
                thread->setBinaryMode(switchValue(token, token.value));
            else
                thread->setMaster(switchValue(token, token.value));
        }
    }
    // The status is refreshed even when only values were set, so a mode change shows at once.
    updateStatus();
    // This returns false when nothing was queried, for example for "vr_binmode=1" alone.
    if (answer.empty())
        return false;
    std::string joined;
    for (const std::string& item : answer)
        joined += (joined.empty() ? "" : ";") + item;
    deliver({serverAnswerAddress, joined});
    return true;
}

void MainWindow::customEvent(QEvent* event)
{
    acquirePosted(event);
    // A message received from the box goes to the hub and adds to the RX count.
    if (event->type() == QMixMessageEvent::eventType) {
        deliver(static_cast<QMixMessageEvent*>(event)->message);
        ++rxCount;
        updateCounters();
    } else if (event->type() == ServerEvent::eventType) {
        const auto* serverEvent = static_cast<ServerEvent*>(event);
        showServerEvent(serverEvent->code, serverEvent->text);
    }
    event->accept();
}

void MainWindow::showServerEvent(int code, const QString& text)
{
    switch (code) {
    case ServerEvent::LinkUp: setConnected(true); break;
    case ServerEvent::LinkDown: setConnected(false); break;
    // A protocol error is logged, reported and counted, and the link state does not change.
    case ServerEvent::ProtocolError:
        qCritical().noquote() << text;
        reportError(text);
        ++errorCount;
        updateCounters();
        break;
    case ServerEvent::PortOpened:
        messageLabel->setText(tr("The tool is connected to: <b>%1</b>").arg(text.toHtmlEscaped()));
        break;
    case ServerEvent::PortUnavailable:
        // Empty text means the search is still going on; otherwise the reason is shown escaped
        // after the error.
        if (text.isEmpty())
            messageLabel->setText(tr("Looking for available toolboxes..."));
        else
            messageLabel->setText(QStringLiteral("%1 <i>[%2]</i>")
                                      .arg(coloredText(isDarkTheme(), tr("<b>Error:</b> Unable to open toolbox")),
                                           text.toHtmlEscaped()));
        break;
    default: break;
    }
}

} // namespace boxserver
