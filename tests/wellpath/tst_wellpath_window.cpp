/*
 * Drives the wellpath main window through its widgets and actions on a fresh temporary project per
 * test, with the gui/WellPath settings group removed first so each window starts from defaults.
 * ModalAnswerer is armed before a call that opens a dialog: each queued answer serves the next
 * dialog, pending() counts answers left unused, and seen() keeps each dialog as "title|text". The
 * helpers turn tabs, cells, toolbars and track rows into strings, and storedRows and tableRows
 * format the file's rows and the track's rows alike so the two compare as text. The tests run from
 * the default layout to a full paste, edit, copy, interpolate, cut and reopen cycle.
 */
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "plot2d/Plot2DWidget.h"
#include "wellpath/gui/wpInterpolatedDataModel.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/gui/wpSurveyDetailsWidget.h"
#include "wellpath/gui/wpSurveyEditDlg.h"
#include "wellpath/gui/wpSurveyTableModel.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace SurveyParam;
using testsupport::directional;
using testsupport::ModalAnswerer;
using testsupport::sqlExec;
using testsupport::sqliteCli;
using testsupport::TempProject;

namespace {

// Tab titles in tab order, so one comparison checks both the names and their positions.
QStringList tabTexts(const wpMainWindow& window)
{
    QStringList texts;
    for (int i = 0; i < window.tabWidget()->count(); ++i)
        texts.append(window.tabWidget()->tabText(i));
    return texts;
}

// The column is found through columnOfId, so a test names a column by its parameter id and not by
// its position; with the default display role the text carries its unit, as in "99.49m".
QString cell(wpSurveyTableView* view, int row, int id, int role = Qt::DisplayRole)
{
    const wpSurveyTableModel* model = view->surveyModel();
    return model->data(model->index(row, model->columnOfId(id)), role).toString();
}

// Only visible bars with the given title count: a result of one on every tab means switching tabs
// never leaves two bars of the same title showing.
QList<QToolBar*> shownToolBars(const wpMainWindow& window, const QString& title)
{
    QList<QToolBar*> bars;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (bar->isVisible() && bar->windowTitle() == title)
            bars.append(bar);
    }
    return bars;
}

void showWindow(wpMainWindow& window)
{
    window.show();
    // QVERIFY returns only from this helper on failure; the failure is still recorded, but the
    // calling test goes on running.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The mwd rows of a track as "MD|Inc|TVD" with two decimals, read by the sqlite3 tool.
QStringList storedRows(const QString& file, int trackId)
{
    // Both sides print two decimals, so a value that differs only past the second decimal still
    // compares equal; the rows come back sorted by MD.
    return sqliteCli(file, QStringLiteral("SELECT printf('%.2f|%.2f|%.2f', mwdMD, mwdInc, mwdTVD) FROM mwd "
                                          "WHERE trackId=%1 ORDER BY mwdMD")
                               .arg(trackId));
}

// Reads the track's stations rather than the model's display text, in the same "MD|Inc|TVD" format
// as storedRows.
QStringList tableRows(wpSurveyTableView* view)
{
    QStringList rows;
    const wpSurveyTrack* track = view->track();
    for (int row = 0; row < track->count(); ++row) {
        const SurveyStation& station = track->stations().at(row);
        rows.append(QStringLiteral("%1|%2|%3")
                        .arg(station.value(MD), 0, 'f', 2)
                        .arg(station.value(Inc), 0, 'f', 2)
                        .arg(station.value(TVD), 0, 'f', 2));
    }
    return rows;
}

} // namespace

