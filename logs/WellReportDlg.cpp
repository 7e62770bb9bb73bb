/*
 * Builds the well report dialog and runs its outputs. The constructor builds the widgets, restores
 * the stored choices and fills the profile list from the stored plots; the destructor stores the
 * choices back. run checks the name and directory and creates the report folder. It then goes
 * through m_outputs in order and calls produce for each checked output, which writes a file named
 * from one base path and returns the status shown beside it. During a run m_running keeps Close
 * and Escape from acting, and a QPointer ends the run if the dialog is destroyed during a
 * question.
 */
#include "logs/WellReportDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/Settings.h"
#include "base/TextTranslator.h"
#include "base/ValueText.h"
#include "base/WaitCursor.h"
#include "base/WidgetHelpers.h"
#include "logs/LwdPlotList.h"
#include "logs/ReportName.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotTvdTables.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "wellpath/gui/wpSurveySpreadsheet.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Items 0 and 1 are the desktop and documents folders; this item holds a directory the operator
// picked, as set up in setDirectory.
constexpr int ChosenDirectoryItem = 2;
constexpr int DirectoryItems = 3;
constexpr int MinimumWidth = 333;

QByteArray settingKey(const char* key)
{
    return QByteArray("gui/report/") + key;
}

// The status labels repaint between outputs; the operator's clicks wait for the end of the run.
void showProgress()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// May be null for a well without the track, as produce allows.
wpSurveyTrack* reportTrack()
{
    return MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
}

enum PlotAxis { MdAxis = 1, TvdAxis = 2 };

} // namespace

// restoreSettings must follow buildWidgets, because it fills the directory list and sets widgets
// that exist only after that.
WellReportDlg::WellReportDlg(QWidget* parent) : QDialog(parent)
{
    buildWidgets();
    restoreSettings();
    const WellData& well = MwdWell::instance()->data;
    m_name->setText(joinTrimmed(well.field, well.pad, well.name));
    fillPlots();
    connect(m_browse, &QPushButton::clicked, this, &WellReportDlg::browseDirectory);
    connect(m_directory, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_browse->setVisible(index == ChosenDirectoryItem); });
    // The signal is connected after the directory was restored, so the Browse button's visibility
    // is set once by hand for the restored choice.
    m_browse->setVisible(m_directory->currentIndex() == ChosenDirectoryItem);
    adjustSize();
}

// Choices are stored at destruction, so they are kept however the dialog closes.
WellReportDlg::~WellReportDlg()
{
    setSettingValue(settingKey("dir"), currentDirectory());
    setSettingValue(settingKey("overwrite"), m_overwrite->isChecked());
    setSettingValue(settingKey("mwd_template"), m_template->currentIndex());
    for (const ReportOutput& output : m_outputs)
        setSettingValue(settingKey(output.key), output.check->isChecked());
}

