/*
 * Diagnostic dialog for the APS WPR tool, which polls a request list through the base class. The
 * tool's first two serial variable names, adapter then tool, key the serial fields and share one
 * combined query with the versions. Reply tokens are matched by name without regard to case. The
 * tool clock is assembled from two tokens, wprTime and wprTimU, which are held in members so that
 * either reply redraws the clock with the latest value of the other.
 */
#include "downhole/well/ResWprTestDlg.h"

#include "base/AsciiText.h"
#include "downhole/ResWprTool.h"
#include "downhole/ResistivityReplies.h"
#include "downhole/ToolClockText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace tool {

ResWprTestDlg::ResWprTestDlg(QWidget* parent) : ResistivityTestDlg(parent)
{
    setTool(std::make_unique<ResWprTool>());
    const std::vector<std::string> serials = tool()->serialNumberVars();
    // at() throws if the tool lists fewer than two serial variables.
    const std::string& adapterSerial = serials.at(0);
    const std::string& toolSerial = serials.at(1);

    auto* adapter = new QGroupBox(tr("Adapter information"), this);
    auto* adapterRows = new QFormLayout(adapter);
    adapterRows->addRow(tr("Serial"), addInfoField(QString::fromStdString(adapterSerial)));
    adapterRows->addRow(tr("Version"), addInfoField(QStringLiteral("Ver")));
    // This is a plain field rather than addClockField; processReply formats the apsTime reply
    // itself.
    adapterRows->addRow(tr("RTC clock"), addInfoField(QStringLiteral("apsTime")));
    auto* toolBox = new QGroupBox(tr("Tool information"), this);
    auto* toolRows = new QFormLayout(toolBox);
    toolRows->addRow(tr("Serial"), addInfoField(QString::fromStdString(toolSerial)));
    toolRows->addRow(tr("Version"), addInfoField(QStringLiteral("wprVer")));
    toolRows->addRow(tr("RTC Clock"), addInfoField(QStringLiteral("wprTime")));
    auto* panels = new QHBoxLayout;
    panels->addWidget(adapter);
    panels->addWidget(toolBox);
    contentLayout()->addLayout(panels);

    auto* sample = new QGroupBox(tr("Last sample information"), this);
    auto* sampleRow = new QHBoxLayout(sample);
    sampleRow->addWidget(new QLabel(tr("Timestamp"), sample));
    sampleRow->addWidget(addInfoField(QStringLiteral("wprTIMX")));
    sampleRow->addWidget(new QLabel(tr("Status"), sample));
    sampleRow->addWidget(addInfoField(QStringLiteral("wprRTSX")));
    sampleRow->addWidget(new QLabel(tr("Temperature"), sample));
    sampleRow->addWidget(addInfoField(QStringLiteral("wprTRX")));
    contentLayout()->addWidget(sample);

    // One request may chain several queries with ';'. With serial variables A and B, the fourth
    // request is "ver;A?;B?;wprVer?".
    requests() = {
        {9000, "apsErr?"},
        {7000, "wprData?"},
        {7000, "wprRTSX?;wprTRX?;wprTIMX?;wprTime?"},
        {23000, fmt::format("ver;{}?;{}?;wprVer?", adapterSerial, toolSerial)},
        {827, "apsTime?;wprTimU?"},
    };
    startRequestTimer(349);
}

void ResWprTestDlg::sendRequests(int step)
{
    pollRequestList(step);
}

void ResWprTestDlg::processReply(const QMixTokenList& tokens)
{
    for (const QMixToken& token : tokens.tokens) {
        if (token.kind == QMixToken::Query)
            continue;
        if (equalsIgnoringCase(token.name, "apsErr")) {
            // The status label changes only when readWprConnectionStatus yields a text.
            if (const std::optional<QString> status = readWprConnectionStatus(qmixTokenToInts(token)))
                statusLabel()->setText(*status);
        } else if (equalsIgnoringCase(token.name, "wprData")) {
            // The record is reset before this reply's channels are written into it.
            resetRecord();
            for (const auto& [name, value] : readWprChannels(qmixTokenToDoubles(token)))
                setChannelValue(name, value);
            refreshTable();
        } else if (equalsIgnoringCase(token.name, "apsTime")) {
            setInfoField(QStringLiteral("apsTime"), toolDateTimeText(toolTimeToDateTime(token.value)));
        } else if (equalsIgnoringCase(token.name, "wprTimU")) {
            // The converted value is kept in 64 bits alongside the whole seconds.
            m_clockMilliseconds = wprTimUMilliseconds(qmixTokenIntValue(token));
            // Until both parts have arrived, the missing part is still its initial 0.
            showToolClock();
        } else if (equalsIgnoringCase(token.name, "wprTime")) {
            m_clockSeconds = qmixTokenIntValue(token);
            showToolClock();
        } else if (equalsIgnoringCase(token.name, "wprTIMX")) {
            // Whether the token's format is 'h' is passed on to wprTimxDateTime.
            setInfoField(QStringLiteral("wprTIMX"), toolDateTimeText(wprTimxDateTime(token.value, token.format == 'h')));
        } else {
            // The serials, Ver, wprVer, wprRTSX and wprTRX replies are shown as raw text here.
            setInfoField(replyText(token.name), replyText(token.value));
        }
    }
}

void ResWprTestDlg::showToolClock()
{
    // The seconds and milliseconds parts are combined only here, so both clock branches go through
    // this one path.
    setInfoField(QStringLiteral("wprTime"), toolDateTimeText(wprToolClock(m_clockSeconds, m_clockMilliseconds)));
}

} // namespace tool
