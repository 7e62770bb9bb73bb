/*
 * Drives the wellpath plan-and-section view end to end against a temporary project. Each test
 * opens a TempProject, seeds survey tracks and targets through SQL and the survey singletons, then
 * builds and shows a wpPlot2dView and checks its two Plot2DWidget plots, its settings and its
 * pointClicked signal. The helpers build stations, replace targets, find actions by text and find
 * plot objects by id, and drive modal dialogs and context menus through ModalAnswerer. An answer
 * is always armed before the action that opens the modal runs. Plot objects are keyed by a pair
 * whose first part is 0 for a track's path and 1 for a target, and the view's settings are read
 * back as JSON from the project setting "mwdplot3".
 */
#include "base/myPenEditBox.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdSurveys.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
#include "project/ProjectSettings.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "plot2d/Plot2DWidget.h"
#include "tests/support/TestMain.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/gui/wpPlotSettingsDlg.h"
#include "wellpath/wpSurveyTrack.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <cmath>

using mwdplot::Plot2DWidget;
using mwdplot::wpPlot2dView;
using namespace SurveyParam;
using testsupport::ModalAnswerer;
using testsupport::pixelsOf;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Pen colour endToEnd expects for the Plan track, the first entry of the default palette.
const QColor PlanColour(0x3E9651);
const QColor OperatorColour(0xCC2529); // fourth: Decoded and Report take the second and third

// Builds a valid station with only MD, inclination and raw azimuth set, so TVD, North, East and
// VSect are absent in the returned value; the tie-in test relies on a TieIn station keeping them
// absent after appendStations.
SurveyStation directional(double md, double inc, double azimuth)
{
    SurveyStation station;
    station.flags = SurveyFlag::Valid;
    station.values[MD] = md;
    station.values[Inc] = inc;
    station.values[AZraw] = azimuth;
    return station;
}

// One row of the trg table, in the column order setTargets inserts; direction is in degrees, as
// the section test converts it with M_PI / 180.
struct TargetRow {
    QString name;
    double direction;
    double vs;
    double tvd;
    double radius;
};

// Replaces the well's targets; the first becomes current unless noCurrent.
QList<int> setTargets(const QList<TargetRow>& rows, bool noCurrent = false)
{
    // Every target row is deleted first, so the returned ids are exactly those of the given rows,
    // in order.
    sqlExec(QStringLiteral("DELETE FROM trg"));
    QList<int> ids;
    for (const TargetRow& row : rows) {
        sqlExec(QStringLiteral("INSERT INTO trg (wlId, trgName, trgDir, trgVS, trgTVD, trgRadius) "
                               "VALUES (%1, '%2', %3, %4, %5, %6)")
                    .arg(MwdWell::instance()->id())
                    .arg(row.name)
                    .arg(row.direction)
                    .arg(row.vs)
                    .arg(row.tvd)
                    .arg(row.radius));
        // The new row's id is read back as the largest trgId right after its insert, one row at a
        // time.
        ids.append(sqlValue(QStringLiteral("SELECT MAX(trgId) FROM trg")).toInt());
    }
    // The singleton's cached targets are cleared after the table changed under it.
    MwdTargets* targets = MwdTargets::instance();
    targets->clear();
    // With noCurrent the well's trgId is set to NULL, leaving no current target; endToEnd expects
    // the view then to create one default target, giving three rows.
    if (noCurrent)
        sqlExec(QStringLiteral("UPDATE wl SET trgId=NULL"));
    else
        targets->setCurrent(ids.first()); // refreshes the well: sections follow the new direction
    return ids;
}

// Plan of three stations due north, an operator's track of five due east.
struct TwoTracks {
    TwoTracks()
    {
        // plan is the project's system Plan track; operatorTrack is a new track that endToEnd
        // finds fourth in the survey list, after Plan and two others.
        plan = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        plan->appendStations({directional(0, 0, 0), directional(400, 20, 0), directional(800, 40, 0)});
        operatorTrack = MwdSurveys::instance()->create(QStringLiteral("Operator"));
        operatorTrack->appendStations({directional(0, 0, 90), directional(300, 15, 90), directional(600, 30, 90),
                                       directional(900, 45, 90), directional(1200, 60, 90)});
    }
    // Pointers returned by MwdSurveys, kept to read computed stations and track ids after
    // construction.
    wpSurveyTrack* plan;
    wpSurveyTrack* operatorTrack;
};