// The "Directional" window on a temporary project with its user settings cleared per test.
class WellpathWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Removed before the window is built, so no test sees the tab, track or visibility choices
        // saved by an earlier one.
        QSettings().remove(QStringLiteral("gui/WellPath"));
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    // Each window is a local of its test and is already gone here, so the project is dropped only
    // after nothing uses it.
    void cleanup() { m_project.reset(); }

    void freshSettings()
    {
        wpMainWindow window;
        showWindow(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Directional"));
        // With nothing added, the three system tracks come first and Graph is last; the
        // interpolation box lists exactly the three tracks, in the same order as their tabs.
        QCOMPARE(tabTexts(window), (QStringList {"Plan", "Decoded", "Report", "Graph"}));
        QCOMPARE(window.tabWidget()->currentIndex(), 0);
        QVERIFY(!window.surveyDetails()->isVisible());
        QVERIFY(!window.interpolatedTable()->isVisible());
        QVERIFY(!window.interpolationTrackBox()->isVisible());
        QCOMPARE(window.interpolatedModel()->trackId(), -1);
        QVERIFY(!window.interpolatedModel()->isValid());
        // Box entries follow tab order, which is why index 4 names Plan2 in newPathNames and index
        // 3 names Lateral in endToEnd.
        QCOMPARE(window.interpolationTrackBox()->count(), 3);
        window.surveyDetailsAction()->setChecked(true);
        QVERIFY(window.surveyDetails()->isVisible());
    }

    void newPathNames()
    {
        wpMainWindow window;
        ModalAnswerer answerer;
        // The name "Plan" is taken, so the first answer becomes Plan1 and the second Plan2, both
        // inserted before Graph.
        answerer.acceptNextInput(QStringLiteral("Plan"));
        window.newPath();
        answerer.acceptNextInput(QStringLiteral("Plan"));
        window.newPath();
        // An empty name and a cancelled prompt add nothing: the track count ends at 3 system
        // tracks plus 2.
        answerer.acceptNextInput(QString());
        window.newPath();
        answerer.rejectNext();
        window.newPath();
        QCOMPARE(answerer.pending(), 0);
        // The first dialog seen is the name prompt, recorded as its title and label.
        QCOMPARE(answerer.seen().value(0), QStringLiteral("New|Name"));
        QCOMPARE(tabTexts(window), (QStringList {"Plan", "Decoded", "Report", "Plan1", "Plan2", "Graph"}));
        // The last created path becomes the current tab, index 4.
        QCOMPARE(window.tabWidget()->currentIndex(), 4);
        QCOMPARE(window.interpolationTrackBox()->itemText(4), QStringLiteral("Plan2"));
        QCOMPARE(MwdSurveys::instance()->list().size(), 5);
    }

    void deleteAndRenameOnlyOperatorTracks()
    {
        MwdSurveys::instance()->create(QStringLiteral("Lateral"));
        wpMainWindow window;
        showWindow(window);
        for (int tab = 0; tab < window.tabWidget()->count(); ++tab) {
            window.tabWidget()->setCurrentIndex(tab);
            // Only tab 3, the track created above, is operator-made; the system tabs and Graph
            // must keep delete and rename disabled.
            const bool editable = tab == 3;
            QCOMPARE(window.deleteAction()->isEnabled(), editable);
            QCOMPARE(window.renameAction()->isEnabled(), editable);
            QCOMPARE(shownToolBars(window, QStringLiteral("Edit")).size(), 1);
            QCOMPARE(shownToolBars(window, QStringLiteral("View")).size(), 1);
        }
        window.tabWidget()->setCurrentIndex(0);
        ModalAnswerer answerer;
        // On a system tab both calls return without opening any dialog, so nothing is recorded.
        window.deletePath();
        window.renamePath();
        QCOMPARE(answerer.seen().size(), 0);

        window.tabWidget()->setCurrentIndex(3);
        answerer.acceptNextInput(QStringLiteral("Side"));
        window.renamePath();
        QCOMPARE(tabTexts(window).value(3), QStringLiteral("Side"));
        // The rename reaches the track list at the same index as the tab.
        QCOMPARE(MwdSurveys::instance()->list().value(3).name, QStringLiteral("Side"));

        // Answering No keeps all five tabs; the Yes below removes both the tab and the track.
        answerer.clickNext(QMessageBox::No);
        window.deletePath();
        QCOMPARE(answerer.seen().last(), QStringLiteral("Delete|Are you sure to delete \"Side\"?"));
        QCOMPARE(tabTexts(window).size(), 5);
        answerer.clickNext(QMessageBox::Yes);
        window.deletePath();
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(tabTexts(window), (QStringList {"Plan", "Decoded", "Report", "Graph"}));
        QCOMPARE(MwdSurveys::instance()->list().size(), 3);
        QCOMPARE(shownToolBars(window, QStringLiteral("Edit")).size(), 1);
    }

    void failedDeleteShowsTheDatabaseError()
    {
        MwdSurveys::instance()->create(QStringLiteral("Lateral"));
        // The trigger makes SQLite abort every delete from track, so the confirmed delete fails
        // inside the database.
        QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER keep_tracks BEFORE DELETE ON track "
                                       "BEGIN SELECT RAISE(ABORT, 'tracks are kept'); END")));
        wpMainWindow window;
        window.tabWidget()->setCurrentIndex(3);
        ModalAnswerer answerer;
        // Two answers: Yes for the confirmation, then Ok for the error box that must follow;
        // pending() of 0 shows both dialogs came.
        answerer.clickNext(QMessageBox::Yes);
        answerer.clickNext(QMessageBox::Ok);
        window.deletePath();
        QCOMPARE(answerer.pending(), 0);
        // The error box text starts with the fixed message and carries the SQLite error text.
        QVERIFY(answerer.seen().last().startsWith(QStringLiteral("Database error|An error occurred while delete path\n")));
        QVERIFY(answerer.seen().last().contains(QStringLiteral("tracks are kept")));
        QCOMPARE(tabTexts(window).value(3), QStringLiteral("Lateral"));
    }

    void closeWritesTheSettings()
    {
        {
            // The window lives in its own scope, so it is closed and destroyed before the settings
            // are read.
            wpMainWindow window;
            showWindow(window);
            window.close();
        }
        QSettings settings;
        settings.beginGroup(QStringLiteral("gui/WellPath"));
        QVERIFY(settings.contains(QStringLiteral("interpolate_with")));
        // The value written from fresh settings, read as a 64-bit integer.
        QCOMPARE(settings.value(QStringLiteral("interpolate_with")).toLongLong(), 4294967295LL);
        QCOMPARE(settings.value(QStringLiteral("show_survey_details")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("active_tab")).toInt(), 0);
        QVERIFY(settings.contains(QStringLiteral("geometry")));
        QVERIFY(settings.contains(QStringLiteral("layout")));
    }

    void pickingAStation()
    {
        wpSurveyTrack* plan = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        // Three stations at MD 0, 100 and 200 with inclination 0, 10 and 20 toward azimuth 90.
        plan->appendStations({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpMainWindow window;
        window.showStation(plan->trackId(), 0);
        // The first station has no interval before it, and both rate labels show "---".
        QCOMPARE(window.surveyDetails()->buildLabel()->text(), QStringLiteral("---"));
        QCOMPARE(window.surveyDetails()->turnLabel()->text(), QStringLiteral("---"));
        QCOMPARE(window.interpolatedModel()->md(), 0.0);
        window.showStation(plan->trackId(), 2);
        // Inclination rises by 10 over 100 of MD and the label shows 1.00; azimuth stays at 90, so
        // turn is 0.00.
        QCOMPARE(window.surveyDetails()->buildLabel()->text(), QStringLiteral("1.00"));
        QCOMPARE(window.surveyDetails()->turnLabel()->text(), QStringLiteral("0.00"));
        QCOMPARE(window.interpolatedModel()->md(), 200.0);
        // Row 7 is past the three stations: the details fall back to "---".
        window.showStation(plan->trackId(), 7);
        QCOMPARE(window.surveyDetails()->valueLabel(MD)->text(), QStringLiteral("---"));
    }

    // The row lines up under the current table, and the plot marks its station only while it is shown.
    void interpolatedRowFollowsTheTableAndThePlot()
    {
        wpSurveyTrack* plan = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        plan->appendStations({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpMainWindow window;
        showWindow(window);
        QCOMPARE(window.interpolatedModel()->trackId(), -1);
        window.interpolatedAction()->setChecked(true);
        // Selecting another entry first makes the switch to index 0 a real change, as a QComboBox
        // reports only changes of index.
        window.interpolationTrackBox()->setCurrentIndex(1);
        window.interpolationTrackBox()->setCurrentIndex(0); // Plan
        QCOMPARE(window.interpolatedModel()->trackId(), plan->trackId());
        window.showStation(plan->trackId(), 1);
        QVERIFY(window.interpolatedModel()->isValid());
        // The plan view marks the picked station with x as East and y as North.
        const QPointF marked = window.plotView()->plan()->marker();
        QCOMPARE(marked.x(), plan->stations().at(1).value(East));
        QCOMPARE(marked.y(), plan->stations().at(1).value(North));

        wpSurveyTableView* view = window.tableOf(plan->trackId());
        // With azimuth details hidden the column count changes, and the interpolated table must
        // follow it, along with column widths and hidden columns.
        view->surveyModel()->setShowAzimuthDetails(false);
        view->setColumnWidth(2, 123);
        window.showStation(plan->trackId(), 2);
        QCOMPARE(window.interpolatedModel()->columnCount(), view->model()->columnCount());
        QCOMPARE(window.interpolatedTable()->columnWidth(2), 123);
        QVERIFY(window.interpolatedTable()->isColumnHidden(0));

        // With the interpolated row off, picking a station leaves the plot marker at the null
        // point.
        window.interpolatedAction()->setChecked(false);
        window.showStation(plan->trackId(), 1);
        QCOMPARE(window.plotView()->plan()->marker(), QPointF());
    }

    void endToEnd()
    {
        // North reference and declination are written straight into the well row, and the project
        // file is then opened through MwdDatabase.
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlNorthRef=1, wlDecl=7")));
        QVERIFY(MwdDatabase::instance()->open(m_project->filePath()));
        MwdSurveys* surveys = MwdSurveys::instance();
        // A decoded station, used at the end for the cut on the Decoded tab.
        SurveyStation decoded = directional(50, 1, 30, SurveyFlag::Valid | SurveyFlag::Decoded | SurveyFlag::SensorUvk);
        surveys->systemTrack(MwdSurveys::Decoded)->appendStations({decoded});
        const int lateralId = surveys->create(QStringLiteral("Lateral"))->trackId();
        const int planId = surveys->systemTrack(MwdSurveys::Plan)->trackId();
        const int decodedId = surveys->systemTrack(MwdSurveys::Decoded)->trackId();

        auto window = std::make_unique<wpMainWindow>();
        showWindow(*window);
        window->surveyDetailsAction()->setChecked(true);
        window->interpolatedAction()->setChecked(true);
        window->interpolationTrackBox()->setCurrentIndex(3); // Lateral
        wpSurveyTableView* lateral = window->tableOf(lateralId);
        window->tabWidget()->setCurrentWidget(lateral);

        // Three rows of MD, inclination and azimuth; the paste asks one question, answered
        // "Magnetic".
        QApplication::clipboard()->setText(QStringLiteral("0 0 0\n100 10 90\n200 20 90"));
        ModalAnswerer answerer;
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        lateral->paste();
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(lateral->model()->rowCount(), 3);
        // The expected 99.49 and 8.70 match minimum curvature for 0 to 10 degrees over 100 toward
        // 90: the ratio factor is about 1.00254, TVD is 50 × (1 + cos 10°) × 1.00254 ≈ 99.49 and
        // East is 50 × sin 10° × 1.00254 ≈ 8.70.
        QCOMPARE(cell(lateral, 1, TVD), QStringLiteral("99.49m"));
        QCOMPARE(cell(lateral, 1, East), QStringLiteral("8.70m"));
        QCOMPARE(cell(lateral, 1, DLS), QStringLiteral("1.00") + QChar(0x00B0));

        lateral->setCurrentIndex(lateral->model()->index(1, 1));
        QCOMPARE(window->surveyDetails()->buildLabel()->text(), QStringLiteral("1.00"));
        // Azimuth goes from 0 to 90 over 100 of MD and turn reads 9.00, on the same scale as
        // build.
        QCOMPARE(window->surveyDetails()->turnLabel()->text(), QStringLiteral("9.00"));
        QCOMPARE(window->interpolatedModel()->md(), 100.0);
        QVERIFY(window->interpolatedModel()->isValid());
        // At a station's own MD the interpolated TVD equals that station's TVD.
        QCOMPARE(window->interpolatedModel()->station().value(TVD), lateral->track()->stations().at(1).value(TVD));

        const double lastTvd = lateral->track()->stations().at(2).value(TVD);
        answerer.answerNext([](QWidget* dialog) {
            auto* edit = qobject_cast<wpSurveyEditDlg*>(dialog);
            QVERIFY(edit);
            edit->editor(Inc)->setText(QStringLiteral("12"));
            // setText alone does not emit editingFinished, so the test emits it before accepting.
            emit edit->editor(Inc)->editingFinished();
            edit->accept();
        });
        lateral->editRow(lateral->model()->index(1, 1));
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(cell(lateral, 1, TVD) != QStringLiteral("99.49m"));
        // Changing row 1 also changes the TVD of row 2, and storedRows matching tableRows shows
        // the edit reached the project file.
        QVERIFY(lateral->track()->stations().at(2).value(TVD) != lastTvd);
        QCOMPARE(storedRows(m_project->filePath(), lateralId), tableRows(lateral));

        lateral->selectionModel()->select(lateral->model()->index(1, 1),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        lateral->selectionModel()->select(lateral->model()->index(2, 1),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        lateral->copySelected();
        wpSurveyTableView* plan = window->tableOf(planId);
        window->tabWidget()->setCurrentWidget(plan);
        plan->paste();
        QCOMPARE(plan->model()->rowCount(), 2);
        // The plan's rows have ids not found among the lateral's, so the paste creates new
        // database rows rather than reusing the copied ones.
        QCOMPARE(sqliteCli(m_project->filePath(),
                           QStringLiteral("SELECT COUNT(*) FROM mwd WHERE trackId=%1 AND mwdId NOT IN "
                                          "(SELECT mwdId FROM mwd WHERE trackId=%2)")
                               .arg(planId)
                               .arg(lateralId)),
                 QStringList {"2"});

        window->tabWidget()->setCurrentWidget(lateral);
        answerer.answerNext([](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>();
            combo->setCurrentIndex(1); // All
            dialog->findChild<QLineEdit*>()->setText(QStringLiteral("10"));
            // The accepted signal of the button box is invoked directly in place of a click.
            QMetaObject::invokeMethod(dialog->findChild<QDialogButtonBox*>(), "accepted");
        });
        lateral->interpolate();
        QCOMPARE(answerer.pending(), 0);
        // A grid depth that a station reaches past is added beside it: 100 as well.
        QCOMPARE(lateral->model()->rowCount(), 3 + 19);
        QList<double> interpolatedMds;
        for (int row = 0; row < lateral->model()->rowCount(); ++row) {
            const SurveyStation& station = lateral->track()->stations().at(row);
            const bool interpolated = station.flags & SurveyFlag::Interpolated;
            if (interpolated)
                interpolatedMds.append(station.value(MD));
            // Column 1 is italic exactly for interpolated stations and upright for the others.
            QCOMPARE(lateral->surveyModel()->data(lateral->surveyModel()->index(row, 1), Qt::FontRole)
                         .value<QFont>()
                         .italic(),
                     interpolated);
        }
        QList<double> grid;
        // The grid with step 10 gives 19 depths, 10 through 190; the original stations at 0, 100
        // and 200 carry no Interpolated flag.
        for (int md = 10; md < 200; md += 10)
            grid.append(md);
        QCOMPARE(interpolatedMds, grid);

        wpSurveyTableView* decodedView = window->tableOf(decodedId);
        window->tabWidget()->setCurrentWidget(decodedView);
        decodedView->selectionModel()->select(decodedView->model()->index(0, 1),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        decodedView->cutSelected();
        // The Decoded track still holds one row after the cut.
        QCOMPARE(decodedView->model()->rowCount(), 1);

        window->tabWidget()->setCurrentWidget(lateral);
        const int lateralTab = window->tabWidget()->currentIndex();
        // Details hidden, interpolated row shown and Lateral current are the state the reopened
        // window must restore from settings.
        window->surveyDetailsAction()->setChecked(false);
        window->close();
        window.reset();
        QCoreApplication::processEvents();

        wpMainWindow reopened;
        showWindow(reopened);
        QCOMPARE(reopened.tabWidget()->currentIndex(), lateralTab);
        QVERIFY(!reopened.surveyDetails()->isVisible());
        QVERIFY(reopened.interpolatedTable()->isVisible());
        QCOMPARE(reopened.interpolatedModel()->trackId(), lateralId);
    }

private:
    // Owns the temporary project of the running test: made in init, dropped in cleanup.
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(WellpathWindowTest)
#include "tst_wellpath_window.moc"
