/*
 * Builds the tool terminal dialog: an address box and a command line with preset completions send
 * text through qmixSend, and a table view shows the rows of a QMixTerminalModel. The view follows
 * new rows only while it is scrolled to the bottom, which the model's rowsAboutToBeInserted and
 * rowsInserted signals decide between them. Copy and Save turn rows into tab-separated lines.
 * Closing, by the Close button or Escape, stores the geometry, and the dialog then deletes itself.
 */
#include "comm/QMixTermDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/Settings.h"
#include "base/WholeFileWrite.h"
#include "base/WindowGeometry.h"
#include "comm/QMixContext.h"
#include "comm/QMixTerminalModel.h"
#include "comm/QMixWriteGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace {

constexpr QByteArrayView geometryKey = "gui/qtalk/geometry";
// Fills the source half of every address requestAddress builds.
constexpr std::string_view terminalId = "WCom01";

// Joins every column of one row with tabs and ends it with a newline, as copy and save both need.
QString rowText(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.index(row, column).data().toString();
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QMixTermDlg::QMixTermDlg(QWidget* parent, QMixTerminalModel* givenModel)
    : QDialog(parent)
    , model(givenModel ? givenModel : new QMixTerminalModel(this))
    , addressBox(createAddressBox())
    , commandEdit(new QLineEdit(this))
    , logView(createLogView())
{
    setObjectName(QStringLiteral("QMixTermDlg"));
    // Deleted after closing, so its own model stops logging at the same time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("QBus Tool Communication"));
    setWindowIcon(QIcon(QStringLiteral(":icons/terminal.png")));

    auto* addressLabel = new QLabel(tr("&Address"), this);
    addressLabel->setBuddy(addressBox);
    auto* clearButton = new QPushButton(tr("&Clear", "Clear the log window"), this);
    connect(clearButton, &QPushButton::clicked, model, &QMixTerminalModel::clear);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(addressBox);
    addressRow->addStretch();
    addressRow->addWidget(clearButton);

    auto* completer = new QCompleter(commandPresets(), commandEdit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    commandEdit->setCompleter(completer);
    auto* sendButton = new QPushButton(tr("&Send"), this);
    sendButton->setDefault(true);
    connect(sendButton, &QPushButton::clicked, this, &QMixTermDlg::sendCommand);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commandEdit);
    commandRow->addWidget(sendButton);

    legend = new QLabel(this);
    showLegend();
    legend->setAlignment(Qt::AlignCenter);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    QPushButton* saveButton = buttonBox->addButton(tr("&Save..."), QDialogButtonBox::ActionRole);
    saveButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &QMixTermDlg::saveLog);
    // Close emits rejected and runs close(), so closeEvent stores the geometry just as for Escape.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* copyAction = new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), tr("&Copy"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, this, &QMixTermDlg::copySelection);
    addAction(copyAction);
    // The copy action is offered on right-click as well as by its shortcut.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(addressRow);
    layout->addLayout(commandRow);
    layout->addWidget(legend);
    layout->addWidget(logView);
    layout->addWidget(buttonBox);

    restoreOrFitGeometry(this, settingValue(geometryKey).toByteArray(), QSize(640, 480));
    // A given model may already hold rows, so the view starts at the newest.
    logView->scrollToBottom();
}

QComboBox* QMixTermDlg::createAddressBox()
{
    QStringList targets{"##", "1#", "2#", "3#", "4#", "5#", "76"};
    for (int number = 0; number <= 29; ++number)
        targets << QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // Sorting puts '#' before digits: ##, 00 to 09, 1#, 10 to 19, 2#, 20 to 29, 3#, 4#, 5#, 76.
    std::sort(targets.begin(), targets.end());
    auto* box = new QComboBox(this);
    box->setMinimumWidth(80);
    // Not editable, so only the listed targets can be chosen.
    box->setEditable(false);
    box->addItems(targets);
    return box;
}

QTableView* QMixTermDlg::createLogView()
{
    auto* view = new QTableView(this);
    view->setModel(model);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics(view->font());
    // A minimum of 1 lets rows be as short as the sample text's height, which includes letters
    // reaching above and below the line.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(metrics.boundingRect(QStringLiteral("IyQgM")).height());
    // Column widths come from sample time and header texts with a W on each side for margin.
    view->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("W88:88:88W")));
    view->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("W____2#Scan01/?W")));
    // A reader who scrolled up is not pulled down by new rows.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, view] {
        const QScrollBar* bar = view->verticalScrollBar();
        // The position is read before the rows arrive, since inserting raises the maximum and a
        // view at the bottom would no longer be at it afterwards.
        atEnd = bar->value() == bar->maximum();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &QMixTermDlg::followNewRows);
    return view;
}

