/*
 * Shows every generic variable seen on the tool bus, decoded by whichever registered tool the
 * combo box selects. m_vars gathers values from every received message. The tool is created afresh
 * from the registry each time the selection changes. refresh rebuilds all rows from m_vars through
 * that tool, and it runs when a message changes something, when the tool changes and when the
 * language changes. The dialog's first size is computed to fit every column and sixteen rows.
 */
#include "downhole/well/ToolGenVarsTestDlg.h"

#include "base/ModalWaits.h"
#include "base/WindowGeometry.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/ToolInfoPage.h"
#include "comm/QMixContext.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows shown without scrolling in the first size.
constexpr int FirstRows = 16;

QString fromBytes(std::string_view text)
{
    // Keys are handled byte for byte as Latin-1, and chooseTool converts them back the same way,
    // so a key survives the round trip through the combo box.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

ToolGenVarsTestDlg::ToolGenVarsTestDlg(QWidget* parent)
    : QDialog(parent)
    , m_tools(new QComboBox(this))
    , m_model(new QStandardItemModel(0, 4, this))
{
    setWindowTitle(tr("Tool Generic Variables"));
    for (const tool::ToolDesc& desc : tool::toolInfoList(tool::toolRegistryInstance().entries))
        m_tools->addItem(tool::translatedDisplayName(desc), fromBytes(desc.key));

    auto* details = new QPushButton(tr("&Details..."), this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_tools, 1);
    top->addWidget(details, 0);

    m_model->setHorizontalHeaderLabels({tr("Name"), tr("Display"), tr("Value"), tr("Source")});
    auto* view = new QTableView(this);
    view->setModel(m_model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view, 1);

    connect(details, &QPushButton::clicked, this, &ToolGenVarsTestDlg::showDetails);
    if (QMixContext* hub = qmixInstance())
        connect(hub, &QMixContext::received, this, &ToolGenVarsTestDlg::onMessageReceived);
    connect(m_tools, &QComboBox::currentIndexChanged, this, &ToolGenVarsTestDlg::chooseTool);
    // Preselects the tool keyed "rss_dt"; the index-changed connection above then creates that
    // tool.
    m_tools->setCurrentIndex(m_tools->findData(QStringLiteral("rss_dt"), Qt::UserRole, Qt::MatchExactly));
    restoreOrFitGeometry(this, {}, [this, view] { return firstSize(view); });
}

// Every column whole, with room for the names and values a tool sends later.
QSize ToolGenVarsTestDlg::firstSize(const QTableView* view) const
{
    // The columns share the width evenly: each gets the widest one's.
    int widest = view->horizontalHeader()->defaultSectionSize();
    const QAbstractItemView* cells = view; // QTableView hides the hint it overrides
    for (int column = 0; column < m_model->columnCount(); ++column)
        widest = std::max({widest, cells->sizeHintForColumn(column), view->horizontalHeader()->sectionSizeHint(column)});
    const int columns = m_model->columnCount() * widest + view->verticalHeader()->sizeHint().width()
                        + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    // The height covers the header plus FirstRows (16) rows at the default row height, and the
    // combo box, spacing and margins are added below.
    const int rows = view->horizontalHeader()->sizeHint().height() + FirstRows * view->verticalHeader()->defaultSectionSize();
    const QMargins margins = layout()->contentsMargins();
    return {columns + margins.left() + margins.right(),
            rows + m_tools->sizeHint().height() + layout()->spacing() + margins.top() + margins.bottom()};
}

ToolGenVarsTestDlg::~ToolGenVarsTestDlg() = default;

// The tools' texts of the values are the language's.
void ToolGenVarsTestDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void ToolGenVarsTestDlg::chooseTool()
{
    const QByteArray key = m_tools->currentData().toString().toLatin1();
    // The tool object belongs to this dialog and is replaced whole on each change, so any values
    // it remembered do not carry over to the next tool.
    m_tool = tool::createToolByKey(tool::toolRegistryInstance().entries, std::string_view(key.data(), size_t(key.size())));
    refresh();
}

void ToolGenVarsTestDlg::onMessageReceived(const QMixMessage& message)
{
    // No source filter applies: any message may carry variables, and the table is rebuilt only
    // when takeFromQMixText returns true.
    if (m_vars.takeFromQMixText(message.text))
        refresh();
}

void ToolGenVarsTestDlg::refresh()
{
    // Rows are cleared before the tool check, so without a tool the table is empty.
    m_model->setRowCount(0);
    tool::AbstractTool* tool = currentTool();
    if (!tool)
        return;
    for (const tool::GenericVarTable::Row& row : m_vars.decodeWith(*tool)) {
        m_model->appendRow({
            new QStandardItem(QString::fromStdString(row.decoded.name)),
            new QStandardItem(QString::fromStdString(row.decoded.text)),
            new QStandardItem(QString::number(row.decoded.value, 'g', 6)),
            new QStandardItem(QString::fromStdString(row.source)),
        });
    }
}

void ToolGenVarsTestDlg::showDetails()
{
    auto* dialog = new QDialog(this);
    dialog->setWindowTitle(tr("Tool Information"));
    dialog->setMinimumSize(320, 240);
    auto* text = new QTextEdit(dialog);
    text->setReadOnly(true);
    text->setHtml(toolGenVarsHtml(currentTool()));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    dialog->adjustSize();
    // The details show the tool that is current when the button is pressed; the dialog runs
    // through modalRun.
    modalRun(dialog);
}
