/*
 * Tests the comparison of two survey tracks at three levels. The first is the free functions for
 * differences, statistics, station pairing and depth-offset search. The second is parsing of the
 * stored settings. The third is the wpCompareProfiles window with its table, statistics line,
 * offset search and workbook export. Each test gets a fresh TempProject from init, builds tracks
 * with trackOf, and calls chooseTracks before constructing the window so that the window opens on
 * those tracks. The window's parts are found by object name. ModalAnswerer answers in advance the
 * input, progress and file dialogs that a click opens.
 */
#include "base/Settings.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/ProjectSettings.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WorkbookReader.h"
#include "tests/wellpath/SurveyPathFile.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/ProfileComparison.h"
#include "wellpath/gui/wpCompareProfiles.h"
#include "wellpath/gui/wpCompareSettings.h"
#include "wellpath/wpSurveyFile.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace SurveyParam;
using testsupport::directional;
using testsupport::TempProject;
using testsupport::trackOf;

namespace {

// The absent marker, used both for inputs and for expected results.
constexpr double Absent = MwdNullValue;
// Used with columnOf(group, index): group 1 is profile #2, as the 'AZwrk (#2)' header shows. With
// five parameters, the plain layout puts the Inc difference at 1 + 2*5 + 0 = 11, and the mixed
// layout, which interleaves #1, #2 and (e) per parameter, puts it at 1 + 0*3 + 2 = 3.
constexpr int Difference = 2; // the group of the differences

// Inclinations that change unevenly, so that only the true offset lines them up.
QList<SurveyStation> unevenTrack(double incShift = 0.0)
{
    // MD runs from 100 to 550 in steps of 50, but inclination and azimuth change by uneven amounts
    // between stations. A shifted copy therefore has zero differences at one offset only. An
    // incShift of 1 makes every Inc difference -1.
    const double incs[] = {0, 5, 20, 22, 40, 41, 60, 61, 75, 90};
    const double azimuths[] = {0, 10, 15, 40, 42, 80, 85, 120, 121, 150};
    QList<SurveyStation> stations;
    for (int k = 0; k < 10; ++k)
        stations.append(directional(100 + 50 * k, incs[k] + incShift, azimuths[k]));
    return stations;
}

// A long track whose direction wanders, for a search that lasts a while.
QList<SurveyStation> wavyTrack(int count)
{
    QList<SurveyStation> stations;
    // MD 100 + 10k, so 400 stations span 100 to 4090. Inclination stays between 10 and 50 and
    // azimuth between 60 and 140 degrees.
    for (int k = 0; k < count; ++k)
        stations.append(directional(100 + 10 * k, 30 + 20 * std::sin(k * 0.7), 100 + 40 * std::sin(k * 0.37)));
    return stations;
}

// Indices of every station, so that shiftMd moves the whole track.
QList<int> allRows(const wpSurveyTrack& track)
{
    QList<int> rows;
    for (int row = 0; row < track.count(); ++row)
        rows.append(row);
    return rows;
}

// The stored settings name tracks by their position in the MwdSurveys list; -1 when the track is
// not listed.
int listPosition(const wpSurveyTrack* track)
{
    const QList<MwdSurveys::Entry> entries = MwdSurveys::instance()->list();
    for (int k = 0; k < entries.size(); ++k) {
        if (entries[k].trackId == track->trackId())
            return k;
    }
    return -1;
}

// Makes the next window compare these two tracks.
void chooseTracks(const wpSurveyTrack* first, const wpSurveyTrack* second, QJsonObject more = {})
{
    // The two track keys overwrite any same-named keys passed in 'more'; every other key in it is
    // stored as given.
    more.insert(QStringLiteral("track1"), listPosition(first));
    more.insert(QStringLiteral("track2"), listPosition(second));
    setProjectSettingValue("wpCompare", QString::fromUtf8(QJsonDocument(more).toJson(QJsonDocument::Compact)));
}

QJsonObject storedSettings()
{
    return QJsonDocument::fromJson(projectSettingValue("wpCompare").toByteArray()).object();
}

template <class T>
T* child(QWidget* window, const char* name)
{
    // findChild gives null for an unknown name, and the helpers below dereference the result
    // directly.
    return window->findChild<T*>(QLatin1String(name));
}

QAbstractItemModel* table(QWidget* window)
{
    return child<QTableView>(window, "table")->model();
}

QString statisticsLine(QWidget* window)
{
    return child<QLabel>(window, "lStat")->text();
}

void selectColumn(QWidget* window, int column)
{
    auto* view = child<QTableView>(window, "table");
    // The statistics line follows the current column, so row 0 is enough to select it.
    view->setCurrentIndex(view->model()->index(0, column));
}

QPushButton* button(QWidget* window, const QString& text)
{
    // Matches the full text including the '&' mnemonic; null when no button has it or it is not a
    // QPushButton.
    for (QAbstractButton* b : child<QDialogButtonBox>(window, "bb")->buttons()) {
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

QStringList columnTexts(QAbstractItemModel* model, int column)
{
    QStringList texts;
    // Display text, as formatted by the model, not the raw value kept under Qt::UserRole.
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

} // namespace

// Two survey tracks compared station by station: the rules, the window and its export.
class CompareProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The temporary directory receives the UT file and the exported workbooks; 'dir_exchange'
        // points there.
        QVERIFY(m_files.isValid());
        setSettingValue("dir_exchange", m_files.path());
    }

    void init()
    {
        // Every test starts from a new project; assigning replaces and destroys the previous one.
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    void differences_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("difference");
        QTest::newRow("inclination") << int(Inc) << 10.0 << 7.5 << 2.5;
        // Azimuth differences are folded into the half turn: 359 - 1 = 358 becomes -2, and 1 - 359
        // becomes 2.
        QTest::newRow("azimuth across north") << int(AZwrk) << 359.0 << 1.0 << -2.0;
        QTest::newRow("azimuth across north, other way") << int(AZwrk) << 1.0 << 359.0 << 2.0;
        // Exactly half a turn stays +180, not -180.
        QTest::newRow("azimuth half a turn") << int(AZwrk) << 180.0 << 0.0 << 180.0;
        QTest::newRow("depth is not folded") << int(TVD) << 1000.0 << 1190.0 << -190.0;
        // Either side absent makes the difference absent, whatever the parameter.
        QTest::newRow("first absent") << int(AZwrk) << Absent << 10.0 << Absent;
        QTest::newRow("second absent") << int(East) << 3.0 << Absent << Absent;
    }
    void differences()
    {
        QFETCH(int, id);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, difference);
        QCOMPARE(profileDifference(id, a, b), difference);
    }