void showView(wpPlot2dView& view)
{
    // A fixed size keeps pixel clicks such as (100, 100) and (5, 5) inside the plots; the waits
    // and the synchronous repaints let the tests read objects and grab pixels right after this
    // returns.
    view.resize(900, 450);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents(); // a reload deferred by the well's change
    view.plan()->repaint();
    view.section()->repaint();
}

// The text is compared with its '&' mnemonic, so callers pass "Zoom &In" rather than "Zoom In";
// null when no child action matches.
QAction* actionNamed(QWidget& view, const QString& text)
{
    for (QAction* action : view.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Collects the second id part of each object whose first part equals kind, sorted so comparisons
// do not depend on drawing order.
QList<int> idsOfKind(const Plot2DWidget* plot, int kind)
{
    QList<int> ids;
    for (const PlotObject& object : plot->objects())
        if (object.id.first == kind)
            ids.append(object.id.second);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Linear search by the full id pair; null when the plot draws no such object, which the tests use
// to check that a track is hidden.
const PlotObject* objectOf(const Plot2DWidget* plot, PlotObject::id_t id)
{
    for (const PlotObject& object : plot->objects())
        if (object.id == id)
            return &object;
    return nullptr;
}

// Looks a track's settings entry up by track id; null once the view has dropped that entry.
const wpPlotSettings::Track* entryOf(const wpPlot2dView& view, int trackId)
{
    for (const wpPlotSettings::Track& track : view.settings().tracks)
        if (track.id == trackId)
            return &track;
    return nullptr;
}

QPointF planPoint(const SurveyStation& station)
{
    // Plan coordinates put East on x and North on y, so toPixel of this point lands on the drawn
    // vertex the tests click.
    return {station.value(East), station.value(North)};
}

QPointF sectionPoint(const SurveyStation& station)
{
    // Section coordinates put vertical section on x and TVD on y.
    return {station.value(VSect), station.value(TVD)};
}

bool isFiniteAxis(const PlotAxis& axis)
{
    // A usable axis has finite ends in strict order and a finite, positive scale; a zero-width
    // range or an infinite end fails it.
    return std::isfinite(axis.min) && std::isfinite(axis.max) && axis.min < axis.max && std::isfinite(axis.scale)
           && axis.scale > 0;
}

bool near(const QRectF& a, const QRectF& b)
{
    // The tolerance scales with the larger side: a 1000-wide rectangle allows 1e-6 per edge, so
    // restored ranges may differ by rounding only.
    const double tolerance = 1e-9 * std::max(a.width(), a.height());
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance
           && std::abs(a.top() - b.top()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// The entries of the view's Show menu, as (name, checked), read from its context menu.
QList<QPair<QString, bool>> showMenuOf(wpPlot2dView& view)
{
    QList<QPair<QString, bool>> entries;
    // The answer is armed before the event is sent; the context menu opens inside sendEvent, and
    // closing the popup lets sendEvent return with entries filled.
    ModalAnswerer answers;
    answers.answerNext([&](QWidget* popup) {
        for (QAction* action : popup->actions())
            if (action->menu() && action->text() == QStringLiteral("&Show"))
                for (QAction* entry : action->menu()->actions())
                    entries.append({entry->text(), entry->isChecked()});
        popup->close();
    });
    // Point (100, 100) lies inside the plan plot at the size showView sets.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100), view.plan()->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(view.plan(), &event); // the plot leaves it to the view
    return entries;
}

// Answers the settings dialog with edits made to it, then the given button.
void answerSettings(ModalAnswerer& answers, std::function<void(wpPlotSettingsDlg*)> edit,
                    QDialogButtonBox::StandardButton button)
{
    // edit and button are captured by value because the lambda runs later, when the dialog opens,
    // after answerSettings has returned.
    answers.answerNext([edit, button](QWidget* dialog) {
        auto* settings = qobject_cast<wpPlotSettingsDlg*>(dialog);
        // QVERIFY here returns only from the lambda: a dialog of another type records a failure
        // and skips the edit and the click.
        QVERIFY(settings);
        edit(settings);
        // Clicking the button ends the dialog's modal run, so the triggering action returns.
        QTest::mouseClick(settings->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
    });
}

// Opens the settings dialog, toggles the check box of one row with the keyboard, then OK.
void flipVisibleInSettings(wpPlot2dView& view, int row)
{
    ModalAnswerer answers;
    answerSettings(
        answers,
        [row](wpPlotSettingsDlg* dialog) {
            auto* list = dialog->findChild<QTableView*>();
            // Rows follow the order of settings().tracks: row 0 is Plan in endToEnd and row 3 is
            // Operator in uncheckedTrackStaysListed.
            list->setCurrentIndex(list->model()->index(row, 0));
            // Space toggles the check box of the current index in column 0.
            QTest::keyClick(list, Qt::Key_Space);
        },
        QDialogButtonBox::Ok);
    // The action opens the dialog modally; waitAllAnswered confirms the armed answer ran.
    actionNamed(view, QStringLiteral("&Settings"))->trigger();
    QVERIFY(answers.waitAllAnswered());
}

QDoubleSpinBox* penWidthBox(wpPlotSettingsDlg* dialog)
{
    // Takes the first pen edit box in the dialog and its first spin box;
    // applyThenCancelKeepsWhatWasApplied shows that it edits the Plan track's pen width.
    return dialog->findChild<myPenEditBox*>()->findChild<QDoubleSpinBox*>();
}

} // namespace

class Plot2dViewTest : public QObject {
    Q_OBJECT
private slots:
    void endToEnd()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        TwoTracks tracks;
        // noCurrent leaves the well without a current target, so the view has to make one.
        const QList<int> targetIds = setTargets({{"North", 0, 400, 700, 30}, {"South-east", 135, 600, 900, 50}}, true);

        wpPlot2dView view;
        QSignalSpy picked(&view, &wpPlot2dView::pointClicked);
        showView(view);

        // Exactly one default target is made, and each target is drawn once.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM trg")).toInt(), 3);
        // The created default target is now current and differs from both inserted ids.
        const int made = MwdTargets::instance()->currentId();
        QVERIFY(!targetIds.contains(made));
        // The comparison expects the made target's id to sort after both inserted ids.
        const QList<int> allTargets {targetIds[0], targetIds[1], made};
        QCOMPARE(idsOfKind(view.plan(), 1), allTargets);
        QCOMPARE(idsOfKind(view.section(), 1), allTargets);

        // Without stored settings every track takes the next palette colour.
        const QList<MwdSurveys::Entry> list = MwdSurveys::instance()->list();
        // Four entries, one for each track in MwdSurveys::list(), in the same order.
        QCOMPARE(view.settings().tracks.size(), size_t(4));
        // Palette colours in list order; the second entry belongs to the Decoded track, which has
        // no stations.
        const QList<QColor> palette {PlanColour, QColor(0x396AB1), QColor(0xDA7C30), OperatorColour};
        for (int i = 0; i < 4; ++i) {
            const wpPlotSettings::Track& entry = view.settings().tracks[size_t(i)];
            QCOMPARE(entry.id, list[i].trackId);
            QCOMPARE(entry.name, list[i].name);
            QCOMPARE(entry.pen.color, palette[i]);
            QCOMPARE(entry.pen.width, 2.0);
            QCOMPARE(entry.marker, 2.0);
            QCOMPARE(entry.labels, false);
        }
        QImage image = view.grab().toImage();
        QVERIFY(pixelsOf(image, PlanColour) > 0);
        QVERIFY(pixelsOf(image, OperatorColour) > 0);
        QCOMPARE(pixelsOf(image, palette[1]), 0); // the empty Decoded track draws nothing

        // A click on the third operator station in plan selects it in section too.
        const SurveyStation third = tracks.operatorTrack->stations()[2];
        // The station's plan coordinates are mapped to pixels, so the click hits the drawn vertex.
        QTest::mouseClick(view.plan(), Qt::LeftButton, {}, view.plan()->toPixel(planPoint(third)).toPoint());
        QCOMPARE(picked.count(), 1);
        // pointClicked carries the track id and the station's index within it, here 2.
        QCOMPARE(picked[0][0].toInt(), tracks.operatorTrack->trackId());
        QCOMPARE(picked[0][1].toInt(), 2);
        QCOMPARE(view.section()->selection(), Plot2DWidget::PointSelected);
        // The selection is mirrored into the section plot at the same station's section
        // coordinates.
        QCOMPARE(view.section()->selectedPoint(), sectionPoint(third));

        // Plan unchecked in the settings dialog leaves the picture.
        flipVisibleInSettings(view, 0);
        image = view.grab().toImage();
        QCOMPARE(pixelsOf(image, PlanColour), 0);
        QVERIFY(pixelsOf(image, OperatorColour) > 0);

        // The settings are stored as they change, none at the close; a new view restores them.
        const QRectF planRange = view.plan()->visibleRect();
        const QRectF sectionRange = view.section()->visibleRect();
        view.close();
        // The JSON must survive a fromJson/toJson round trip unchanged and equal the view's own
        // settingsJson, so closing wrote nothing different.
        const QJsonObject stored =
            QJsonDocument::fromJson(projectSettingValue("mwdplot3").toString().toUtf8()).object();
        QVERIFY(!stored.isEmpty());
        QCOMPARE(wpPlotSettings::fromJson(stored).toJson(), stored);
        QCOMPARE(stored, view.settingsJson());

        wpPlot2dView again;
        showView(again);
        // The new view restores both ranges within near()'s tolerance and keeps Plan hidden; only
        // the Operator path is drawn, since the other two tracks are empty.
        QVERIFY(near(again.plan()->visibleRect(), planRange));
        QVERIFY(near(again.section()->visibleRect(), sectionRange));
        QCOMPARE(entryOf(again, tracks.plan->trackId())->visible, false);
        QCOMPARE(idsOfKind(again.plan(), 0), QList<int> {tracks.operatorTrack->trackId()});
        QCOMPARE(idsOfKind(again.section(), 0), QList<int> {tracks.operatorTrack->trackId()});
    }

    void targetsArePlacedAlongTheSection_data()
    {
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("vs");
        QTest::addColumn<double>("radius");
        // Expected centre of the target's bar along the section: vs times the cosine of its angle
        // from the current direction, e.g. 300·cos(120−30)=0 and 250·cos(210−30)=−250.
        QTest::addColumn<double>("sectionCentre");
        // The current target points 30 degrees east of north.
        QTest::newRow("same direction") << 30.0 << 400.0 << 25.0 << 400.0;
        QTest::newRow("at right angles") << 120.0 << 300.0 << 25.0 << 0.0;
        QTest::newRow("opposite") << 210.0 << 250.0 << 25.0 << -250.0;
        QTest::newRow("no radius") << 30.0 << 100.0 << 0.0 << 100.0;
    }
    void targetsArePlacedAlongTheSection()
    {
        QFETCH(double, direction);
        QFETCH(double, vs);
        QFETCH(double, radius);
        QFETCH(double, sectionCentre);
        TempProject project;
        // The current target's direction of 30 degrees sets the section direction that the other
        // target is projected onto.
        const QList<int> ids = setTargets({{"Current", 30, 100, 500, 20}, {"Other", direction, vs, 1500, radius}});
        wpPlot2dView view;
        showView(view);
        const PlotObject* circle = objectOf(view.plan(), {1, ids[1]});
        const PlotObject* bar = objectOf(view.section(), {1, ids[1]});
        QVERIFY(circle && bar);
        // Degrees to radians for the expected plan centre.
        const double d = direction * M_PI / 180.0;
        QCOMPARE(circle->kind, uint32_t(PlotObject::Point));
        // The plan circle centres at East = sin·vs, North = cos·vs; for 30 degrees and 400 that is
        // (200, 346.41).
        QCOMPARE(circle->points[0], QPointF(std::sin(d) * vs, std::cos(d) * vs));
        // The circle's second point carries the radius on both axes.
        QCOMPARE(circle->points[1], QPointF(radius, radius));
        QCOMPARE(circle->name, QStringLiteral("Other"));
        QCOMPARE(bar->kind, uint32_t(PlotObject::Line));
        // The bar spans centre minus and plus radius at the target's TVD; with no radius both ends
        // meet at the centre.
        QVERIFY(std::abs(bar->points[0].x() - (sectionCentre - radius)) < 1e-9);
        QVERIFY(std::abs(bar->points[1].x() - (sectionCentre + radius)) < 1e-9);
        QCOMPARE(bar->points[0].y(), 1500.0);
        QCOMPARE(bar->pen.color(), QColor(0xC62828)); // light theme
        QCOMPARE(bar->pen.widthF(), 2.0);
        QVERIFY(bar->showName && circle->showName);
    }

    void sectionPickWithoutStationSelectsNothing()
    {
        TempProject project;
        TwoTracks tracks;
        // A single target, far from the clicked vertex.
        setTargets({{"Far", 180, 5000, 5000, 10}});
        wpPlot2dView view;
        QSignalSpy picked(&view, &wpPlot2dView::pointClicked);
        showView(view);
        // The vertex is taken before the vertical sections are nulled, so the click still lands on
        // the drawn path.
        const QPointF vertex = sectionPoint(tracks.operatorTrack->stations()[3]);
        for (SurveyStation& station : tracks.operatorTrack->stations())
            station.values[VSect] = MwdNullValue; // no station can match any more
        QTest::mouseClick(view.section(), Qt::LeftButton, {}, view.section()->toPixel(vertex).toPoint());
        // The path is hit but no station matches, so the index is -1 and nothing is selected in
        // plan.
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked[0][0].toInt(), tracks.operatorTrack->trackId());
        QCOMPARE(picked[0][1].toInt(), -1);
        QCOMPARE(view.plan()->selection(), Plot2DWidget::NoSelection);
    }

    void zoomFollowsTheFocus()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        const double plan = view.plan()->scale();
        const double section = view.section()->scale();
        actionNamed(view, QStringLiteral("Zoom &In"))->trigger(); // no focus yet: the plan
        // Zoom In multiplies the scale by 1.2 and Zoom Out by 0.8, each on one plot only.
        QCOMPARE(view.plan()->scale(), plan * 1.2);
        QCOMPARE(view.section()->scale(), section);

        // The window must be active before a click can give the section plot keyboard focus.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::mouseClick(view.section(), Qt::LeftButton, {}, QPoint(5, 5));
        // QTRY_COMPARE polls, since the focus change may arrive after the click returns.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view.section()));
        actionNamed(view, QStringLiteral("Zoom &Out"))->trigger();
        QCOMPARE(view.section()->scale(), section * 0.8);
        QCOMPARE(view.plan()->scale(), plan * 1.2);
        const QRectF zoomedOut = view.section()->visibleRect();
        // Fit Best on the focused section restores the scale showView gave it and moves the
        // visible range away from the zoomed-out one.
        actionNamed(view, QStringLiteral("&Fit Best"))->trigger();
        QCOMPARE(view.section()->scale(), section);
        QVERIFY(view.section()->visibleRect() != zoomedOut);
    }

    void tracksThatLeftTheWellAreDropped()
    {
        TempProject project;
        TwoTracks tracks;
        wpSurveyTrack* extra = MwdSurveys::instance()->create(QStringLiteral("Extra"));
        const int extraId = extra->trackId();
        wpPlot2dView view;
        showView(view);
        QVERIFY(entryOf(view, extraId));
        // The track is removed from the project; refreshing the well makes the view drop its
        // settings entry.
        QVERIFY(MwdSurveys::instance()->remove(extraId));
        MwdDatabase::instance()->refreshWell();
        QVERIFY(!entryOf(view, extraId));
        const QList<QPair<QString, bool>> menu = showMenuOf(view);
        // Four entries remain, Operator last and checked.
        QCOMPARE(menu.size(), 4);
        QCOMPARE(menu.back(), qMakePair(QStringLiteral("Operator"), true));
    }

    void showMenuTogglesATrack()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        const PlotObject::id_t operatorId {0, tracks.operatorTrack->trackId()};
        ModalAnswerer answers;
        // Arms a pick through the menu path Show, Operator; a keyboard context event on the view
        // itself opens that menu.
        answers.triggerNextMenu({QStringLiteral("Show"), QStringLiteral("Operator")});
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&view, &event);
        QVERIFY(answers.waitAllAnswered());
        // Toggling hides the Operator path in both plots, and the Show menu then lists it
        // unchecked.
        QVERIFY(!objectOf(view.plan(), operatorId) && !objectOf(view.section(), operatorId));
        const QList<QPair<QString, bool>> menu = showMenuOf(view);
        QCOMPARE(menu.back(), qMakePair(QStringLiteral("Operator"), false));

        // The same event toggles it back, restoring both paths.
        answers.triggerNextMenu({QStringLiteral("Show"), QStringLiteral("Operator")});
        QApplication::sendEvent(&view, &event);
        QVERIFY(answers.waitAllAnswered());
        QVERIFY(objectOf(view.plan(), operatorId) && objectOf(view.section(), operatorId));
    }

    void applyThenCancelKeepsWhatWasApplied()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        ModalAnswerer answers;
        answerSettings(
            answers,
            [](wpPlotSettingsDlg* dialog) {
                // Width 5 is applied, then 7 is typed and the dialog cancelled: only the applied 5
                // must reach the settings and both plots' pens.
                penWidthBox(dialog)->setValue(5.0);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
                penWidthBox(dialog)->setValue(7.0);
            },
            QDialogButtonBox::Cancel);
        actionNamed(view, QStringLiteral("&Settings"))->trigger();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(entryOf(view, tracks.plan->trackId())->pen.width, 5.0);
        QCOMPARE(objectOf(view.plan(), {0, tracks.plan->trackId()})->pen.widthF(), 5.0);
        QCOMPARE(objectOf(view.section(), {0, tracks.plan->trackId()})->pen.widthF(), 5.0);
    }

    void okWithoutChangesRebuildsNothing()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        // The second Plan station is selected first, so a rebuild after OK would show as a lost
        // selection.
        const QPointF station = planPoint(tracks.plan->stations()[1]);
        QTest::mouseClick(view.plan(), Qt::LeftButton, {}, view.plan()->toPixel(station).toPoint());
        QCOMPARE(view.plan()->selection(), Plot2DWidget::PointSelected);
        int sent = 0;
        ModalAnswerer answers;
        answerSettings(
            answers,
            [&sent](wpPlotSettingsDlg* dialog) {
                // The dialog is the connection's context, so the counter lambda goes away with the
                // dialog.
                connect(dialog, &wpPlotSettingsDlg::settingsChanged, dialog, [&sent] { ++sent; });
            },
            QDialogButtonBox::Ok);
        actionNamed(view, QStringLiteral("&Settings"))->trigger();
        QVERIFY(answers.waitAllAnswered());
        // settingsChanged fires once on OK even with nothing changed.
        QCOMPARE(sent, 1);
        // A rebuild would have cleared the selection with the objects.
        QCOMPARE(view.plan()->selection(), Plot2DWidget::PointSelected);
    }

    void uncheckedTrackStaysListed()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        flipVisibleInSettings(view, 3);
        const PlotObject::id_t operatorId {0, tracks.operatorTrack->trackId()};
        QVERIFY(!objectOf(view.plan(), operatorId) && !objectOf(view.section(), operatorId));
        QCOMPARE(showMenuOf(view).back(), qMakePair(QStringLiteral("Operator"), false));
    }

    void editsWithoutTracksAreDropped()
    {
        TempProject project;
        // Deleting every track row and invalidating the cached table leaves the survey list empty.
        sqlExec(QStringLiteral("DELETE FROM track"));
        MwdDatabase::instance()->track()->invalidate();
        QVERIFY(MwdSurveys::instance()->list().isEmpty());
        wpPlot2dView view;
        showView(view);
        ModalAnswerer answers;
        answerSettings(
            answers, [](wpPlotSettingsDlg* dialog) { penWidthBox(dialog)->setValue(4.0); }, QDialogButtonBox::Ok);
        actionNamed(view, QStringLiteral("&Settings"))->trigger();
        QVERIFY(answers.waitAllAnswered());
        // The edit went to an entry of track 0, which the rebuild dropped.
        QVERIFY(view.settings().tracks.empty());
    }

    void copyTakesThePlotUnderTheCursor()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        QAction* copy = actionNamed(view, QStringLiteral("&Copy"));
        // Copy carries the platform's standard copy shortcut.
        QCOMPARE(copy->shortcut(), QKeySequence(QKeySequence::Copy));
        for (Plot2DWidget* plot : {view.plan(), view.section()}) {
            // The cursor position decides which plot Copy takes.
            QCursor::setPos(plot->mapToGlobal(plot->rect().center()));
            copy->trigger();
            const QImage copied = QApplication::clipboard()->pixmap().toImage();
            QCOMPARE(copied.size(), plot->size());
            // Drawn on the base colour, not on the window's: see the corner below the vertical axis.
            const QPoint corner(plot == view.plan() ? 0 : plot->width() - 1, plot->height() - 1);
            QCOMPARE(copied.pixelColor(corner), view.palette().color(QPalette::Base));
            QVERIFY(pixelsOf(copied, OperatorColour) > 0);
        }
        // With the cursor outside both plots, Copy leaves the clipboard's text as it was.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        QCursor::setPos(view.mapToGlobal(QPoint(-50, -50)));
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void tieInWithoutPositionIsDrawnWhereThePathPlacesIt_data()
    {
        QTest::addColumn<int>("tieInRow");
        QTest::newRow("in the middle") << 2;
        QTest::newRow("at the start") << 0;
    }

    // A tie-in whose TVD, +N/-S and +E/-W were left empty keeps them absent in the
    // file (-999.25): the plan and the section draw it where the path places it, the
    // point every interpolation gives at its depth, and a click there picks it.
    void tieInWithoutPositionIsDrawnWhereThePathPlacesIt()
    {
        // tieInRow 2 puts the tie-in at MD 200, tieInRow 0 puts it at the surface station.
        QFETCH(int, tieInRow);
        TempProject project;
        QList<SurveyStation> stations {directional(0, 0, 0), directional(100, 5, 20), directional(200, 12, 30),
                                       directional(300, 20, 40), directional(400, 25, 45)};
        stations[tieInRow].flags |= SurveyFlag::TieIn;
        wpSurveyTrack* track = MwdSurveys::instance()->create(QStringLiteral("Operator"));
        QVERIFY(track->appendStations(stations));
        const SurveyStation& tieIn = track->stations()[tieInRow];
        QVERIFY(tieIn.flags & SurveyFlag::TieIn);
        // The appended tie-in keeps all four position values absent.
        QVERIFY(!tieIn.has(TVD) && !tieIn.has(North) && !tieIn.has(East) && !tieIn.has(VSect));

        // Where the interpolation places every station, the tie-in included.
        QList<QPointF> plan;
        QList<QPointF> section;
        for (const SurveyStation& station : track->stations()) {
            SurveyStation placed;
            // Each station's MD must interpolate to a placed station, and the placed points become
            // the expected drawing.
            QVERIFY(track->interpolateAtMd(station.value(MD), &placed) != MwdNullValue);
            plan.append(planPoint(placed));
            section.append(sectionPoint(placed));
            // Where a station has computed positions, interpolation must reproduce its plan point
            // and TVD.
            if (station.has(TVD)) {
                QCOMPARE(plan.back(), planPoint(station));
                QCOMPARE(sectionPoint(placed).y(), station.value(TVD));
            }
        }
        // At row 2 the tie-in at MD 200 and 12 degrees must lie north-east of the start and deeper
        // than 190.
        if (tieInRow == 0)
            QCOMPARE(plan[0], QPointF(0, 0)); // the path starts at its first station
        else
            QVERIFY(plan[tieInRow].x() > 1.0 && plan[tieInRow].y() > 1.0 && section[tieInRow].y() > 190.0);

        wpPlot2dView view;
        QSignalSpy picked(&view, &wpPlot2dView::pointClicked);
        showView(view);
        const PlotObject* drawnPlan = objectOf(view.plan(), {0, track->trackId()});
        const PlotObject* drawnSection = objectOf(view.section(), {0, track->trackId()});
        QVERIFY(drawnPlan && drawnSection);
        QCOMPARE(drawnPlan->points.size(), plan.size());
        QCOMPARE(drawnSection->points.size(), section.size());
        for (qsizetype i = 0; i < plan.size(); ++i) {
            // Local near for points, shadowing the rectangle version: distance under 1e-9.
            const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9; };
            QVERIFY2(near(drawnPlan->points[i], plan[i]),
                     qPrintable(QString("plan %1: (%2, %3)").arg(i).arg(drawnPlan->points[i].x()).arg(drawnPlan->points[i].y())));
            QVERIFY2(near(drawnSection->points[i], section[i]),
                     qPrintable(QString("section %1: (%2, %3)").arg(i).arg(drawnSection->points[i].x()).arg(drawnSection->points[i].y())));
        }

        // A click on the tie-in as drawn in plan picks it and selects it in section, at
        // the origin too, where the measuring line rests until one is drawn and the
        // default target's label lies.
        QTest::mouseClick(view.plan(), Qt::LeftButton, {}, view.plan()->toPixel(plan[tieInRow]).toPoint());
        QCOMPARE(picked.count(), 1);
        // The pick reports the tie-in's own index in the track.
        QCOMPARE(picked[0][1].toInt(), tieInRow);
        QCOMPARE(view.section()->selection(), Plot2DWidget::PointSelected);
        QCOMPARE(view.section()->selectedPoint(), drawnSection->points[tieInRow]);
    }

    void markStationMarksBothViews()
    {
        TempProject project;
        TwoTracks tracks;
        wpPlot2dView view;
        showView(view);
        const SurveyStation& station = tracks.operatorTrack->stations()[1];
        // markStation sets the marker of both plots from one station; nullptr resets both to a
        // null QPointF.
        view.markStation(&station);
        QCOMPARE(view.plan()->marker(), planPoint(station));
        QCOMPARE(view.section()->marker(), sectionPoint(station));
        view.markStation(nullptr);
        QCOMPARE(view.plan()->marker(), QPointF());
        QCOMPARE(view.section()->marker(), QPointF());
    }

    void toolBarCarriesZoomAndSettings()
    {
        TempProject project;
        wpPlot2dView view;
        // The tool bar is made once: a second call returns the same object, and no tracks are
        // needed.
        QToolBar* bar = view.toolBar();
        QCOMPARE(view.toolBar(), bar);
        QCOMPARE(bar->objectName(), QStringLiteral("wpPlot2dViewToolbar"));
        QCOMPARE(bar->windowTitle(), QStringLiteral("Edit"));
        QStringList texts;
        for (QAction* action : bar->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        // Texts in tool bar order, with "|" standing for the separator before Settings.
        QCOMPARE(texts, QStringList({"&Fit Best", "Zoom &In", "Zoom &Out", "|", "&Settings"}));
        QVERIFY(!bar->actions().last()->icon().isNull());
    }

    void brokenStoredSettingsFitOrDefault_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // fits true demands that every polyline point lies inside the visible rectangle; false
        // checks only that the axes are finite with equal scales.
        QTest::addColumn<bool>("fits");
        QTest::newRow("broken JSON") << QByteArray(R"({"view_h":{"x1":)") << true;
        QTest::newRow("a number") << QByteArray("42") << true;
        QTest::newRow("an array") << QByteArray(R"([{"x1":1}])") << true;
        QTest::newRow("numbers beyond a double")
            << QByteArray(R"({"view_h":{"x1":-1e999,"y1":0,"x2":1e999,"y2":10},"view_v":{"x1":0,"y1":0,"x2":1e400,"y2":5}})")
            << true;
        QTest::newRow("overflowing size")
            << QByteArray(R"({"view_h":{"x1":-1.7e308,"y1":-1.7e308,"x2":1.7e308,"y2":1.7e308}})") << true;
        QTest::newRow("negative sizes")
            << QByteArray(R"({"view_h":{"x1":100,"y1":100,"x2":-100,"y2":-100},"view_v":{"x1":0,"y1":500,"x2":10,"y2":0}})")
            << true;
        QTest::newRow("single point") << QByteArray(R"({"view_h":{"x1":5,"y1":5,"x2":5,"y2":5}})") << true;
        // %1 is replaced with the Plan track's id before storing, so this entry applies to Plan.
        QTest::newRow("broken pens and far labels")
            << QByteArray(R"({"path":[{"id":%1,"labels":true,"pen":{"color":"bogus","style":77,"width":-4},)"
                          R"("marker":1e300,"label_h":{"x1":0,"y1":0,"x2":0.5,"y2":1e300}}]})")
            << true;
        QTest::newRow("a range finer than any scale")
            << QByteArray(R"({"view_h":{"x1":0,"y1":0,"x2":1e-300,"y2":1e-300}})") << false;
    }
    void brokenStoredSettingsFitOrDefault()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, fits);
        TempProject project;
        TwoTracks tracks;
        // Rows without %1 pass through arg unchanged.
        setProjectSettingValue("mwdplot3", QString::fromUtf8(stored).arg(tracks.plan->trackId()));
        wpPlot2dView view;
        showView(view);
        for (const Plot2DWidget* plot : {view.plan(), view.section()}) {
            QVERIFY(isFiniteAxis(plot->xAxis()) && isFiniteAxis(plot->yAxis()));
            // Both axes of each plot share one scale.
            QCOMPARE(plot->xAxis().scale, plot->yAxis().scale);
            if (!fits)
                continue;
            const QRectF shown = plot->visibleRect();
            for (const PlotObject& object : plot->objects())
                if (object.kind == PlotObject::Polyline)
                    for (const QPointF& p : object.points)
                        QVERIFY(shown.contains(p));
        }
        const wpPlotSettings::Track* plan = entryOf(view, tracks.plan->trackId());
        // The broken pen is replaced: the colour is valid and width and marker stay within 100,
        // despite the stored "bogus", -4 and 1e300.
        QVERIFY(plan->pen.color.isValid());
        QVERIFY(plan->pen.width >= 0 && plan->pen.width <= 100 && plan->marker <= 100);
        QVERIFY(!view.grab().isNull());
    }
};

// The test class is declared in this .cpp, so its moc output is included at the end for Q_OBJECT.
VELMORA_TEST_MAIN(Plot2dViewTest)
#include "tst_plot2d_view.moc"
