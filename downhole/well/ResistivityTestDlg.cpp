/*
 * Base window for a resistivity tool's diagnostics. A subclass hands over its tool with setTool.
 * That sets the polled address, builds a logging track header from the tool's variables, and fills
 * a table whose rows pair each phase channel with its attenuation partner. Requests go out through
 * sendRequest, headed by the tool's address or the broadcast id and then the source id. Replies
 * whose source matches the address are tokenized and passed to processReply. The request timer is
 * stopped before each sendRequests call, so the subclass must restart it, for instance through
 * pollRequestList. Values enter the shared record through setChannelValue and appear once
 * refreshTable applies the derived mappings built from the stored BHC settings.
 */
#include "downhole/well/ResistivityTestDlg.h"

#include "base/CalendarClock.h"
#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "comm/LinkClock.h"
#include "comm/QMixContext.h"
#include "downhole/AbstractTool.h"
#include "downhole/ToolClockText.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/BhcSettings.h"
#include "downhole/well/DerivedMappings.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tool {

namespace {

// Delay that pollRequestList re-arms the timer with after each tick.
constexpr int kPollMs = 349;
constexpr std::string_view kSourceId = "Diag01";
// Replaces the tool's address at the head of every request while broadcasting is on; replies are
// still matched against the tool's address.
constexpr std::string_view kBroadcastId = "____##";
// Role under which each table cell keeps the name of the track column it shows; refreshTable reads
// it back from there.
constexpr int kNameRole = Qt::UserRole;

// Wraps the view without copying, so the characters must outlive the result; the callers here
// either copy it into a QString or use it within the same call.
QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
}

// A cell of the channel table showing the variable of that name (none when empty).
QStandardItem* channelCell(std::string_view name, bool resistivity)
{
    auto* item = new QStandardItem;
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setData(QString(latin1(name)), kNameRole);
    // Resistivity cells hold the correction outputs, the Rp and Ra columns; the phase and
    // attenuation input cells keep the default look.
    if (resistivity) {
        item->setBackground(QBrush(Qt::yellow));
        item->setForeground(QBrush(Qt::black)); // readable on yellow in a dark theme too
    }
    return item;
}

// The measurement a phase channel's description names, without its first words.
QString rowTitle(const std::vector<VarDesc>& variables, std::string_view phaseInput)
{
    // Looks up the phase input among the tool's variables by exact name; an unknown name leaves
    // the row header empty.
    const auto found = std::find_if(variables.begin(), variables.end(),
                                    [&](const VarDesc& desc) { return desc.name == phaseInput; });
    if (found == variables.end())
        return {};
    const QString description = QString::fromStdString(found->desc);
    const QLatin1String prefix("Phase Difference");
    // The 16-character prefix and the character after it are dropped only when more text follows:
    // "Phase Difference XYZ" gives "XYZ", while a description of exactly "Phase Difference" is
    // kept whole.
    return description.size() > 16 && description.startsWith(prefix) ? description.mid(prefix.size() + 1) : description;
}

const CorrectionPair* attenuationPartner(const std::vector<CorrectionPair>& pairs, uint32_t phaseCode)
{
    // Keeps the low byte and sets bit 8, so phase code 0x012 looks for the pair with code 0x112;
    // the first match wins, and no match gives null.
    const uint32_t wanted = (phaseCode & 0xFF) | 0x100;
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const CorrectionPair& p) { return p.code == wanted; });
    return found == pairs.end() ? nullptr : &*found;
}

} // namespace