void QMixTermDlg::followNewRows()
{
    if (atEnd)
        logView->scrollToBottom();
}

QStringList QMixTermDlg::commandPresets()
{
    const QString guard = QString::fromStdString(qmixWriteGuardEntry());
    return {QStringLiteral("InvF?"),
            guard + QStringLiteral(";InvF:\"On\";InvF?"),
            guard + QStringLiteral(";InvF:\"Off\";InvF?"),
            QStringLiteral("BatV?"),
            QStringLiteral("Bat2?"),
            QStringLiteral("Bat2=\"Off\""),
            QStringLiteral("Flow?"),
            QStringLiteral("Temp?"),
            QStringLiteral("Gama?"),
            QStringLiteral("DirD?"),
            QStringLiteral("gTFA? mTFA? gPTF?"),
            QStringLiteral("bat2?;batv?;flow?;invf?;ax/h?;ay/h?;az/h?;mx/h?;my/h?;mz/h?;temp/h?;acqs!;gama?;acqg!;tfo?"),
            QStringLiteral("ax?;ay?;az?;mx?;my?;mz?;temp?;bat2?;batv?;acqs!;gama?;acqg!"),
            QStringLiteral("GV0? GV1? GV2? GV3?"),
            QStringLiteral("GV4? GV5? GV6? GV7?")};
}

std::string QMixTermDlg::requestAddress(const QString& target)
{
    // The target follows four '_' type wildcards and is cut or padded with '#' to 6 characters:
    // '2#' gives '____2#WCom01/?', and an empty target gives '____##WCom01/?'.
    const QString destination = (QStringLiteral("____") + target).leftJustified(6, QLatin1Char('#'), true);
    return destination.toStdString() + std::string(terminalId) + "/?";
}

void QMixTermDlg::sendCommand()
{
    // The log row comes from the hub's own report of what went out.
    qmixSend(requestAddress(addressBox->currentText()), commandEdit->text().toLocal8Bit().toStdString());
}

void QMixTermDlg::copySelection()
{
    const QModelIndexList selected = logView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // A single cell is copied as its bare text; several cells copy whole rows.
    if (selected.size() == 1) {
        QApplication::clipboard()->setText(selected.front().data().toString());
        return;
    }
    // The set keeps each row once and in ascending order: cells (5,2), (3,0) and (3,1) copy rows 3
    // and 5 in full.
    std::set<int> rows;
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    QString text;
    for (int row : rows)
        text += rowText(*model, row);
    QApplication::clipboard()->setText(text);
}

void QMixTermDlg::saveLog()
{
    const QString path = askSaveFileName(this, tr("Save File"), QString(),
                                         tr("Text Files (*.txt);;All Files (*)"));
    // An empty path ends here without writing.
    if (path.isEmpty())
        return;
    QString log;
    for (int row = 0; row < model->rowCount(); ++row)
        log += rowText(*model, row);
    QString error;
    // QIODevice::Text is passed on, with which Qt writes each '\n' as the platform's line end; a
    // failure shows the path and the error text.
    if (!writeWholeFile(path, log.toLocal8Bit(), &error, QIODevice::Text))
        showWarning(this, tr("Save File"), tr("Cannot save the log to '%1': %2").arg(path, error));
}

// Escape closes as the Close button does, so the geometry is kept either way.
void QMixTermDlg::reject()
{
    close();
}

void QMixTermDlg::showLegend()
{
    // The colour names are #rrggbb strings taken from the model's theme colours at the time of the
    // call.
    legend->setText(tr("<font color=\"%1\">Sent Messages</font> and <font color=\"%2\">Received Responses</font>")
                        .arg(QMixTerminalModel::sentColor().name(), QMixTerminalModel::receivedColor().name()));
}

// The legend is composed with the colours of the messages.
void QMixTermDlg::changeEvent(QEvent* event)
{
    // The check on legend covers a change event that arrives while legend is still null.
    if (event->type() == QEvent::LanguageChange && legend)
        showLegend();
    QDialog::changeEvent(event);
}

void QMixTermDlg::closeEvent(QCloseEvent* event)
{
    setSettingValue(geometryKey, saveGeometry());
    // Accepting lets the close go on, after which WA_DeleteOnClose deletes the dialog.
    event->accept();
}
