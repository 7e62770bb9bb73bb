/*
 * Builds the frame that wraps one PlotterWidget with a toolbar of sort and scale combos and print,
 * PDF, LAS and settings actions, and saves the window as its name plus the engine's settings. The
 * combos mirror the engine. Each change goes to the engine first, then syncCombos selects the
 * engine's actual values with signals blocked, so a combo never keeps a value the engine did not
 * take. Printing and PDF export render through engines; the print dialog runs through the
 * replaceable runPrintDialog pointer.
 */
#include "logs/plot/PlotterWindow.h"

#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/SafeFileName.h"
#include "base/Settings.h"
#include "logs/LwdIcons.h"
#include "logs/ReportName.h"
#include "logs/las/LasExport.h"
#include "logs/las/LasFileDialog.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotTvdTables.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdWell.h"
#include "project/WellData.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item data of the "Other..." entry. It is never a real scale, so onScaleChanged ignores it and
// the activated handler asks for a number instead.
constexpr int OtherScale = -1;
constexpr int TvdSortColumn = 2;

struct ComboItem {
    const char* text;
    int data;
};

// Item data is the engine's sort column id, listed in display order rather than id order; the
// texts are translated by tr when the items are added.
const ComboItem SortItems[] = {
    {QT_TRANSLATE_NOOP("PlotterWindow", "MD - Measured Depth"), 1},
    {QT_TRANSLATE_NOOP("PlotterWindow", "TVD - Vertical Depth"), 2},
    {QT_TRANSLATE_NOOP("PlotterWindow", "TIME - Time Based"), 0},
};

// Preset scales; an engine scale outside this list selects the last item, "Other...", through
// selectComboData.
const int Scales[] = {50, 100, 200, 500, 1000, 2000, 5000, 100000};

bool execPrintDialog(QPrinter* printer, QWidget* parent)
{
    // The page size can be chosen, but neither printing to a file nor a page range is offered.
    ModalDialog dialog(new QPrintDialog(printer, parent));
    dialog->setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.accepted();
}

QToolButton* toolButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Held as a function pointer so the dialog step can be replaced without changing print.
PlotterWindow::PrintDialogRunner PlotterWindow::runPrintDialog = execPrintDialog;

PlotterWindow::PlotterWindow(QWidget* parent, const QJsonValue& entry)
    : QFrame(parent), sortCombo(new QComboBox(this)), scaleCombo(new QComboBox(this)),
      m_name(entry[QLatin1String("name")].toString()),
      m_view(new PlotterWidget(entry[QLatin1String("plot")], this))
{
    initLwdIcons();
    sortCombo->setToolTip(tr("Sort"));
    for (const ComboItem& item : SortItems)
        sortCombo->addItem(tr(item.text), item.data);
    scaleCombo->setToolTip(tr("Scale"));
    for (int scale : Scales)
        scaleCombo->addItem(QStringLiteral("1 : %1").arg(scale), scale);
    scaleCombo->addItem(tr("Other..."), OtherScale);
    connect(sortCombo, &QComboBox::currentIndexChanged, this, &PlotterWindow::onSortChanged);
    connect(scaleCombo, &QComboBox::currentIndexChanged, this, &PlotterWindow::onScaleChanged);
    // "Other..." asks when it is chosen, also while it shows already (no change of item then).
    connect(scaleCombo, &QComboBox::activated, this, [this](int index) {
        if (scaleCombo->itemData(index).toInt() == OtherScale)
            askScale();
    });
    connect(m_view, &PlotterWidget::mainAxisClicked, this, &PlotterWindow::mainAxisClicked);

    printAction = new QAction(QIcon(QStringLiteral(":/icons/fallbackStd/16x16/printer.png")), tr("&Print..."), this);
    printAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(printAction, &QAction::triggered, this, &PlotterWindow::print);
    pdfAction = new QAction(QIcon(QStringLiteral(":/icons/doc-pdf-export.png")), tr("Export to &PDF..."), this);
    connect(pdfAction, &QAction::triggered, this, &PlotterWindow::exportPdf);
    lasAction = new QAction(QIcon(QStringLiteral(":/icons/doc-las-export.png")), tr("Export to &LAS..."), this);
    connect(lasAction, &QAction::triggered, this, &PlotterWindow::exportLas);
    settingsAction = new QAction(QIcon(QStringLiteral(":/icons/lwd_functions.png")), tr("&Settings..."), this);
    connect(settingsAction, &QAction::triggered, m_view, &PlotterWidget::showSettings);

    auto* toolBar = new QFrame(this);
    toolBar->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(sortCombo);
    bar->addWidget(scaleCombo);
    for (QAction* action : {printAction, pdfAction, lasAction})
        bar->addWidget(toolButton(action, toolBar));
    bar->addStretch();
    bar->addWidget(toolButton(settingsAction, toolBar));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view, 1);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_DeleteOnClose);
    // Selects the engine's loaded sort column and scale without sending them back to it.
    syncCombos();
}