ResistivityTestDlg::ResistivityTestDlg(QWidget* parent)
    : QDialog(parent)
    , m_requestTimer(new QTimer(this))
    , m_status(new QLabel(this))
    , m_content(new QVBoxLayout)
    , m_table(new QTableView(this))
    , m_calendar(systemCalendarClock())
    , m_monotonic(steadyLinkClock())
{
    // Set now without a tool, and set again once setTool supplies the tool's name.
    showTitle();

    auto* menus = new QMenuBar(this);
    QMenu* utilities = menus->addMenu(tr("&Utilities"));
    utilities->addAction(tr("&Add LWD track"), this, &ResistivityTestDlg::addLwdTrack);
    QMenu* settings = menus->addMenu(tr("&Settings"));
    QAction* showNames = settings->addAction(tr("&Show names"));
    showNames->setCheckable(true);
    connect(showNames, &QAction::toggled, this, &ResistivityTestDlg::setShowNames);
    QAction* broadcast = settings->addAction(tr("&Broadcast requests"));
    broadcast->setCheckable(true);
    connect(broadcast, &QAction::toggled, this, &ResistivityTestDlg::setBroadcast);

    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_status->setObjectName(QStringLiteral("status"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    // m_content has no parent until it is added here, above the table; subclasses place their
    // fields in it through contentLayout().
    layout->addLayout(m_content);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    m_requestTimer->setObjectName(QStringLiteral("requestTimer"));
    connect(m_requestTimer, &QTimer::timeout, this, &ResistivityTestDlg::onRequestTimer);
    // Without a QMix context, no reply reaches processReply.
    if (QMixContext* hub = qmixInstance())
        connect(hub, &QMixContext::received, this, &ResistivityTestDlg::onQMixReceived);
}

ResistivityTestDlg::~ResistivityTestDlg() = default;

void ResistivityTestDlg::setClocks(std::shared_ptr<const CalendarClock> calendar,
                                   std::shared_ptr<const LinkClock> monotonic)
{
    m_calendar = std::move(calendar);
    m_monotonic = std::move(monotonic);
}

void ResistivityTestDlg::setTool(std::unique_ptr<AbstractTool> tool)
{
    // The tool must not be null: it is dereferenced right after the move. The address keeps its
    // default when the description names no bus id.
    m_tool = std::move(tool);
    const ToolDesc& desc = m_tool->info();
    if (!desc.qbus.empty())
        m_address = std::string(desc.qbus);
    const QString name = translatedDisplayName(desc);
    m_header = std::make_unique<MwdTrackHeader>();
    m_header->name = name;
    m_header->kind = MwdTrackHeader::Logging;
    m_header->number = 2;
    QJsonArray columns;
    // The header's columns come from the tool's variables, so refreshTable finds a cell's name
    // only if the tool declares that variable.
    for (const VarDesc& variable : m_tool->variables())
        columns.append(varDescToJson(variable));
    m_header->setColumnsFromJson(columns);
    // Needs the tool and header in place; the minimum height then follows the rows the table just
    // got.
    buildTable();
    setMinimumHeight(sizeHint().height());
    holdLeastWidth(this, 600);
    showTitle();
}

// "LWD diagnostics - " and the tool's name, in the language of the texts.
void ResistivityTestDlg::showTitle()
{
    QString title = tr("LWD diagnostics");
    if (m_tool)
        title += QStringLiteral(" - ") + translatedDisplayName(m_tool->info());
    setWindowTitle(title);
}

void ResistivityTestDlg::changeEvent(QEvent* event)
{
    // A language change retranslates the title; the base handler still runs for every event.
    if (event->type() == QEvent::LanguageChange)
        showTitle();
    QDialog::changeEvent(event);
}

void ResistivityTestDlg::buildTable()
{
    // Columns in order: phase input, its corrected Rp, attenuation input, its corrected Ra.
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({tr("Phase [°]"), tr("Rp [Ω·m]"), tr("Attenuation [dB]"), tr("Ra [Ω·m]")});
    // A tool without a correction object gets the column headers and no rows.
    if (m_tool->correction) {
        const std::vector<CorrectionPair> pairs = m_tool->correction->pairs();
        const std::vector<VarDesc> variables = m_tool->variables();
        for (const CorrectionPair& pair : pairs) {
            // Codes with any bit of 0xF00 set never start a row; a code with 0x100 set can appear
            // only as the partner of a row's phase code.
            if ((pair.code & 0xF00) != 0)
                continue;
            const CorrectionPair* attenuation = attenuationPartner(pairs, pair.code);
            m_model->appendRow({
                channelCell(pair.input, false),
                channelCell(pair.output, true),
                channelCell(attenuation ? attenuation->input : std::string_view(), false),
                channelCell(attenuation ? attenuation->output : std::string_view(), true),
            });
            m_model->setVerticalHeaderItem(m_model->rowCount() - 1, new QStandardItem(rowTitle(variables, pair.input)));
        }
    }
    m_table->setModel(m_model);
    refreshTable();
}

QLineEdit* ResistivityTestDlg::addInfoField(const QString& name)
{
    auto* field = new QLineEdit(this);
    field->setReadOnly(true);
    registerInfoField(name, field);
    return field;
}

void ResistivityTestDlg::registerInfoField(const QString& name, QLineEdit* field)
{
    field->setObjectName(name);
    // QMap::insert replaces an earlier field of the same name; the QPointer turns a deleted field
    // into null, which setInfoField skips.
    m_fields.insert(name, field);
}

QHBoxLayout* ResistivityTestDlg::addClockField()
{
    auto* set = new QPushButton(tr("&Set"), this);
    connect(set, &QPushButton::clicked, this, &ResistivityTestDlg::sendTimeSet);
    auto* row = new QHBoxLayout;
    // Registered as "Time", so a reply item of that name fills it through setInfoField.
    row->addWidget(addInfoField(QStringLiteral("Time")), 1);
    row->addWidget(set);
    return row;
}

QString ResistivityTestDlg::replyText(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

void ResistivityTestDlg::setInfoField(const QString& name, const QString& text)
{
    if (QLineEdit* field = m_fields.value(name))
        field->setText(text);
}

void ResistivityTestDlg::setChannelValue(std::string_view name, double value)
{
    // Before setTool there is no header, and the value is dropped; the table shows it only after
    // refreshTable.
    if (m_header)
        m_header->setValue(m_record, latin1(name), value);
}

void ResistivityTestDlg::refreshTable()
{
    if (!m_header || !m_model)
        return;
    // Derived values are written into m_record before formatting; the mappings are rebuilt on
    // every call from the header and from what storedBhcSettings returns at that moment.
    applyDerivedMappings(buildDerivedMappings(*m_header, storedBhcSettings()), m_record);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            QStandardItem* cell = m_model->item(row, column);
            const QString name = cell->data(kNameRole).toString();
            QString text;
            if (!name.isEmpty()) {
                const int index = m_header->indexOf(name);
                // A name the header lacks, or an index past the record's capacity, shows "not
                // found" instead of reading out of range.
                if (index < 0 || index >= MwdRecord::MaxValues)
                    text = tr("not found");
                else if (m_showNames)
                    text = QStringLiteral("%1: %2").arg(name, m_header->formatValue(index, m_record.values[size_t(index)]));
                else
                    text = m_header->formatValue(index, m_record.values[size_t(index)]);
            }
            cell->setText(text);
        }
    }
}

bool ResistivityTestDlg::sendRequest(std::string_view text)
{
    // With address "____23" this gives "____23Diag01/?" ahead of the request text; broadcasting
    // swaps only the leading id.
    const std::string head = std::string(m_broadcast ? kBroadcastId : std::string_view(m_address)) + std::string(kSourceId) + "/?";
    return qmixSendText(head, text);
}

void ResistivityTestDlg::sendTimeSet()
{
    // The timestamp comes from the calendar clock, which setClocks can replace.
    sendRequest("Time=" + currentLocalTimeStamp(*m_calendar));
}

void ResistivityTestDlg::startRequestTimer(int milliseconds)
{
    m_requestTimer->start(milliseconds);
}

void ResistivityTestDlg::pollRequestList(int)
{
    // Monotonic nanoseconds; the elapsed time is compared in whole milliseconds.
    const int64_t now = m_monotonic->nanoseconds();
    for (Request& request : m_requests) {
        // Example: lastSentNs 1,000,000,000 and now 1,400,000,000 give 400 ms, which is due for
        // periodMs 349 but not for 500. A zero lastSentNs counts as never sent and is always due.
        const bool due = request.lastSentNs == 0 || (now - request.lastSentNs) / 1'000'000 >= request.periodMs;
        if (due) {
            request.lastSentNs = now;
            sendRequest(request.text);
            // At most one request goes out per tick; later due entries wait for the following
            // ticks, so table order sets priority.
            break;
        }
    }
    startRequestTimer(kPollMs);
}

void ResistivityTestDlg::onRequestTimer()
{
    // Stopped before the hook so each tick runs once; sendRequests must restart the timer or
    // polling ends. The step passed counts the earlier ticks, so the first tick gets 0.
    m_requestTimer->stop();
    sendRequests(m_step);
    ++m_step;
}

void ResistivityTestDlg::onQMixReceived(const QMixMessage& message)
{
    // Matched against the tool's address even while broadcasting, so replies of other devices are
    // ignored.
    if (qmixSourceMatches(message.address, m_address))
        processReply(tokenizeQMixText(message.text));
}

void ResistivityTestDlg::addLwdTrack()
{
    if (!m_header)
        return;
    MwdTables* tables = MwdTables::instance();
    // A table whose columns match the header counts as the track already being present.
    if (tables->findTableWithColumns(*m_header)) {
        showInformation(this, windowTitle(), tr("LWD track already exists"));
        return;
    }
    const MwdTable* table = tables->insert(*m_header);
    if (!table) {
        // Saying nothing would leave the operator believing it was added.
        showWarning(this, windowTitle(),
                    tr("Cannot add the LWD track: %1").arg(MwdDatabase::instance()->lastError()));
        return;
    }
    // Listeners are told the new track's id only after a successful insert.
    emit tables->trackInserted(table->header().trackId);
    showInformation(this, windowTitle(), tr("LWD track added"));
}

void ResistivityTestDlg::setShowNames(bool show)
{
    m_showNames = show;
    refreshTable();
}

void ResistivityTestDlg::setBroadcast(bool on)
{
    // Takes effect from the next sendRequest; nothing already sent is repeated.
    m_broadcast = on;
}

// The default hooks do nothing: the base window sends no requests and ignores replies.
void ResistivityTestDlg::sendRequests(int) {}

void ResistivityTestDlg::processReply(const QMixTokenList&) {}

} // namespace tool