    void statisticsSkipAbsentValues()
    {
        const std::vector<double> values {1.0, Absent, 2.0, 3.0};
        const ValueStatistics statistics = valueStatistics(values);
        QCOMPARE(statistics.count, 3);
        QCOMPARE(statistics.min, 1.0);
        QCOMPARE(statistics.max, 3.0);
        QCOMPARE(statistics.mean, 2.0);
        // The absent entry is skipped, and the deviation divides by the count: ((1-2)^2 + 0 +
        // (3-2)^2) / 3 = 2/3.
        QCOMPARE(statistics.deviation, std::sqrt(2.0 / 3.0));
        QCOMPARE(valueStatistics(std::vector<double> {Absent}).count, 0);
    }

    void rowsOnlyWhereBothTracksReach()
    {
        wpSurveyTrack* first = trackOf(unevenTrack(), QStringLiteral("long"));
        // Stations 2 to 5 of the uneven track.
        wpSurveyTrack* second = trackOf(unevenTrack().mid(2, 4), QStringLiteral("short")); // MD 200 to 350
        QList<double> mds;
        for (const ComparisonRow& row : compareProfiles(*first, *second, {}, 0.0))
            mds.append(row.md);
        // Before the first station of profile #2 it cannot be interpolated; at it, it is the station.
        QCOMPARE(mds, (QList<double> {200, 250, 300, 350}));
        // With offset -25, a row at MD x reads profile #2 at x + 25. MD 150 would read 175, before
        // #2 starts, and MD 350 would read 375, past its end, so both drop out.
        const std::vector<ComparisonRow> rows = compareProfiles(*first, *second, {}, -25.0);
        QCOMPARE(rows.size(), size_t(3)); // MD 200, 250, 300 read profile #2 at 225, 275, 325
        QCOMPARE(rows.front().md, 200.0);
    }

