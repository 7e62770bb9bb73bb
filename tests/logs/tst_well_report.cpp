/*
 * Tests the well report dialog against a temporary project that is opened fresh for each test.
 * init clears the stored settings, opens a TempProject, describes the well and makes an empty
 * output folder, and cleanup drops them again. Each test builds the well's data through the
 * fixture helpers (prepareWell, storePlotOf), creates a WellReportDlg, points it at the folder,
 * names the report and calls run. It then reads each output row's status label and lists the files
 * written. Answers to message boxes and file choosers are queued in a ModalAnswerer before run is
 * called, and any folder the report opens is caught by OpenedUrls, which initTestCase registers as
 * the file URL handler for the whole test case.
 */
#include "base/Settings.h"
#include "logs/LwdPlotList.h"
#include "logs/WellReportDlg.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PdfReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace testsupport;

// Receives the folder the report opens in the system's file browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Every URL received, in the order it came; init empties it before each test so a test sees
    // only the folders opened by its own runs.
    QList<QUrl> urls;
public slots:
    // QDesktopServices invokes this slot by its name "open" once the object is registered as the
    // handler for file URLs, so nothing is opened in a real file browser.
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Status label texts of the dialog's output rows, in the order outputs() returns them, which the
// tests compare against five-entry lists.
QStringList statuses(const WellReportDlg& dialog)
{
    QStringList texts;
    for (const WellReportDlg::ReportOutput& output : dialog.outputs())
        texts << output.status->text();
    return texts;
}

// The statuses with the reason of an "ERROR: …" taken away; none may be empty.
QStringList outcomes(const WellReportDlg& dialog)
{
    QStringList texts;
    for (const QString& status : statuses(dialog)) {
        // Only a status longer than the bare prefix counts as carrying a reason. A lone "ERROR: "
        // or a plain "ERROR" stays as it is and fails the comparison, while "ERROR: Is a
        // directory" becomes "ERROR: …".
        const bool withReason = status.startsWith(QLatin1String("ERROR: ")) && status.size() > 7;
        texts << (withReason ? QStringLiteral("ERROR: …") : status);
    }
    return texts;
}

QStringList entries(const QString& folder)
{
    // Names of everything in the folder, hidden entries included but not . and .., sorted by name
    // so that list comparisons do not depend on the order the filesystem returns.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Finds a child widget by its object name. Q_ASSERT stops a debug build on a wrong name, while a
// release build hands back null to the caller.
template <class Widget>
Widget* child(const QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    Q_ASSERT(widget);
    return widget;
}

} // namespace

