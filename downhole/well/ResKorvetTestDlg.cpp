/*
 * Diagnostic dialog for the Korvet tool. It builds its own requests instead of using a request
 * list. Until a version is known it asks only "ver;". After that, korvetRequests for that version
 * supplies a channel request and an identity request, and the step number picks between them. A
 * reply is recognised by being a complete answer to one of the two. Channels pass through the
 * tool's decode before reaching the table, and identity fills the three labels.
 */
#include "downhole/well/ResKorvetTestDlg.h"

#include "base/AsciiText.h"
#include "downhole/ResKorvetTool.h"
#include "downhole/ToolClockText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tool {

namespace {

QLabel* valueLabel(const QString& objectName, QWidget* parent)
{
    // Labels show "n/a" until the first identity reply.
    auto* label = new QLabel(ResKorvetTestDlg::tr("n/a"), parent);
    label->setObjectName(objectName);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(150);
    return label;
}

int itemInt(const QMixTokenList& tokens, std::string_view name)
{
    const QMixToken* token = findQMixToken(tokens, name);
    // A missing token gives 0, which is then formatted as serial text like any other value.
    return token ? qmixTokenIntValue(*token) : 0;
}

} // namespace

ResKorvetTestDlg::ResKorvetTestDlg(QWidget* parent)
    : ResistivityTestDlg(parent)
    , m_adapter(valueLabel(QStringLiteral("adapter"), this))
    , m_tool(valueLabel(QStringLiteral("tool"), this))
    , m_date(valueLabel(QStringLiteral("date"), this))
{
    setTool(std::make_unique<ResKorvetTool>());

    auto* identity = new QHBoxLayout;
    identity->addWidget(new QLabel(tr("Adapter:"), this));
    identity->addWidget(m_adapter, 1);
    identity->addWidget(new QLabel(tr("Tool:"), this));
    identity->addWidget(m_tool, 1);
    auto* sync = new QPushButton(tr("&Sync"), this);
    connect(sync, &QPushButton::clicked, this, &ResistivityTestDlg::sendTimeSet);
    auto* clock = new QHBoxLayout;
    clock->addWidget(new QLabel(tr("Date & Time:"), this));
    clock->addWidget(m_date, 1);
    clock->addWidget(sync);
    contentLayout()->addLayout(identity);
    contentLayout()->addLayout(clock);

    // The first step uses 500; every later step is scheduled with the 1000 restarted in
    // sendRequests.
    startRequestTimer(500);
}

void ResKorvetTestDlg::sendRequests(int step)
{
    if (m_version < kKorvetVersion1)
        sendRequest("ver;");
    else
        sendRequest(step % 4 == 0 ? m_requests.channels : m_requests.identity);
    startRequestTimer(1000);
}

void ResKorvetTestDlg::processReply(const QMixTokenList& tokens)
{
    if (const QMixToken* version = findQMixToken(tokens, "ver")) {
        // Any "ver" reply, not only the first, re-derives the version and the pair of requests.
        m_version = korvetAdapterVersion(version->value);
        m_requests = korvetRequests(m_version);
    }
    if (m_version < kKorvetVersion1)
        return;
    // Channels are tested first, so a reply that is complete for both requests is taken as
    // channels.
    if (qmixReplyComplete(tokens, m_requests.channels))
        takeChannels(tokens);
    else if (qmixReplyComplete(tokens, m_requests.identity))
        takeIdentity(tokens);
}

void ResKorvetTestDlg::takeChannels(const QMixTokenList& tokens)
{
    for (const QMixToken& token : tokens.tokens) {
        // Only tokens whose names begin with "gv", in either case, and that carry a value are
        // used.
        if (!startsWithIgnoringCase(token.name, "gv") || token.value.empty())
            continue;
        std::vector<VarValue> values{{std::string(token.name), qmixTokenDoubleValue(token), {}}};
        // decode works on the vector in place, and whatever names and values it leaves are the
        // ones set.
        tool()->decode(values);
        for (const VarValue& value : values)
            setChannelValue(value.name, value.value);
    }
    refreshTable();
}

void ResKorvetTestDlg::takeIdentity(const QMixTokenList& tokens)
{
    const QMixToken* time = findQMixToken(tokens, "Time");
    // A missing Time token, or a conversion that gives an invalid date, shows "n/a".
    const QDateTime date = time ? toolTimeToDateTime(time->value) : QDateTime();
    m_date->setText(date.isValid() ? toolDateTimeText(date) : QStringLiteral("n/a"));
    const QString version = QString::fromStdString(korvetVersionText(m_version));
    const QString adapterSerial = QString::fromStdString(korvetSerialText(itemInt(tokens, "ResSN")));
    // From kKorvetVersionTwoSerials on, ResSN is the adapter's serial, shown with the version, and
    // ResTSn is the tool's: serial text S and version text V give "S (vV)". Older adapters show
    // the version as the adapter and ResSN as the tool.
    if (m_version >= kKorvetVersionTwoSerials) {
        m_adapter->setText(QStringLiteral("%1 (v%2)").arg(adapterSerial, version));
        m_tool->setText(QString::fromStdString(korvetSerialText(itemInt(tokens, "ResTSn"))));
    } else {
        m_adapter->setText(version);
        m_tool->setText(adapterSerial);
    }
}

} // namespace tool
