/*
 * Diagnostic dialog for the VERER tool, which polls a fixed request list through the base class.
 * The constructor lays out the adapter and tool panels, sets five queries and starts the timer.
 * processReply dispatches by token name: ResVal carries the channel values and an optional status,
 * ResId the tool's identity, and Time the adapter clock. Any other token goes to the field named
 * after it.
 */
#include "downhole/well/ResVererTestDlg.h"

#include "downhole/ResVererTool.h"
#include "downhole/ResistivityReplies.h"
#include "downhole/ToolClockText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace tool {

ResVererTestDlg::ResVererTestDlg(QWidget* parent) : ResistivityTestDlg(parent)
{
    // The tool must be set first because tool() is read on the next line, and front() needs at
    // least one serial variable.
    setTool(std::make_unique<ResVererTool>());
    const std::string serial = tool()->serialNumberVars().front();

    auto* adapter = new QGroupBox(tr("Adapter information"), this);
    auto* adapterRows = new QFormLayout(adapter);
    adapterRows->addRow(tr("Serial"), addInfoField(QString::fromStdString(serial)));
    adapterRows->addRow(tr("Version"), addInfoField(QStringLiteral("ASW")));
    adapterRows->addRow(tr("RTC Clock"), addClockField());
    auto* toolBox = new QGroupBox(tr("Tool information"), this);
    auto* toolRows = new QFormLayout(toolBox);
    // These two fields have no query of their own; both are filled from the ResId reply.
    toolRows->addRow(tr("Serial"), addInfoField(QStringLiteral("t_serial")));
    toolRows->addRow(tr("Version"), addInfoField(QStringLiteral("t_version")));
    auto* panels = new QHBoxLayout;
    panels->addWidget(adapter);
    panels->addWidget(toolBox);
    contentLayout()->addLayout(panels);

    requests() = {
        {2827, "ASW?"},
        {2827, fmt::format("{}?", serial)},
        {2827, "ResId?"},
        {827, "Time?"},
        {2227, "ResVal?;AcqRes!"},
    };
    startRequestTimer(349);
}

void ResVererTestDlg::sendRequests(int step)
{
    pollRequestList(step);
}

void ResVererTestDlg::processReply(const QMixTokenList& tokens)
{
    for (const QMixToken& token : tokens.tokens) {
        if (token.kind == QMixToken::Query)
            continue;
        if (token.name == "ResVal") {
            const VererValues values = readVererValues(qmixTokenToDoubles(token));
            // The record is reset before this reply's channels are written into it.
            resetRecord();
            for (const auto& [name, value] : values.channels)
                setChannelValue(name, value);
            // The label changes only when the reply carries a status; otherwise it keeps its
            // earlier text.
            if (values.status)
                statusLabel()->setText(*values.status);
            refreshTable();
        } else if (token.name == "ResId") {
            // An identity that cannot be read leaves both tool fields unchanged.
            if (const std::optional<VererIdentity> identity = readVererIdentity(qmixTokenToInts(token))) {
                setInfoField(QStringLiteral("t_serial"), QString::fromStdString(identity->serial));
                setInfoField(QStringLiteral("t_version"), QString::fromStdString(identity->version));
            }
        } else if (token.name == "Time") {
            setInfoField(QStringLiteral("Time"), toolDateTimeText(toolTimeToDateTime(token.value)));
        } else {
            // ASW and the adapter serial reach their fields through this branch.
            setInfoField(replyText(token.name), replyText(token.value));
        }
    }
}

} // namespace tool