void WellReportDlg::buildWidgets()
{
    setWindowTitle(tr("Well Report"));
    m_name = new QLineEdit(this);
    m_directory = new QComboBox(this);
    m_browse = new QPushButton(tr("&Browse..."), this);
    m_overwrite = new QCheckBox(tr("&Overwrite existing files"), this);
    m_template = new QComboBox(this);
    m_plot = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_directory->setObjectName(QStringLiteral("directory"));
    m_browse->setObjectName(QStringLiteral("browse"));
    m_overwrite->setObjectName(QStringLiteral("overwrite"));
    m_template->setObjectName(QStringLiteral("template"));
    m_plot->setObjectName(QStringLiteral("plot"));
    // The well's plots by the names they were stored with.
    keepDataTexts(m_plot);
    m_template->addItem(tr("General"), wpSurveyFile::PlainLayout);
    m_template->addItem(tr("With sensors"), wpSurveyFile::SensorLayout);
    m_template->addItem(tr("With sensors (ZORQ)"), wpSurveyFile::WellheadLayout);

    // m_outputs is indexed by Output values in the layouts and through Output(i) in run, so each
    // entry must sit at the place of its Output value. Each key also names the output's setting.
    const std::pair<const char*, QString> outputs[] = {
        {"survey_recalc", tr("&Recalculate")},
        {"survey_xls_out", tr("&Generate report (.xls)")},
        {"lwd_las_md_out", tr("Generate LAS (*.las)")},
        {"lwd_plot_md_out", tr("Generate Plot by MD (*.pdf)")},
        {"lwd_plot_tvd_out", tr("Generate Plot by TVD (*.pdf)")},
    };
    for (const auto& [key, text] : outputs) {
        auto* check = new QCheckBox(text, this);
        auto* status = new QLabel(this);
        check->setObjectName(QLatin1String(key));
        status->setObjectName(QLatin1String(key) + QLatin1String("_status"));
        m_outputs.push_back({key, check, status});
    }

    auto* destination = new QGroupBox(tr("Destination directory"), this);
    auto* destinationGrid = new QGridLayout(destination);
    auto* nameLabel = new QLabel(tr("&Name"), destination);
    nameLabel->setBuddy(m_name);
    auto* directoryLabel = new QLabel(tr("&Create in"), destination);
    directoryLabel->setBuddy(m_directory);
    destinationGrid->addWidget(nameLabel, 0, 0);
    destinationGrid->addWidget(m_name, 0, 1, 1, 2);
    destinationGrid->addWidget(directoryLabel, 1, 0);
    destinationGrid->addWidget(m_directory, 1, 1);
    destinationGrid->addWidget(m_browse, 1, 2);
    destinationGrid->addWidget(m_overwrite, 2, 0, 1, 3);
    destinationGrid->setColumnStretch(1, 1);

    auto* directional = new QGroupBox(tr("Directional"), this);
    auto* directionalGrid = new QGridLayout(directional);
    for (Output output : {SurveyRecalc, SurveyWorkbook}) {
        directionalGrid->addWidget(m_outputs[output].check, output, 0);
        directionalGrid->addWidget(m_outputs[output].status, output, 1);
    }
    directionalGrid->addWidget(new QLabel(tr("Report template"), directional), 2, 0);
    directionalGrid->addWidget(m_template, 2, 1);

    auto* logging = new QGroupBox(tr("Logging"), this);
    auto* loggingGrid = new QGridLayout(logging);
    loggingGrid->addWidget(new QLabel(tr("Profile"), logging), 0, 0);
    loggingGrid->addWidget(m_plot, 0, 1);
    // Rows count from LogLas, so the first logging output sits under the profile row.
    for (Output output : {LogLas, PlotByMd, PlotByTvd}) {
        loggingGrid->addWidget(m_outputs[output].check, output - LogLas + 1, 0);
        loggingGrid->addWidget(m_outputs[output].status, output - LogLas + 1, 1);
    }

    // Close has the reject role, so it goes through reject and does nothing during a run.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* runButton = m_buttons->addButton(tr("&Run"), QDialogButtonBox::ActionRole);
    runButton->setObjectName(QStringLiteral("run"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(runButton, &QPushButton::clicked, this, &WellReportDlg::run);

    auto* layout = new QVBoxLayout(this);
    // The dialog grows with its rows: a status or a longer language's text shows whole.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addStrut(MinimumWidth);
    layout->addWidget(destination);
    layout->addWidget(directional);
    layout->addWidget(logging);
    layout->addWidget(m_buttons);
}

// Missing settings turn every output and overwriting on and select the first template; a stored
// template index outside the list also falls back to the first.
void WellReportDlg::restoreSettings()
{
    setDirectory(settingValue(settingKey("dir")).toString());
    m_overwrite->setChecked(settingValue(settingKey("overwrite"), true).toBool());
    const int layout = settingValue(settingKey("mwd_template"), 0).toInt();
    m_template->setCurrentIndex(layout >= 0 && layout < m_template->count() ? layout : 0);
    for (const ReportOutput& output : m_outputs)
        output.check->setChecked(settingValue(settingKey(output.key), true).toBool());
}

// Each item's data holds the plot's stored JSON, which chosenPlot falls back on. The default item
// gets no data, and changeEvent uses that to recognise it.
void WellReportDlg::fillPlots()
{
    const QJsonArray plots = lwdplots::read();
    for (const QJsonValue& plot : plots) {
        const QJsonObject object = plot.toObject();
        m_plot->addItem(object.value(QLatin1String("name")).toString(),
                        QVariant::fromValue(object.value(QLatin1String("plot"))));
    }
    // A well without stored plots has the one the LWD window starts with.
    if (plots.isEmpty())
        m_plot->addItem(defaultPlotName());
}

// Translated at call time, so changeEvent can rename the default item.
QString WellReportDlg::defaultPlotName()
{
    return tr("Report");
}

// Qt names them in the language of its own catalogue.
void WellReportDlg::nameStandardDirectories()
{
    m_directory->setItemText(0, QStandardPaths::displayName(QStandardPaths::DesktopLocation));
    m_directory->setItemText(1, QStandardPaths::displayName(QStandardPaths::DocumentsLocation));
}

// Of the profile choice only the plot offered for a well without any is the
// program's own text; the others are names as stored.
void WellReportDlg::changeEvent(QEvent* event)
{
    // Besides the directory names, the default plot's name is retranslated only when it is the
    // sole, data-less item, and remeasureItems is called on each box whose texts changed.
    if (event->type() == QEvent::LanguageChange) {
        nameStandardDirectories();
        remeasureItems(m_directory);
        if (m_plot->count() == 1 && !m_plot->itemData(0).isValid()) {
            m_plot->setItemText(0, defaultPlotName());
            remeasureItems(m_plot);
        }
    }
    QDialog::changeEvent(event);
}

// The three items are built only on first use. After that, an empty dir selects the desktop, and a
// dir equal to the desktop or documents folder selects that item. Any other dir becomes the text
// and data of the chosen item.
void WellReportDlg::setDirectory(const QString& dir)
{
    if (m_directory->count() != DirectoryItems) {
        m_directory->clear();
        QStyle* s = style();
        for (const auto& [location, icon] : {std::pair{QStandardPaths::DesktopLocation, QStyle::SP_DesktopIcon},
                                              std::pair{QStandardPaths::DocumentsLocation, QStyle::SP_DirHomeIcon}})
            m_directory->addItem(s->standardIcon(icon), QString(), QStandardPaths::writableLocation(location));
        m_directory->addItem(s->standardIcon(QStyle::SP_DirIcon), QString(), QString());
        nameStandardDirectories();
    }
    // Compared as QDir objects rather than as strings, so paths QDir takes as the same one match.
    const auto sameDirectory = [&](int item) { return QDir(dir) == QDir(m_directory->itemData(item).toString()); };
    if (!dir.isEmpty() && sameDirectory(0)) {
        m_directory->setCurrentIndex(0);
    } else if (!dir.isEmpty() && sameDirectory(1)) {
        m_directory->setCurrentIndex(1);
    } else if (!dir.isEmpty()) {
        m_directory->setItemText(ChosenDirectoryItem, dir);
        m_directory->setItemData(ChosenDirectoryItem, dir);
        m_directory->setCurrentIndex(ChosenDirectoryItem);
    } else {
        m_directory->setCurrentIndex(0);
    }
    // Until a directory is picked, the chosen item has no data, so currentDirectory is empty for
    // it and the item shows a prompt instead.
    if (m_directory->itemData(ChosenDirectoryItem).toString().isEmpty())
        m_directory->setItemText(ChosenDirectoryItem, tr("Specify directory name..."));
}

// A cancelled directory dialog returns empty and keeps the current choice.
void WellReportDlg::browseDirectory()
{
    const QString dir = askExistingDirectory(this, tr("Report directory"), currentDirectory());
    if (!dir.isEmpty())
        setDirectory(dir);
}

QString WellReportDlg::currentDirectory() const
{
    return m_directory->currentData().toString();
}

// The window stores every change, and keeps one the project file refused
// pending in the list: the report draws what the window shows.
QJsonValue WellReportDlg::chosenPlot() const
{
    // The index is used only when the name there matches. With no stored plots, at() gives an
    // undefined value whose lookup matches nothing, and the default item's data is what is
    // returned.
    const QJsonArray plots = lwdplots::read();
    const auto named = [this](const QJsonValue& plot) {
        return plot[QLatin1String("name")].toString() == m_plot->currentText();
    };
    // By its place first: two plots may share a name.
    if (named(plots.at(m_plot->currentIndex())))
        return plots.at(m_plot->currentIndex())[QLatin1String("plot")];
    // A plot that moved in the stored list is found by its name; one no longer stored is drawn
    // from the JSON the item was filled with.
    const auto found = std::find_if(plots.begin(), plots.end(), named);
    return found != plots.end() ? (*found)[QLatin1String("plot")] : m_plot->currentData().toJsonValue();
}

// No question is asked with overwriting on or no such file; otherwise only an explicit Yes allows
// the write, and No is the default.
bool WellReportDlg::mayWrite(const QString& fileName)
{
    if (m_overwrite->isChecked() || !QFileInfo::exists(fileName))
        return true;
    return askQuestion(this, tr("Well Report"),
                        tr("The file %1 already exists. Do you want to overwrite it?").arg(fileName),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Escape and Close both arrive here and are ignored while run's loop is going.
void WellReportDlg::reject()
{
    if (!m_running)
        QDialog::reject();
}

void WellReportDlg::setRunning(bool running)
{
    m_running = running;
    m_buttons->setEnabled(!running);
}

void WellReportDlg::run()
{
    if (m_running)
        return;
    // The questions on the way and the overwrite questions of the outputs may
    // wait while the window goes: the run ends there, touching nothing of it.
    const QPointer<WellReportDlg> alive(this);
    // Blank and dots-only names come back empty and stop here, before any folder is made.
    const QString name = reportFileName(m_name->text());
    if (name.isEmpty()) {
        if (showCritical(this, tr("Well Report"), tr("Please, specify report name")) != QMessageBox::NoButton)
            m_name->setFocus();
        return;
    }
    // With the chosen item current but no directory picked yet, the operator is asked for one
    // before the run gives up.
    if (currentDirectory().isEmpty())
        browseDirectory();
    if (!alive)
        return;
    const QString directory = currentDirectory();
    if (directory.isEmpty()) {
        if (showCritical(this, tr("Well Report"), tr("Please, specify report directory")) != QMessageBox::NoButton)
            m_directory->setFocus();
        return;
    }
    QDir folder(directory);
    // mkpath also succeeds for an existing folder, so a repeated run writes into the same folder
    // and mayWrite decides about each existing file.
    if (!folder.mkpath(name)) {
        if (showCritical(this, tr("Well Report"), tr("Could't create directory for report")) != QMessageBox::NoButton)
            m_name->setFocus();
        return;
    }
    if (!folder.cd(name))
        return;
    // For the name X, the files are X/X.xlsx, X/X.las, X/X_MD.pdf and X/X_TVD.pdf in the
    // directory.
    const QString base = folder.absolutePath() + u'/' + name;

    setRunning(true);
    {
        // On the early return below, the cursor and the engine end with the block, without
        // setRunning(false), because the dialog is gone.
        WaitCursor wait;
        // One engine built from the chosen plot serves the LAS file and both PDFs, so all three
        // draw the same profile.
        PlotEngine engine(chosenPlot());
        for (const ReportOutput& output : m_outputs)
            output.status->clear();
        for (size_t i = 0; i < m_outputs.size(); ++i) {
            const ReportOutput& output = m_outputs[i];
            if (!output.check->isChecked()) {
                output.status->setText(tr("Skip"));
                continue;
            }
            output.status->setText(QStringLiteral("..."));
            showProgress();
            const QString status = produce(Output(i), base, engine);
            // produce may ask overwrite questions; if the dialog is destroyed meanwhile, the loop
            // ends at once.
            if (!alive)
                return;
            output.status->setText(status);
            showProgress();
        }
    }
    setRunning(false);
    // The folder opens after every run that got this far, whatever the statuses say.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absolutePath()));
}

// Cancel when the operator declines to overwrite, OK when the write succeeds, otherwise ERROR with
// the writer's reason when it gave one.
QString WellReportDlg::writeStatus(const QString& fileName,
                                  const std::function<bool(const QString&, QString*)>& write)
{
    if (!mayWrite(fileName))
        return tr("Cancel");
    QString reason;
    if (write(fileName, &reason))
        return QStringLiteral("OK");
    return reason.isEmpty() ? tr("ERROR") : tr("ERROR: %1").arg(reason);
}

// A plot cut by the page limit says so instead of "OK".
QString WellReportDlg::plotStatus(PlotEngine& engine, int axis, const QString& fileName)
{
    engine.setSortColumn(axis);
    const QString status =
        writeStatus(fileName, [&](const QString& file, QString* error) { return engine.exportPdf(file, error); });
    const QString cut = engine.cutNote(engine.renderedCut());
    // The cut note replaces only OK, so an error or Cancel still shows.
    return status == QLatin1String("OK") && !cut.isEmpty() ? cut : status;
}

QString WellReportDlg::produce(Output output, const QString& base, PlotEngine& engine)
{
    switch (output) {
    case SurveyRecalc:
        // A well without the track has nothing to recalculate. Stations the file refuses
        // stay recalculated in the track, for its next save.
        if (wpSurveyTrack* track = reportTrack(); track && !track->recalculate())
            return tr("ERROR: %1").arg(MwdDatabase::instance()->lastError());
        return QStringLiteral("OK");
    case SurveyWorkbook: {
        // The template item's data is a wpSurveyFile layout value, passed on as the workbook's
        // layout.
        const int layout = m_template->currentData().toInt();
        return writeStatus(base + QLatin1String(".xlsx"), [&](const QString& file, QString* error) {
            return wpSurveyFile::exportToExcel(reportTrack(), file, layout, error);
        });
    }
    case LogLas:
        return writeStatus(base + QLatin1String(".las"),
                           [&](const QString& file, QString* error) { return engine.exportLas(file, error); });
    // The MD and TVD plots reuse one engine and change only its sort column before each export.
    case PlotByMd:
        return plotStatus(engine, MdAxis, base + QLatin1String("_MD.pdf"));
    case PlotByTvd: {
        // One table without TVD would come out as blank columns.
        const QStringList withoutTvd = tablesWithoutTvd(engine.sheet());
        if (!withoutTvd.isEmpty())
            return tr("ERROR: no TVD in %1; run Calculate TVD").arg(withoutTvd.join(QStringLiteral(", ")));
        return plotStatus(engine, TvdAxis, base + QLatin1String("_TVD.pdf"));
    }
    }
    // Every listed output returns inside the switch, so only a value outside the enumeration gets
    // here.
    return tr("Skip");
}