    void offsetSearch()
    {
        wpSurveyTrack* first = trackOf(unevenTrack(), QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(), QStringLiteral("second"));
        // Moving #2 deeper by 3 m must be answered with offset -3, because #2 is read at MD -
        // offset.
        second->shiftMd(allRows(*second), 3.0);
        for (int id : {int(Inc), int(AZwrk)}) {
            const OffsetSearch search = findDepthOffset(*first, *second, id, {});
            QVERIFY(!search.cancelled);
            QVERIFY(search.offset);
            QVERIFY2(std::fabs(*search.offset + 3.0) < 1e-9, qPrintable(QString::number(*search.offset)));
        }
        // Stations outside the window are not compared.
        QVERIFY(!findDepthOffset(*first, *second, Inc, {1000.0, 2000.0}).offset);
        int steps = 0;
        // The callback says stop on its 10th call; the search must honour that at once and return
        // no offset.
        const OffsetSearch cancelled = findDepthOffset(*first, *second, Inc, {}, [&steps](int) { return ++steps < 10; });
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.offset);
        QCOMPARE(steps, 10);
    }

    void offsetWithoutTwoPairsIsNoAnswer()
    {
        // Each candidate pairs the station at MD 200 alone: no spread to rank.
        wpSurveyTrack* first = trackOf({directional(100, 5, 10), directional(200, 9, 12)}, QStringLiteral("first"));
        wpSurveyTrack* second = trackOf({directional(131, 1, 10), directional(260, 30, 40)}, QStringLiteral("second"));
        // At offset 0, MD 100 lies before profile #2's first station at 131, so only MD 200 pairs.
        QCOMPARE(compareProfiles(*first, *second, {}, 0.0).size(), size_t(1));
        QVERIFY(!findDepthOffset(*first, *second, Inc, {}).offset);
        // Even at offset 0 a single pair gives no spread.
        QVERIFY(!offsetSpread(*first, *second, Inc, {}, 0.0));
    }

    void settingsFromStoredText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("broken") << QByteArray("{\"custom_d0\": 5");
        // Keys with the wrong JSON type are ignored one by one, just like a document that is not
        // an object.
        QTest::newRow("wrong types") << QByteArray("{\"custom_d0\":\"5\",\"track1\":true,\"mixed_mode\":1,\"show_param_0\":0}");
    }
    void settingsFromStoredText()
    {
        QFETCH(QByteArray, text);
        const wpCompareSettings settings = wpCompareSettings::fromStoredText(text);
        // Every malformed input must give exactly the defaults checked below.
        QCOMPARE(QJsonDocument(settings.toJson()).toJson(QJsonDocument::Compact),
                 QJsonDocument(wpCompareSettings().toJson()).toJson(QJsonDocument::Compact));
        QCOMPARE(settings.customD0, 1000.0);
        QCOMPARE(settings.customD1, 3000.0);
        QCOMPARE(settings.track1, 1);
        QCOMPARE(settings.track2, 0);
        QVERIFY(!settings.d0IsCustom && !settings.d1IsCustom && !settings.mixedMode);
        QVERIFY(std::all_of(settings.showParam.begin(), settings.showParam.end(), [](bool shown) { return shown; }));
    }

    void statisticsLineFollowsTheColumn()
    {
        wpSurveyTrack* first = trackOf(unevenTrack(), QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(1.0), QStringLiteral("second"));
        chooseTracks(first, second);
        wpCompareProfiles window;
        window.show();
        QCOMPARE(table(&window)->columnCount(), 16);
        // Ten rows, one per station of profile #1. Sixteen columns: MD plus three groups of five
        // parameters.
        QCOMPARE(table(&window)->rowCount(), 10);
        // At start the first column of profile #1.
        QVERIFY2(statisticsLine(&window).startsWith(QStringLiteral("<pre><u>Inc (#1)</u> <b>min:</b>  0.00; <b>max:</b> 90.00;")),
                 qPrintable(statisticsLine(&window)));

        const int incDifference = window.columnOf(Difference, 0);
        QCOMPARE(incDifference, 11);
        selectColumn(&window, incDifference);
        // Every Inc difference is first minus second, 0 - 1 = -1 on every row, so the deviation is
        // 0.
        QCOMPARE(statisticsLine(&window), QStringLiteral("<pre><u>Inc (e)</u> <b>min:</b> -1.00; <b>max:</b> -1.00; "
                                                         "<b>\u03BC:</b> -1.00; <b>\u03C3:</b>  0.00"));
        QCOMPARE(columnTexts(table(&window), incDifference).value(0), QStringLiteral("-1.00"));

        selectColumn(&window, 0); // MD: shown, not remembered
        // The MD column shows its own statistics. Because MD is not remembered, switching the
        // layout below returns to the Inc difference chosen before it.
        QVERIFY(statisticsLine(&window).startsWith(QStringLiteral("<pre><u>MD</u> <b>min:</b>100.00; <b>max:</b>550.00;")));
        child<QCheckBox>(&window, "cbMixedMode")->setChecked(true);
        // Switching the layout moves the remembered column to its new place.
        QCOMPARE(window.columnOf(Difference, 0), 3);
        QCOMPARE(table(&window)->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Inc (e)"));
        QVERIFY(statisticsLine(&window).startsWith(QStringLiteral("<pre><u>Inc (e)</u>")));

        selectColumn(&window, window.columnOf(1, 1));
        QVERIFY(statisticsLine(&window).startsWith(QStringLiteral("<pre><u>AZwrk (#2)</u>")));
        child<QCheckBox>(&window, "cbMixedMode")->setChecked(false);
        // Back in the plain layout, AZwrk of #2 sits at 1 + 5 + 1 = 7 and is still the selected
        // column.
        QCOMPARE(window.columnOf(1, 1), 7);
        QCOMPARE(table(&window)->headerData(7, Qt::Horizontal).toString(), QStringLiteral("AZwrk (#2)"));
        QVERIFY(statisticsLine(&window).startsWith(QStringLiteral("<pre><u>AZwrk (#2)</u>")));

        // Below two rows there is no line.
        child<QCheckBox>(&window, "cbCustomDepth0")->setChecked(true);
        // Starting at 540 leaves only profile #1's station at MD 550.
        child<QDoubleSpinBox>(&window, "eDepth0")->setValue(540.0);
        button(&window, QStringLiteral("&Refresh"))->click();
        QCOMPARE(table(&window)->rowCount(), 1);
        QCOMPARE(statisticsLine(&window), QString());
    }

    void shortProfileGivesAnEmptyWindow()
    {
        wpSurveyTrack* first = trackOf({directional(300, 10, 10)}, QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(), QStringLiteral("second"));
        chooseTracks(first, second);
        wpCompareProfiles window;
        // A one-station profile #1 leaves both depth boxes at 0 and gives no rows.
        QCOMPARE(child<QDoubleSpinBox>(&window, "eDepth0")->value(), 0.0);
        QCOMPARE(child<QDoubleSpinBox>(&window, "eDepth1")->value(), 0.0);
        QCOMPARE(table(&window)->rowCount(), 0);
    }

    void customDepthsAreRememberedAndStored()
    {
        wpSurveyTrack* first = trackOf(unevenTrack(), QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(), QStringLiteral("second"));
        // show_param_2 set to false hides the third parameter, TVD.
        chooseTracks(first, second, {{QStringLiteral("show_param_2"), false}});
        {
            wpCompareProfiles window;
            window.show();
            auto* from = child<QCheckBox>(&window, "cbCustomDepth0");
            auto* depth = child<QDoubleSpinBox>(&window, "eDepth0");
            // While not custom, the box is disabled and shows profile #1's first MD.
            QCOMPARE(depth->value(), 100.0); // the first MD of profile #1
            QVERIFY(!depth->isEnabled());
            from->setChecked(true);
            // The default remembered custom depth, as in settingsFromStoredText.
            QCOMPARE(depth->value(), 1000.0); // the remembered depth
            QVERIFY(depth->isEnabled());
            depth->setValue(250.0);
            // Unchecking stores 250 as the remembered depth and shows the first MD again.
            from->setChecked(false);
            QCOMPARE(depth->value(), 100.0);
            from->setChecked(true);
            QCOMPARE(depth->value(), 250.0);
            depth->setValue(300.0); // typed, not remembered
            button(&window, QStringLiteral("&Refresh"))->click();
            // Row 0 starts at the typed 300, yet the stored custom_d0 below is still 250.
            QCOMPARE(table(&window)->index(0, 0).data(Qt::UserRole).toDouble(), 300.0);

            // TVD is filtered out in both layouts.
            for (bool mixed : {false, true}) {
                child<QCheckBox>(&window, "cbMixedMode")->setChecked(mixed);
                auto* view = child<QTableView>(&window, "table");
                for (int group = 0; group < 3; ++group) {
                    QVERIFY(view->isColumnHidden(window.columnOf(group, 2)));
                    QVERIFY(!view->isColumnHidden(window.columnOf(group, 1)));
                }
            }
            // Both tracks now point at profile 'first'; the stored track2 below shows this change
            // was kept.
            child<QComboBox>(&window, "cbTrack2")->setCurrentIndex(listPosition(first));
            QVERIFY(window.close());
        }
        // Read after the window's scope has ended. mixed_mode is true because the layout loop
        // ended on mixed.
        const QJsonObject stored = storedSettings();
        QCOMPARE(stored.value(QStringLiteral("custom_d0")).toDouble(), 250.0);
        QCOMPARE(stored.value(QStringLiteral("custom_d1")).toDouble(), 3000.0);
        QCOMPARE(stored.value(QStringLiteral("d0_is_custom")).toBool(), true);
        QCOMPARE(stored.value(QStringLiteral("d1_is_custom")).toBool(), false);
        QCOMPARE(stored.value(QStringLiteral("track1")).toInt(), listPosition(first));
        QCOMPARE(stored.value(QStringLiteral("track2")).toInt(), listPosition(first));
        QCOMPARE(stored.value(QStringLiteral("mixed_mode")).toBool(), true);
        QCOMPARE(stored.value(QStringLiteral("show_param_2")).toBool(), false);
        QCOMPARE(stored.value(QStringLiteral("show_param_1")).toBool(), true);
        QVERIFY(!stored.contains(QStringLiteral("reloc")));

        // A new window must start from what the first one stored.
        wpCompareProfiles again;
        QVERIFY(child<QCheckBox>(&again, "cbCustomDepth0")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(&again, "eDepth0")->value(), 250.0);
        QVERIFY(child<QCheckBox>(&again, "cbMixedMode")->isChecked());
    }

    void findAppliesTheBestOffset()
    {
        wpSurveyTrack* first = trackOf(unevenTrack(), QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(), QStringLiteral("second"));
        second->shiftMd(allRows(*second), 3.0);
        chooseTracks(first, second);
        wpCompareProfiles window;
        window.show();
        auto* find = child<QToolButton>(&window, "btnFindOffset");
        // The find button stays hidden until relocation is enabled.
        QVERIFY(!find->isVisible());
        child<QCheckBox>(&window, "cbRelocEnable")->setChecked(true);
        QVERIFY(find->isVisible());
        testsupport::ModalAnswerer answerer;
        // The combo lists the five comparable parameters in column order; choosing AZwrk makes the
        // search rank azimuth differences.
        answerer.answerNext([](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->comboBoxItems(), (QStringList {"Inc", "AZwrk", "TVD", "+E/-W", "+N/-S"}));
            input->setTextValue(QStringLiteral("AZwrk"));
            input->accept();
        });
        find->click();
        // seen() records each answered dialog as 'title|label'.
        QCOMPARE(answerer.seen().value(0), QStringLiteral("Find depth offset|Parameter to minimize errors:"));
        QCOMPARE(child<QDoubleSpinBox>(&window, "eReloc")->value(), -3.0);
        // With the offset applied, every AZwrk difference is zero.
        for (const QString& text : columnTexts(table(&window), window.columnOf(Difference, 1)))
            QCOMPARE(text, QStringLiteral("0.00"));
        // The busy cursor must be restored after the search.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void cancelledFindAppliesNothing()
    {
        // 400 stations make the search run long enough for the progress dialog to appear.
        wpSurveyTrack* first = trackOf(wavyTrack(400), QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(wavyTrack(400), QStringLiteral("second"));
        second->shiftMd(allRows(*second), 3.0);
        chooseTracks(first, second);
        wpCompareProfiles window;
        window.show();
        child<QCheckBox>(&window, "cbRelocEnable")->setChecked(true);
        const int rows = table(&window)->rowCount();
        testsupport::ModalAnswerer answerer;
        // The first dialog is the parameter question; the second, answered below, is the progress
        // dialog.
        answerer.acceptNextInput(QStringLiteral("Inc"));
        bool stayedOpen = false;
        answerer.answerNext([&](QWidget* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            QVERIFY(progress);
            QCOMPARE(progress->labelText(), QStringLiteral("Calculation"));
            QCOMPARE(progress->maximum(), 600);
            // Closing the window while the search runs in its slot is refused.
            window.close();
            stayedOpen = window.isVisible();
            // Cancelling must leave the offset at 0 and the table as it was.
            progress->cancel();
        });
        child<QToolButton>(&window, "btnFindOffset")->click();
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(stayedOpen);
        QCOMPARE(child<QDoubleSpinBox>(&window, "eReloc")->value(), 0.0);
        QCOMPARE(table(&window)->rowCount(), rows);
        // Rejecting the parameter question must not start a search at all.
        answerer.rejectNext();
        child<QToolButton>(&window, "btnFindOffset")->click(); // Cancel at the question
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(child<QDoubleSpinBox>(&window, "eReloc")->value(), 0.0);
    }

    // The independently computed path against its copy through a UT file moved 5 m deeper.
    void surveyPathAgainstItsMovedCopy()
    {
        const SurveyPath path = readSurveyPath();
        // The well's field, dip, correction and section direction must match those the expected
        // path was computed with.
        QVERIFY(testsupport::setWell(*m_project, path.totalField, path.dip, path.azimuthCorrection, path.sectionDirection));
        wpSurveyTrack* original = trackOf(surveyPathStations(path), QStringLiteral("Probe"));
        wpSurveyTrack* copy = trackOf({}, QStringLiteral("Copy"));
        QVERIFY(original && copy);
        const QString utPath = m_files.filePath(QStringLiteral("path.ut"));
        QVERIFY(wpSurveyFile::writeUt(original, utPath));
        const QString exportPath = m_files.filePath(QStringLiteral("compare.xlsx"));
        testsupport::ModalAnswerer answerer;
        // Answers the question that the UT import asks.
        answerer.acceptNextInput(QStringLiteral("True"));
        QVERIFY(wpSurveyFile::importFile(copy, utPath, nullptr));
        copy->shiftMd(allRows(*copy), 5.0);

        chooseTracks(original, copy);
        wpCompareProfiles window;
        window.show();
        child<QCheckBox>(&window, "cbRelocEnable")->setChecked(true);
        answerer.acceptNextInput(QStringLiteral("Inc"));
        child<QToolButton>(&window, "btnFindOffset")->click();
        // The copy sits 5 m deeper, so the search on Inc must find -5.
        QCOMPARE(child<QDoubleSpinBox>(&window, "eReloc")->value(), -5.0);
        QAbstractItemModel* model = table(&window);
        // Every valid station: the first reads the copy at the copy's first station.
        QCOMPARE(model->rowCount(), 199);
        // Differences are checked for parameter indices 0 and 1 only, but across every row.
        for (int index : {0, 1}) { // Inc and AZwrk
            for (const QString& text : columnTexts(model, window.columnOf(Difference, index)))
                QCOMPARE(text, QStringLiteral("0.00"));
        }

        answerer.chooseNextFile(exportPath);
        button(&window, QStringLiteral("&Export"))->click();
        QCOMPARE(answerer.pending(), 0);
        const testsupport::Workbook book = testsupport::readWorkbook(exportPath);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const testsupport::WorkbookSheet& sheet = book.sheets.value(0);
        QCOMPARE(sheet.name, QStringLiteral("Compare"));
        QCOMPARE(book.images, 0);
        QVERIFY(sheet.rowStartingWith(QStringLiteral("Profile #1: Probe")) >= 0);
        QVERIFY(sheet.rowStartingWith(QStringLiteral("Profile #2: Copy")) >= 0);
        const int headerRow = sheet.rowStartingWith(QStringLiteral("MD"));
        const QStringList headers = sheet.rowTexts(headerRow);
        QCOMPARE(headers.size(), 16);
        // One workbook row per table row below the header.
        QCOMPARE(sheet.lastRow() - headerRow, 199);
        const QList<QPair<QString, QString>> coloured {
            {"Inc (#1)", "#2e7d32"}, {"Inc (#2)", "#1976d2"}, {"Inc (e)", "#6a1b9a"}, {"+N/-S (e)", "#6a1b9a"}};
        for (const auto& [header, colour] : coloured) {
            const int column = int(headers.indexOf(header));
            // Greater than 0 rules out both a missing header (-1) and the MD column.
            QVERIFY2(column > 0, qPrintable(header));
            QCOMPARE(sheet.cell(headerRow, column).color, colour);
            QCOMPARE(sheet.cell(headerRow + 1, column).color, colour);
            // Data cells must be numbers, and the header colour carries over to them.
            QCOMPARE(sheet.cell(headerRow + 1, column).type, QStringLiteral("n"));
        }
        // The MD header stays uncoloured.
        QCOMPARE(sheet.cell(headerRow, 0).color, QString());
    }

    // A difference that cannot be taken is an empty cell of the workbook, never the number -999.25.
    void exportLeavesAbsentValuesEmpty()
    {
        QList<SurveyStation> stations = unevenTrack();
        // Station 3 of profile #1 has no azimuth, so several of its derived cells and differences
        // become absent.
        stations[3].values[AZraw] = Absent;
        wpSurveyTrack* first = trackOf(stations, QStringLiteral("first"));
        wpSurveyTrack* second = trackOf(unevenTrack(), QStringLiteral("second"));
        QVERIFY(first && second);
        chooseTracks(first, second);
        wpCompareProfiles window;
        window.show();
        QAbstractItemModel* model = table(&window);
        int absentCells = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                absentCells += model->index(row, column).data(Qt::UserRole).toDouble() == Absent ? 1 : 0;
        }
        QVERIFY(absentCells > 0);

        const QString exportPath = m_files.filePath(QStringLiteral("absent.xlsx"));
        testsupport::ModalAnswerer answerer;
        answerer.chooseNextFile(exportPath);
        button(&window, QStringLiteral("&Export"))->click();
        QCOMPARE(answerer.pending(), 0);
        const testsupport::Workbook book = testsupport::readWorkbook(exportPath);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const testsupport::WorkbookSheet& sheet = book.sheets.value(0);
        const int headerRow = sheet.rowStartingWith(QStringLiteral("MD"));
        int emptyCells = 0;
        for (int row = headerRow + 1; row <= sheet.lastRow(); ++row) {
            // Assumes the workbook's columns line up with the table's, from MD in column 0.
            for (int column = 0; column < model->columnCount(); ++column) {
                const testsupport::WorkbookCell cell = sheet.cell(row, column);
                QVERIFY(!(cell.type == QStringLiteral("n") && cell.value.toDouble() == Absent));
                emptyCells += cell.value.isValid() ? 0 : 1;
            }
        }
        // Each absent table value must become exactly one empty workbook cell.
        QCOMPARE(emptyCells, absentCells);
    }

private:
    QTemporaryDir m_files;
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(CompareProfilesTest)
#include "tst_compare_profiles.moc"