// The well report dialog on a real project file: its choices, its settings
// and the files a run writes.
class WellReportTest : public QObject {
    Q_OBJECT
private slots:
    // The organization and application names decide where a default-constructed QSettings reads
    // and writes, so clear() in init reaches the same store the dialog uses.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        // The file URL handler stays in place for every test and is removed in cleanupTestCase.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
    }

    // Unregisters the handler before m_opened, which it points to, is destroyed together with the
    // test object.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        // Stored choices from an earlier test would change the dialog's defaults, so each test
        // starts from empty settings.
        QSettings().clear();
        m_opened.urls.clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        // The name field defaults to these three names joined as "Field7 Pad2-15/9-F-12", as
        // startsWithTheWellAndDefaults checks.
        QVERIFY(describeLogWell(QStringLiteral("Field7"), QStringLiteral("Pad2"), QStringLiteral("15/9-F-12"), 155));
        // A fresh output folder per test, removed together with its contents in cleanup.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        // Releases the project first and then the folder, so the next init starts from nothing.
        m_project.reset();
        m_folder.reset();
    }

    // Defaults with no stored settings: the name, three directory items with the first one
    // selected, Browse hidden, overwrite on, template data 0, and five outputs that are checked
    // and enabled in a fixed key order.
    void startsWithTheWellAndDefaults()
    {
        WellReportDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Well Report"));
        QCOMPARE(child<QLineEdit>(dialog, "name")->text(), QStringLiteral("Field7 Pad2-15/9-F-12"));
        const QComboBox* directory = child<QComboBox>(dialog, "directory");
        QCOMPARE(directory->count(), 3);
        QCOMPARE(directory->currentIndex(), 0);
        QCOMPARE(directory->itemText(2), QStringLiteral("Specify directory name..."));
        QVERIFY(child<QPushButton>(dialog, "browse")->isHidden());
        QVERIFY(child<QCheckBox>(dialog, "overwrite")->isChecked());
        QCOMPARE(child<QComboBox>(dialog, "template")->currentData().toInt(), 0);
        QStringList keys;
        for (const WellReportDlg::ReportOutput& output : dialog.outputs()) {
            keys << QLatin1String(output.key);
            QVERIFY(output.check->isChecked());
        }
        QCOMPARE(keys, (QStringList{"survey_recalc", "survey_xls_out", "lwd_las_md_out", "lwd_plot_md_out",
                                    "lwd_plot_tvd_out"}));
        for (const WellReportDlg::ReportOutput& output : dialog.outputs())
            QVERIFY(output.check->isEnabled());
        const QComboBox* plot = child<QComboBox>(dialog, "plot");
        QCOMPARE(plot->count(), 1); // the plot every well starts with
        QCOMPARE(plot->itemText(0), QStringLiteral("Report"));
    }

    // Each row stores a directory under gui/report/dir and gives the combo index and Browse
    // visibility it must produce. The desktop path, with or without a trailing slash, picks item 0
    // and documents picks item 1. Any other path becomes the text of item 2 with Browse shown, and
    // no stored value falls back to item 0.
    void storedDirectoryChoosesItsItem_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("browseShown");
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QTest::newRow("desktop") << desktop << 0 << false;
        QTest::newRow("desktop with a slash") << desktop + QLatin1Char('/') << 0 << false;
        QTest::newRow("documents")
            << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << 1 << false;
        QTest::newRow("other") << QStringLiteral("/srv/reports") << 2 << true;
        QTest::newRow("none") << QString() << 0 << false;
    }

    void storedDirectoryChoosesItsItem()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QFETCH(bool, browseShown);
        // Stored before the dialog is built, since the dialog is expected to read it on
        // construction.
        setSettingValue("gui/report/dir", stored);
        WellReportDlg dialog;
        const QComboBox* directory = child<QComboBox>(dialog, "directory");
        QCOMPARE(directory->currentIndex(), index);
        QCOMPARE(!child<QPushButton>(dialog, "browse")->isHidden(), browseShown);
        // Only a custom path replaces the third item's "Specify directory name..." text with the
        // path itself.
        if (index == 2)
            QCOMPARE(directory->itemText(2), stored);
    }

    // Choices made in one dialog reach the next through settings. The first dialog is destroyed at
    // the end of the inner block, and after that the directory can be read under gui/report/dir.
    // The second dialog then shows the custom path at item 2, overwrite off, template 2, and only
    // the second output unchecked.
    void choicesAreKept()
    {
        {
            WellReportDlg dialog;
            dialog.setDirectory(m_folder->path());
            child<QCheckBox>(dialog, "overwrite")->setChecked(false);
            child<QComboBox>(dialog, "template")->setCurrentIndex(2);
            dialog.outputs()[1].check->setChecked(false);
        }
        QCOMPARE(settingValue("gui/report/dir").toString(), m_folder->path());
        WellReportDlg dialog;
        QCOMPARE(child<QComboBox>(dialog, "directory")->currentIndex(), 2);
        QVERIFY(!child<QCheckBox>(dialog, "overwrite")->isChecked());
        QCOMPARE(child<QComboBox>(dialog, "template")->currentData().toInt(), 2);
        QVERIFY(dialog.outputs()[0].check->isChecked());
        QVERIFY(!dialog.outputs()[1].check->isChecked());
    }

    void storedPlotsAreListed()
    {
        // Two stored plots replace the single Report plot a well starts with. The combo lists them
        // in stored order, with each plot object as its item data, so Gamma's scale of 500 can be
        // read back.
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Gamma"}, {"plot", QJsonObject{{"scale", 500}}}},
                                 QJsonObject{{"name", "Resistivity"}}}));
        WellReportDlg dialog;
        const QComboBox* plot = child<QComboBox>(dialog, "plot");
        QCOMPARE(plot->count(), 2);
        QCOMPARE(plot->itemText(0), QStringLiteral("Gamma"));
        QCOMPARE(plot->itemData(0).toJsonValue()["scale"].toInt(), 500);
        QCOMPARE(plot->itemText(1), QStringLiteral("Resistivity"));
    }

    // A full run with the default outputs gives five OK rows and one folder named after the
    // report. The folder holds the LAS, the workbook and the MD and TVD PDFs, since the
    // recalculation row writes no file, and that folder is handed once to the URL handler.
    void runWritesTheReportFolder()
    {
        prepareWell();
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R1"));
        dialog.run();
        QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
        const QString folder = m_folder->filePath(QStringLiteral("R1"));
        QCOMPARE(entries(m_folder->path()), QStringList{"R1"});
        QCOMPARE(entries(folder), (QStringList{"R1.las", "R1.xlsx", "R1_MD.pdf", "R1_TVD.pdf"}));
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        // Checks the URL text itself: exactly three slashes after "file:", as for an absolute
        // local path.
        QVERIFY(m_opened.urls.front().toString().startsWith(QLatin1String("file:///")));
        QVERIFY(!m_opened.urls.front().toString().startsWith(QLatin1String("file:////")));
    }

    // With overwrite off, the first run into an empty folder asks nothing. Truncating two of the
    // files leaves all four existing, so the second run asks about each file in the order shown
    // and applies the queued Yes, No, Yes, No. The workbook and MD plot are rewritten, while the
    // LAS and TVD plot stay at zero bytes with Cancel as their status.
    void existingFilesAreAskedAbout()
    {
        prepareWell();
        WellReportDlg dialog;
        ModalAnswerer modal;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R1"));
        child<QCheckBox>(dialog, "overwrite")->setChecked(false);
        dialog.run();
        QCOMPARE(modal.seen(), QStringList());
        const QString las = m_folder->filePath(QStringLiteral("R1/R1.las"));
        // The zero size marks the file so the test can tell afterwards whether it was rewritten.
        QVERIFY(QFile::resize(las, 0));

        const QString tvd = m_folder->filePath(QStringLiteral("R1/R1_TVD.pdf"));
        QVERIFY(QFile::resize(tvd, 0));

        // Answers are used up in the order the boxes appear, which is the order of the questions
        // compared below.
        modal.clickNext(QMessageBox::Yes);
        modal.clickNext(QMessageBox::No);
        modal.clickNext(QMessageBox::Yes);
        modal.clickNext(QMessageBox::No);
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        // The question names the folder by its absolute path, so the expected text is built the
        // same way.
        const QString folder = QDir(m_folder->filePath(QStringLiteral("R1"))).absolutePath();
        QStringList questions;
        for (const char* file : {"R1.xlsx", "R1.las", "R1_MD.pdf", "R1_TVD.pdf"})
            questions << QStringLiteral("Well Report|The file %1/%2 already exists. Do you want to overwrite it?").arg(folder, QLatin1String(file));
        QCOMPARE(modal.seen(), questions);
        QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "Cancel", "OK", "Cancel"}));
        QCOMPARE(QFileInfo(las).size(), 0); // refused: left as it was
        QCOMPARE(QFileInfo(tvd).size(), 0);
    }

    // Unchecked rows show Skip and write nothing. The recalculation row stays OK and the MD plot
    // is the only file made.
    void uncheckedOutputsAreSkipped()
    {
        prepareWell();
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R2"));
        dialog.outputs()[1].check->setChecked(false);
        dialog.outputs()[2].check->setChecked(false);
        dialog.outputs()[4].check->setChecked(false);
        dialog.run();
        QCOMPARE(statuses(dialog), (QStringList{"OK", "Skip", "Skip", "OK", "Skip"}));
        QCOMPARE(entries(m_folder->filePath(QStringLiteral("R2"))), QStringList{"R2_MD.pdf"});
    }

    // A directory in the LAS file's place makes only that row fail; the other outputs still run
    // and the directory is left where it was.
    void failedLasFileShowsError()
    {
        prepareWell();
        QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("R5/R5.las")))); // a folder where the file would go
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R5"));
        dialog.run();
        // outcomes drops the text of the reason, so the check does not depend on how the failure
        // is worded.
        QCOMPARE(outcomes(dialog), (QStringList{"OK", "OK", "ERROR: …", "OK", "OK"}));
        QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("R5/R5.las"))).isDir());
    }

    // A PDF that cannot be written is no "OK" (folders stand where the files would go).
    void failedPdfShowsError_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("MD") << QStringList{"R6_MD.pdf"} << QStringList{"OK", "OK", "OK", "ERROR: …", "OK"};
        QTest::newRow("TVD") << QStringList{"R6_TVD.pdf"} << QStringList{"OK", "OK", "OK", "OK", "ERROR: …"};
        QTest::newRow("both") << QStringList{"R6_MD.pdf", "R6_TVD.pdf"}
                              << QStringList{"OK", "OK", "OK", "ERROR: …", "ERROR: …"};
    }

    // Each blocked name is made a directory before the run, so only its row fails and the
    // directory is still there afterwards.
    void failedPdfShowsError()
    {
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, expected);
        prepareWell();
        for (const QString& file : blocked)
            QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("R6/") + file)));
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R6"));
        dialog.run();
        QCOMPARE(outcomes(dialog), expected);
        for (const QString& file : blocked)
            QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("R6/") + file)).isDir());
    }

    // On a full disk every file of the report says so, as the system words it.
    void fullDiskIsNamedInEachStatus()
    {
        prepareWell();
        const QString folder = m_folder->filePath(QStringLiteral("disk"));
        // A 1 MiB filesystem mounted at the folder; where it cannot be mounted, the test is
        // skipped and shows the reason.
        SmallFilesystem disk(folder, 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        // The report folder is made before the disk is filled, so the run gets past creating it
        // and fails only on the files.
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("R11"))));
        disk.fill();
        WellReportDlg dialog;
        dialog.setDirectory(folder);
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R11"));
        dialog.run();
        // The expected status is the system's own message for ENOSPC, decoded as local 8-bit text.
        // The recalculation writes no file and stays OK, and no partial file may be left in the
        // folder.
        const QString full = QStringLiteral("ERROR: ") + QString::fromLocal8Bit(std::strerror(ENOSPC));
        QCOMPARE(statuses(dialog), (QStringList{"OK", full, full, full, full}));
        QCOMPARE(entries(disk.filePath(QStringLiteral("R11"))), QStringList());
    }

    // Stations the project file refuses are no "OK": the recalculation says why, and
    // the track keeps them recalculated for its next save.
    void refusedRecalculationSaysWhy()
    {
        // An 8 MiB filesystem (8 << 20 bytes) holds the project database, so that filling it makes
        // the project file's writes fail.
        SmallFilesystem disk(m_folder->filePath(QStringLiteral("disk")), 8 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        // The database is made on the small disk before the well is prepared, so the Report track
        // and the tables are stored there.
        QVERIFY(MwdDatabase::instance()->create(disk.filePath(QStringLiteral("well.db"))));
        prepareWell();
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        // Waits until cutLog() returns true before the disk is filled.
        QVERIFY(QTest::qWaitFor([] { return cutLog(); }));
        disk.fill();
        SurveyStation edited = report->stations().at(1);
        // The second station gets a new Inc value. editStation accepts it even though it cannot be
        // saved, and unsavedCount shows that it is pending.
        edited.values[SurveyParam::Inc] = 6.0;
        QVERIFY(report->editStation(edited));
        QVERIFY(report->unsavedCount() > 0); // kept for a later save
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R14"));
        dialog.run();
        const QStringList shown = statuses(dialog);
        // Only the start of the message is compared; QVERIFY2 prints the whole status when it does
        // not match.
        QVERIFY2(shown[0].startsWith(QStringLiteral("ERROR: The disk of the project file is full")),
                 qPrintable(shown[0]));
        // The other outputs do not depend on the save, and all of them succeed.
        QCOMPARE(shown.mid(1), (QStringList{"OK", "OK", "OK", "OK"}));
        // The save that failed during run keeps the edit pending instead of dropping it.
        QVERIFY(report->unsavedCount() > 0);
        // The file goes before its disk.
        MwdDatabase::instance()->close();
    }

    // A table whose TVD was never calculated has nothing to plot by TVD: an
    // error naming it in the row and no file, while the other outputs are written.
    // One such table among others is enough: its columns would come out blank.
    void tvdPlotWithoutTvdIsAnError_data()
    {
        // gammaHasTvd chooses rows with or without TVD for Gamma, and memoryLogPlotted adds a
        // Memory table, which is given no TVD, as a second column. The message names every table
        // that lacks TVD, separated by commas in column order.
        QTest::addColumn<bool>("gammaHasTvd");
        QTest::addColumn<bool>("memoryLogPlotted");
        QTest::addColumn<QString>("status");
        QTest::newRow("the only table") << false << false << "ERROR: no TVD in Gamma; run Calculate TVD";
        QTest::newRow("a fresh memory log beside a table with TVD")
            << true << true << "ERROR: no TVD in Memory; run Calculate TVD";
        QTest::newRow("both tables") << false << true << "ERROR: no TVD in Gamma, Memory; run Calculate TVD";
    }

    void tvdPlotWithoutTvdIsAnError()
    {
        QFETCH(bool, gammaHasTvd);
        QFETCH(bool, memoryLogPlotted);
        // Scale 1:200, so the page limit plays no part here.
        prepareWell(gammaHasTvd, 200, memoryLogPlotted);
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R8"));
        dialog.run();
        // QTEST compares row 4, the TVD plot, with the data column "status"; value() gives an
        // empty string if fewer rows exist.
        QTEST(statuses(dialog).value(4), "status");
        QCOMPARE(statuses(dialog).mid(0, 4), (QStringList{"OK", "OK", "OK", "OK"}));
        // No TVD PDF is written, while the other three files are.
        QCOMPARE(entries(m_folder->filePath(QStringLiteral("R8"))), (QStringList{"R8.las", "R8.xlsx", "R8_MD.pdf"}));
    }

    // A log longer than 199 pages loses its top: the rows say how much.
    void pageLimitCutIsReported()
    {
        prepareWell(true, 50);
        // Rows at 3200 m and 200 m stretch Gamma's depth range to 3000 m, which at 1:50 would need
        // 60 m of paper.
        appendWholeRows(m_gamma, {{1.7e9, 3200.0, 3200.0, 70.0}, {1.7e9 + 1, 200.0, 200.0, 60.0}});
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R9"));
        dialog.run();
        const QStringList rows = statuses(dialog);
        QCOMPARE(rows.mid(0, 3), (QStringList{"OK", "OK", "OK"}));
        // Both PDF rows, MD and TVD, carry the note instead of OK, yet their files are still
        // written.
        const QRegularExpression note(QStringLiteral("^first (\\d+) m not drawn: page limit$"));
        for (const QString& row : rows.mid(3)) {
            const QRegularExpressionMatch match = note.match(row);
            QVERIFY2(match.hasMatch(), qPrintable(row));
            // About 55 m of paper at 1:50 show the last 2750 m of the 3000.
            QVERIFY2(match.captured(1).toInt() > 150 && match.captured(1).toInt() < 350, qPrintable(row));
        }
        QCOMPARE(entries(m_folder->filePath(QStringLiteral("R9"))),
                 (QStringList{"R9.las", "R9.xlsx", "R9_MD.pdf", "R9_TVD.pdf"}));
    }

    // Every row shows its check box and its status whole after a run, however
    // long the status.
    void rowsShowWhole_data()
    {
        // Two kinds of long status: the no-TVD error at 1:200, and the page-limit note at 1:50.
        QTest::addColumn<bool>("withTvd");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("pastPageLimit");
        QTest::newRow("no TVD") << false << 200 << false;
        QTest::newRow("page limit") << true << 50 << true;
    }

    void rowsShowWhole()
    {
        QFETCH(bool, withTvd);
        QFETCH(int, scale);
        QFETCH(bool, pastPageLimit);
        prepareWell(withTvd, scale);
        if (pastPageLimit)
            appendWholeRows(m_gamma, {{1.7e9, 3200.0, 3200.0, 70.0}, {1.7e9 + 1, 200.0, 200.0, 60.0}});
        WellReportDlg dialog;
        // The dialog is shown and exposed so that widths come from a real layout. processEvents
        // after the run lets the layout take in the new status texts.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R10"));
        dialog.run();
        QCoreApplication::processEvents();
        QStringList cut;
        for (const WellReportDlg::ReportOutput& output : dialog.outputs()) {
            for (const QWidget* row : {static_cast<const QWidget*>(output.check), static_cast<const QWidget*>(output.status)}) {
                // A widget narrower than its size hint is recorded as cut, with its object name
                // and both widths, so that a failure lists every such widget.
                if (row->width() < row->sizeHint().width())
                    cut << QStringLiteral("%1: %2 of %3 px").arg(row->objectName()).arg(row->width()).arg(row->sizeHint().width());
            }
        }
        // Makes sure long statuses were really produced; short OK texts would pass the width check
        // without proving anything.
        QVERIFY(statuses(dialog).join(QString()).size() > 30);
        QCOMPARE(cut, QStringList());
    }

    // A plot of no data has no LAS to write: the row says so and no file is made,
    // where a row at no depth (-999.25) used to be written and said OK. Its PDFs
    // are those of a plot without points. A log of one row: the LAS holds that row
    // at its depth and the PDFs are drawn around it, not at 0 to 1000 m without it.
    void plotOfNoDataOrOfOneRow_data()
    {
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("no data") << false;
        QTest::newRow("one row at 1500 m") << true;
    }

    void plotOfNoDataOrOfOneRow()
    {
        QFETCH(bool, oneRow);
        // A straight Report track from 0 to 1600 m, so the plots can end at its foot.
        QVERIFY(setReportStations({{0.0, 0.0}, {1600.0, 0.0}}));
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(gamma);
        if (oneRow)
            appendWholeRows(gamma, {{1.7e9, 1500.0, 1500.0, 80.0}});
        // A plot of this one table only, at 1:200.
        storePlotOf({gamma});
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R12"));
        dialog.run();
        const QString folder = m_folder->filePath(QStringLiteral("R12/"));
        if (!oneRow) {
            // With no rows the LAS row fails and no LAS is made, while the other three files are
            // still written.
            QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "ERROR: no curve holds a value: there is no data to write",
                                                    "OK", "OK"}));
            QCOMPARE(entries(folder), (QStringList{"R12.xlsx", "R12_MD.pdf", "R12_TVD.pdf"}));
            return;
        }
        QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
        // One data row only, not one per depth step. TVD 1500 comes from the table, and TVDSS is
        // 155 − 1500 = −1345.
        const QJsonObject las = readLasFile(folder + QLatin1String("R12.las"));
        QCOMPARE(las.value("rows").toArray().toVariantList(),
                 (QVariantList{QVariantList{1500.0, 1500.0, -1345.0, 80.0}}));
        // At 1:200 a major line every 4 m: one page from next to the row down to its foot.
        for (const char* plot : {"R12_MD.pdf", "R12_TVD.pdf"}) {
            const QString file = folder + QLatin1String(plot);
            QCOMPARE(pdfInfo(file).value(QStringLiteral("Pages")), QStringLiteral("1"));
            const QList<double> labels = pdfNumbers(file, 100);
            // 1496 and 1500 are the two major lines on either side of the row.
            QVERIFY2(labels.contains(1496.0) && labels.contains(1500.0), plot);
            for (double label : labels)
                QVERIFY2(label >= 1490 && label < 1600, qPrintable(QStringLiteral("%1: %2").arg(plot).arg(label)));
        }
    }

    // A log with one row far beyond any well (an MD of 3e9 m): the report's LAS is refused
    // with its count, where one of 3e10 rows was formatted for hours, and no file is made.
    void farRowRefusesTheLasWithItsCount()
    {
        QVERIFY(setReportStations({{0.0, 0.0}, {1600.0, 0.0}}));
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(gamma);
        // The second row lies 3e9 m down and has no TVD (MwdNullValue).
        appendWholeRows(gamma, {{1.7e9, 1500.0, 1500.0, 80.0}, {1.7e9 + 60, 3e9, MwdNullValue, 90.0}});
        storePlotOf({gamma});
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R12"));
        dialog.run();
        // The count is (3e9 − 1500) / 0.1 + 1 = 29 999 985 001 rows, against a limit of 1 000 000.
        // Both numbers are formatted in the current locale, as the expected text requires.
        QCOMPARE(statuses(dialog).value(2),
                 QStringLiteral("ERROR: The depths from 1500.00 to 3000000000.00 m every 0.10 m make about %1 rows, "
                                "more than the %2 one LAS file may hold: choose a longer step or a shorter range.")
                     .arg(QLocale().toString(qint64(29999985001)), QLocale().toString(qint64(1000000))));
        // Other outputs may be in the folder; only the LAS must be missing.
        QVERIFY(!entries(m_folder->filePath(QStringLiteral("R12/"))).contains(QStringLiteral("R12.las")));
    }

    // A table of the plot without rows has nothing to draw, by TVD or otherwise: it
    // does not hold back the plot of the others (Calculate TVD could not clear it).
    void tableWithoutRowsDoesNotBlockTheTvdPlot()
    {
        // A second, empty table in the plot lacks TVD, but it must not make the TVD plot fail the
        // way tvdPlotWithoutTvdIsAnError does.
        prepareWell();
        MwdTable* empty = addLoggingTable(QStringLiteral("Empty"), {QStringLiteral("GR_API")});
        QVERIFY(empty);
        storePlotOf({m_gamma, empty});
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R13"));
        dialog.run();
        QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
        const QList<double> labels = pdfNumbers(m_folder->filePath(QStringLiteral("R13/R13_TVD.pdf")), 100);
        // 1200 is a depth of the Gamma rows, so finding it shows that they were drawn in the TVD
        // plot.
        QVERIFY(labels.contains(1200.0));
    }

    // After the Report track is removed, the recalculation still says OK and the workbook row
    // shows a bare ERROR. With no data the LAS fails, and both PDFs are still written.
    void wellWithoutReportTrack()
    {
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        QVERIFY(report && MwdSurveys::instance()->remove(report->trackId()));
        WellReportDlg dialog;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R3"));
        dialog.run();
        // The well has no plot either: no LAS of no data.
        QCOMPARE(statuses(dialog), (QStringList{"OK", "ERROR", "ERROR: no curve holds a value: there is no data to write",
                                                "OK", "OK"}));
        QCOMPARE(entries(m_folder->filePath(QStringLiteral("R3"))), (QStringList{"R3_MD.pdf", "R3_TVD.pdf"}));
    }

    // Names mapped to the single folder made under target. Separators and control characters
    // become underscores and surrounding spaces are trimmed, while names made only of dots, or
    // empty, are refused. "../x" keeps its dots, because its slash is replaced and it stays inside
    // target.
    void reportNameBecomesOneFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // empty: refused
        QTest::newRow("slash") << "15/9-F-12" << "15_9-F-12";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("control character") << "a\tb\x01" << "a_b_";
        QTest::newRow("trimmed") << "  R7 " << "R7";
        QTest::newRow("parent") << ".." << "";
        QTest::newRow("dots") << "..." << "";
        QTest::newRow("this folder") << "." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("up and over") << "../x" << ".._x";
    }

    void reportNameBecomesOneFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        const QString target = m_folder->filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(target));
        WellReportDlg dialog;
        ModalAnswerer modal;
        dialog.setDirectory(target);
        child<QLineEdit>(dialog, "name")->setText(name);
        // Only a refused name raises a box, so an Ok answer is queued for it in advance.
        if (folder.isEmpty())
            modal.clickNext(QMessageBox::Ok);
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        if (folder.isEmpty()) {
            QCOMPARE(modal.seen(), QStringList{"Well Report|Please, specify report name"});
            QCOMPARE(entries(target), QStringList());
            // Five empty statuses show that no output ran.
            QCOMPARE(statuses(dialog), QStringList(5));
        } else {
            QCOMPARE(entries(target), QStringList{folder});
            // Nothing appears beside target, so no name made a folder outside it.
            QCOMPARE(entries(m_folder->path()), QStringList{"target"});
        }
    }

    // A plain file given as the directory makes creating the report folder fail. The box is
    // acknowledged, nothing else is created and no folder is opened.
    void folderThatCannotBeMade()
    {
        const QString file = m_folder->filePath(QStringLiteral("plain-file"));
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        WellReportDlg dialog;
        ModalAnswerer modal;
        dialog.setDirectory(file);
        modal.clickNext(QMessageBox::Ok);
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen(), QStringList{"Well Report|Could't create directory for report"});
        QCOMPARE(entries(m_folder->path()), QStringList{"plain-file"});
        QVERIFY(m_opened.urls.isEmpty());
    }

    // The third directory item is selected with no path chosen yet. The first run opens the
    // chooser titled "Report directory", which is cancelled, and then warns. The second run gets a
    // chosen folder, which becomes item 2's data, and the report is written under the default name
    // with its slash replaced.
    void missingDirectoryIsAskedFor()
    {
        WellReportDlg dialog;
        ModalAnswerer modal;
        QComboBox* directory = child<QComboBox>(dialog, "directory");
        directory->setCurrentIndex(2);
        QVERIFY(!child<QPushButton>(dialog, "browse")->isHidden());
        modal.rejectNext();
        modal.clickNext(QMessageBox::Ok);
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen(), (QStringList{"Report directory", "Well Report|Please, specify report directory"}));

        modal.chooseNextFile(m_folder->path());
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(directory->currentIndex(), 2);
        QCOMPARE(directory->currentData().toString(), m_folder->path());
        QCOMPARE(entries(m_folder->path()), QStringList{"Field7 Pad2-15_9-F-12"});
    }

    // While a run is under way neither Close nor a second Run can reach the dialog.
    void runningDialogStays()
    {
        // Overwrite off plus a first run into the empty folder make the later run ask about each
        // of the four files.
        prepareWell();
        WellReportDlg dialog;
        ModalAnswerer modal;
        dialog.setDirectory(m_folder->path());
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("R4"));
        child<QCheckBox>(dialog, "overwrite")->setChecked(false);
        dialog.show();
        dialog.run();
        bool buttonsEnabled = true;
        bool stillShown = false;
        // This handler runs while the run waits on its first question. It records whether the
        // button box is enabled, tries to close the dialog and start a second run, checks that the
        // dialog is still visible, and then answers Yes.
        modal.answerNext([&](QWidget* box) {
            buttonsEnabled = dialog.findChild<QDialogButtonBox*>()->isEnabled();
            dialog.reject();
            dialog.run();
            stillShown = dialog.isVisible();
            static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        for (int file = 0; file < 3; ++file) // the LAS file and the two plots
            modal.clickNext(QMessageBox::Yes);
        dialog.run();
        QVERIFY(modal.waitAllAnswered());
        // Once the run is over, the buttons are enabled again and all five rows are OK.
        QVERIFY(!buttonsEnabled);
        QVERIFY(stillShown);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.findChild<QDialogButtonBox*>()->isEnabled());
        QCOMPARE(statuses(dialog), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
    }

private:
    // A Report track, a gamma table (with its TVD calculated or not) and a plot that shows it.
    // A "Memory" table without TVD, as a memory dump comes in, plotted in a column of its own when asked.
    void prepareWell(bool withTvd = true, int scale = 200, bool withMemoryLog = false)
    {
        // Three stations from 0 to 1300 m; Gamma's rows at 1200 and 1201 m lie between the last
        // two.
        QVERIFY(setReportStations({{0.0, 0.0}, {1100.0, 5.0}, {1300.0, 10.0}}));
        m_gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(m_gamma);
        // appendWholeRows carries TVD values (1199.2, 1200.2), while appendRows gives only depth
        // and value, so the table's TVD stays uncalculated.
        if (withTvd)
            appendWholeRows(m_gamma, {{1.7e9, 1200.0, 1199.2, 80.0}, {1.7e9 + 60, 1201.0, 1200.2, 90.0}});
        else
            appendRows(m_gamma, {{1200.0, 80.0}, {1201.0, 90.0}});
        // Each plot column holds one curve that refers to a table's GR_API column through its JSON
        // form.
        const QJsonObject curve{{"item", tableColumn(m_gamma, QStringLiteral("GR_API")).toJson()}};
        QJsonArray columns{QJsonObject{{"curves", QJsonArray{curve}}}};
        if (withMemoryLog) {
            MwdTable* memory = addLoggingTable(QStringLiteral("Memory"), {QStringLiteral("GR_API")});
            QVERIFY(memory);
            appendRows(memory, {{1190.0, 75.0}, {1195.0, 85.0}});
            const QJsonObject memoryCurve{{"item", tableColumn(memory, QStringLiteral("GR_API")).toJson()}};
            columns.append(QJsonObject{{"curves", QJsonArray{memoryCurve}}});
        }
        const QJsonObject plot{{"scale", scale}, {"columns", columns}};
        // Stored under the name Report and replacing any stored plots, so it is the one the dialog
        // offers.
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Report"}, {"plot", plot}}}));
    }

    // The report's plot: one column for each table, showing its GR_API.
    void storePlotOf(const QList<MwdTable*>& tables)
    {
        QJsonArray columns;
        for (const MwdTable* table : tables) {
            const QJsonObject curve{{"item", tableColumn(table, QStringLiteral("GR_API")).toJson()}};
            columns.append(QJsonObject{{"curves", QJsonArray{curve}}});
        }
        const QJsonObject plot{{"scale", 200}, {"columns", columns}};
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Report"}, {"plot", plot}}}));
    }

    // The project every test runs against; it is recreated in init and released in cleanup.
    std::unique_ptr<TempProject> m_project;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Set by prepareWell; it stays null in tests that do not call it.
    MwdTable* m_gamma = nullptr;
    // Registered by address as the file URL handler in initTestCase, so it must outlive that
    // registration.
    OpenedUrls m_opened;
};

VELMORA_TEST_MAIN(WellReportTest)
#include "tst_well_report.moc"
