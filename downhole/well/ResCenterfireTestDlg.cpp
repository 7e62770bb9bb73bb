/*
 * Diagnostic dialog for the Centerfire resistivity tool, built on ResistivityTestDlg's polling.
 * The constructor lays out the identity, clock and last-sample fields, sets a list of queries and
 * starts the base timer. Each step is passed to pollRequestList. Replies reach processReply, which
 * sorts the tokens into channel values, clock text, the status label and info fields keyed by
 * token name. Status register text typed by the operator is explained through the field's tooltip
 * and What's This help.
 */
#include "downhole/well/ResCenterfireTestDlg.h"

#include "base/myButtonLineEdit.h"
#include "downhole/CenterfireStatusRegister.h"
#include "downhole/ResCenterfireTool.h"
#include "downhole/ResistivityReplies.h"
#include "downhole/ToolClockText.h"

#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <fmt/format.h>

namespace tool {

ResCenterfireTestDlg::ResCenterfireTestDlg(QWidget* parent)
    : ResistivityTestDlg(parent)
    , m_statusRegister(new myButtonLineEdit(this))
{
    // The tool must be set first because tool() is read on the next line; front() needs the tool
    // to list at least one serial variable.
    setTool(std::make_unique<ResCenterfireTool>());
    const std::string serial = tool()->serialNumberVars().front();

    auto* toolBox = new QGroupBox(tr("Tool information"), this);
    auto* toolRows = new QFormLayout(toolBox);
    // Fields are keyed by the token name they display, so the reply to the serial's query fills
    // this field through the generic branch of processReply.
    toolRows->addRow(tr("Serial"), addInfoField(QString::fromStdString(serial)));
    toolRows->addRow(tr("Version"), addInfoField(QStringLiteral("ASW")));
    toolRows->addRow(tr("RTC Clock"), addClockField());
    auto* sample = new QGroupBox(tr("Last sample information"), this);
    auto* sampleRows = new QFormLayout(sample);
    // The status field is created here rather than by addInfoField, and registering it under
    // "ReSR" lets that reply reach it through the generic branch.
    registerInfoField(QStringLiteral("ReSR"), m_statusRegister);
    m_statusRegister->button()->setIcon(QIcon(QStringLiteral(":icons/information-balloon.png")));
    sampleRows->addRow(tr("Status"), m_statusRegister);
    sampleRows->addRow(tr("Gamma"), addInfoField(QStringLiteral("Gama")));
    auto* panels = new QHBoxLayout;
    panels->addWidget(toolBox, 1);
    panels->addWidget(sample);
    contentLayout()->addLayout(panels);

    // Only what the operator types is explained, not what the tool reports.
    connect(m_statusRegister, &QLineEdit::textEdited, this, &ResCenterfireTestDlg::explainStatus);
    connect(m_statusRegister, &myButtonLineEdit::buttonClicked, this, &ResCenterfireTestDlg::showStatusHelp);

    // Each entry pairs a number with a query string. The serial is asked for by its variable name,
    // so a serial variable named SN gives "SN?".
    requests() = {
        {2227, "RCCD?"},
        {2827, "ASW?"},
        {2827, fmt::format("{}?", serial)},
        {2227, "HKD?"},
        {827, "Time?"},
    };
    startRequestTimer(349);
}

void ResCenterfireTestDlg::sendRequests(int step)
{
    pollRequestList(step);
}

void ResCenterfireTestDlg::processReply(const QMixTokenList& reply)
{
    // Replies are first normalised by centerfireReplyTokens; echoed queries are skipped.
    const QMixTokenList tokens = centerfireReplyTokens(reply);
    for (const QMixToken& token : tokens.tokens) {
        if (token.kind == QMixToken::Query)
            continue;
        if (isCenterfireChannel(token.name)) {
            setChannelValue(token.name, qmixTokenDoubleValue(token));
            // The table is refreshed after each channel token, not once per reply.
            refreshTable();
        } else if (token.name == "Time") {
            setInfoField(QStringLiteral("Time"), toolDateTimeText(toolTimeToDateTime(token.value)));
        } else if (token.name == "HKD") {
            // The HKD reply goes to the status label, not to a field.
            statusLabel()->setText(replyText(token.value));
        } else {
            // Any other token is shown as raw text in the field named after it.
            setInfoField(replyText(token.name), replyText(token.value));
        }
    }
}

void ResCenterfireTestDlg::explainStatus(const QString& text)
{
    const StatusRegisterHelp help = centerfireStatusHelp(text);
    m_statusRegister->setToolTip(help.html);
    m_statusRegister->setWhatsThis(help.html);
    // A fault swaps the icon to the exclamation mark; otherwise it goes back to the information
    // icon set in the constructor.
    m_statusRegister->button()->setIcon(
        QIcon(help.fault ? QStringLiteral(":icons/exclamation.png") : QStringLiteral(":icons/information-balloon.png")));
}

void ResCenterfireTestDlg::showStatusHelp()
{
    // Shows the help left by the last explainStatus; this class sets no tooltip before the first
    // edit.
    QWhatsThis::showText(QCursor::pos(), m_statusRegister->toolTip(), m_statusRegister);
}

} // namespace tool