PlotterWindow::~PlotterWindow() = default;

PlotEngine* PlotterWindow::engine() const
{
    return m_view->engine();
}

QJsonValue PlotterWindow::toJson() const
{
    return QJsonObject{{QStringLiteral("name"), m_name}, {QStringLiteral("plot"), engine()->settings()}};
}

void PlotterWindow::selectComboData(QComboBox* combo, int value)
{
    // Returns early when the current item already holds the value. The index test stops an empty
    // combo from matching value 0, since its invalid current data reads as 0 and 0 is the TIME
    // sort id.
    if (combo->currentData().toInt() == value && combo->currentIndex() >= 0)
        return;
    int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown value falls on the last item, which for the scale combo is "Other...".
    if (index < 0)
        index = combo->count() - 1;
    // Blocking signals keeps this programmatic change from calling onSortChanged or onScaleChanged
    // again.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

void PlotterWindow::syncCombos()
{
    selectComboData(sortCombo, engine()->sortColumn());
    selectComboData(scaleCombo, engine()->scale());
}

void PlotterWindow::onSortChanged()
{
    engine()->setSortColumn(sortCombo->currentData().toInt());
    // Re-reading the engine makes the combo show whatever sort column the engine ends up with.
    syncCombos();
}

void PlotterWindow::onScaleChanged()
{
    const int value = scaleCombo->currentData().toInt();
    // Choosing "Other..." changes nothing here; the activated handler asks for the number.
    if (value == OtherScale)
        return;
    engine()->setScale(value);
    syncCombos();
}

void PlotterWindow::askScale()
{
    // The combo shows the plot's scale while the question waits: a cancel has
    // nothing to put back, and touches nothing of a window that went meanwhile.
    syncCombos();
    bool ok = false;
    // The question offers the current scale and limits input to the sheet's range of 5 to 500000.
    const int value = askInt(this, tr("Enter scale"), tr("Scale 1 :"), engine()->scale(), PlotSheet::MinScale,
                             PlotSheet::MaxScale, &ok);
    if (!ok)
        return;
    engine()->setScale(value);
    syncCombos();
}

void PlotterWindow::printOn(QPrinter* printer) const
{
    // Prints from a separate engine built from the same settings, so the on-screen engine and its
    // page cache are left alone.
    PlotEngine printing(engine()->settings());
    printing.render(printer);
}

void PlotterWindow::print()
{
    QPrinter printer(QPrinter::PrinterResolution);
    // A4 with a 20 mm left margin and 10 mm elsewhere is the starting layout, and the dialog can
    // still change the page size.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter);
    if (runPrintDialog(&printer, this))
        printOn(&printer);
}

QString PlotterWindow::proposedPdfName() const
{
    const WellData& well = MwdWell::instance()->data;
    // Example: field "North", pad "12", well "7" and sort name "md" give "North 12-7_MD" before
    // reportFileName and suggestedFileName adjust it.
    const QString name = well.field.trimmed() + u' ' + well.pad.trimmed() + u'-' + well.name.trimmed() + u'_' +
                         engine()->sortColumnName().toUpper();
    return suggestedFileName(reportFileName(name)) + QLatin1String(".pdf");
}

void PlotterWindow::exportLas()
{
    // The writer is built from the engine's current state and lives until the dialog returns.
    const std::unique_ptr<las::LasExport> writer = engine()->createLasExport();
    las::LasFileDialog::exportLas(*writer, this);
}

void PlotterWindow::exportPdf()
{
    // Curves of a table without TVD would come out as blank pages.
    const QStringList withoutTvd = engine()->sortColumn() == TvdSortColumn ? tablesWithoutTvd(engine()->sheet()) : QStringList();
    if (!withoutTvd.isEmpty()) {
        showWarning(this, tr("Export to PDF"),
                    tr("The plot by TVD cannot be written: no TVD in %1. Run Calculate TVD first.")
                        .arg(withoutTvd.join(QStringLiteral(", "))));
        return;
    }
    const QString fileName = askSaveFileName(this, tr("Export to PDF"), exchangeDirFilePath(proposedPdfName()),
                                             tr("PDF-files (*.pdf)"), QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    rememberExchangeDir(fileName);
    QString error;
    if (!engine()->exportPdf(fileName, &error)) {
        showWarning(this, tr("Export to PDF"),
                    tr("The file \"%1\" could not be written: %2").arg(fileName, error));
        return;
    }
    // A written file can still lack part of the plot. cutNote turns the engine's renderedCut into
    // text, which is empty when nothing was cut.
    const QString cut = engine()->cutNote(engine()->renderedCut());
    if (!cut.isEmpty())
        showWarning(this, tr("Export to PDF"), tr("The file \"%1\" was written, but the plot is cut: %2.").arg(fileName, cut));
}
