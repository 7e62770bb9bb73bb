/*
 * Tests the survey table model and view of a wellpath track against a temporary project: cell
 * texts, colours and fonts, the column set, clipboard copy, cut and paste, deleting, flag changes,
 * relocation, WITS sending, file error messages, the edit dialog, the toolbar, and what happens
 * once the track is gone. The helpers in the anonymous namespace build stations, read cells by
 * parameter id, select rows, read and write the survey clipboard format, and list the context
 * menu's entries. ModalAnswerer answers the dialogs and menus the view opens, and its seen() list
 * records them as "title|text" so tests can check what was asked. Most tests build a track in the
 * open project with trackOf, open a wpSurveyTableView on its id, then check both the track's
 * stations and the mwd table through sqlValue.
 */
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/SurveyStream.h"
#include "wellpath/gui/SurveyWitsSink.h"
#include "wellpath/gui/wpSurveyTableModel.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QFont>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <functional>
#include <utility>

// Registers SurveyStation with the meta-type system so a QTest data column can hold it and QFETCH
// can read it back in cellTexts.
Q_DECLARE_METATYPE(SurveyStation)

using namespace SurveyParam;
using testsupport::directional;
using testsupport::ModalAnswerer;
using testsupport::sqlValue;
using testsupport::TempProject;
using testsupport::ThemePalette;
using testsupport::trackOf;

namespace {

// Degree sign appended to angle cells, so an inclination of 10 shows as "10.00" followed by this
// sign.
const QString Degree = QString(QChar(0x00B0));

// Collects what the table sends by WITS, standing in for the session's output.
class RecordingSink : public SurveyWitsSink {
public:
    // Returns transport, so a test can switch sending off and check that the WITS menu entry is
    // disabled and that sendByWits sends nothing.
    bool canSendSurveys() const override { return transport; }
    void sendSurvey(const SurveyStation& station) override
    {
        // Only the MD of each sent station is kept; tests compare the order and the number of
        // sends through it.
        sentMds.append(station.value(MD));
        // std::exchange empties whileSending before calling it, so the callback runs once even if
        // it leads to another send.
        if (whileSending)
            std::exchange(whileSending, nullptr)();
    }

    // True by default, so a view given this sink can send at once.
    bool transport = true;
    QList<double> sentMds;
    // Runs once during the next send, as events the real output lets run.
    std::function<void()> whileSending;
};

// A valid decoded station at the given MD whose comment "sync" is checked both in the Comment cell
// and after a trip through the clipboard.
SurveyStation decodedStation(double md)
{
    SurveyStation station = directional(md, 5, 30, SurveyFlag::Valid | SurveyFlag::Decoded | SurveyFlag::SensorUvk);
    station.comment = QStringLiteral("sync");
    return station;
}

// Looks the column up by parameter id rather than by position, because the column set changes when
// azimuth details are switched off.
QString cell(const wpSurveyTableModel& model, int row, int id, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, model.columnOfId(id)), role).toString();
}

// MDs in the track's order; the edit and new-survey tests show that order follows MD, not
// insertion.
QList<double> mdsOf(const wpSurveyTrack* track)
{
    QList<double> mds;
    for (const SurveyStation& station : track->stations())
        mds.append(station.value(MD));
    return mds;
}

// Clearing first makes each call replace the selection. Rows are selected through column 1 because
// the view hides column 0.
void selectRows(wpSurveyTableView& view, const QList<int>& rows)
{
    view.selectionModel()->clear();
    for (int row : rows)
        view.selectionModel()->select(view.model()->index(row, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Decodes the survey payload station by station until the stream ends; with no survey format on
// the clipboard, e.g. after setText, the list is empty.
QList<SurveyStation> clipboardStations()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QList<SurveyStation> stations;
    if (!data || !data->hasFormat(QLatin1String(SurveyMimeType)))
        return stations;
    QDataStream in(data->data(QLatin1String(SurveyMimeType)));
    while (!in.atEnd()) {
        SurveyStation station;
        in >> station;
        stations.append(station);
    }
    return stations;
}

// Puts raw bytes under the survey MIME type, so paste can be fed cut-short, foreign or empty
// streams. The clipboard takes ownership of the QMimeData.
void setClipboardBytes(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(SurveyMimeType), bytes);
    QApplication::clipboard()->setMimeData(data);
}

// The entries of the view's context menu, read while it is open: text (without '&') -> enabled.
QMap<QString, bool> contextMenuEntries(wpSurveyTableView& view)
{
    // Keyed by text, so two entries with the same text would collapse into one.
    QMap<QString, bool> entries;
    ModalAnswerer answerer;
    // The answerer runs this on the popup once it is shown; closing it ends the menu so sendEvent
    // returns.
    answerer.answerNext([&entries](QWidget* popup) {
        for (QAction* action : popup->actions()) {
            if (!action->isSeparator())
                entries.insert(action->text().remove(QLatin1Char('&')), action->isEnabled());
        }
        popup->close();
    });
    // (5, 5) is a point inside the viewport; the global position comes from mapToGlobal so the
    // menu opens at that point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &event);
    // The entries are read only after the popup callback has run.
    answerer.waitAllAnswered();
    return entries;
}

} // namespace

// The survey table of a track: cells, clipboard and the editing actions, on a temporary project.
class SurveyTableTest : public QObject {
    Q_OBJECT
private slots:
    // Every test needs the project that m_project opened when constructed; if initTestCase fails,
    // QtTest runs none of the test functions.
    void initTestCase() { QVERIFY(m_project.isOpen()); }

    // Each row gives one station, the parameter id of the cell to read and the text the model must
    // show there.
    void cellTexts_data()
    {
        QTest::addColumn<SurveyStation>("station");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");

        // Flags 0 leaves the station not Valid; the derived values set below must then show as
        // "---" while the MD row still shows 100.00m.
        SurveyStation invalid = directional(100, 10, 20, 0);
        invalid.values[TVD] = 99.0;
        invalid.values[North] = 1.0;
        invalid.values[East] = 2.0;
        invalid.values[DLS] = 1.0;
        invalid.values[VSect] = 3.0;
        // AZabs 12.5 against the 10.0 given to directional gives the 2.50 shown for AZa_r, but
        // only while ShortCollar is set, as the "plain" copy shows.
        SurveyStation collar = directional(100, 10, 10.0, SurveyFlag::Valid | SurveyFlag::ShortCollar);
        collar.values[AZabs] = 12.5;
        SurveyStation plain = collar;
        plain.flags = SurveyFlag::Valid;
        // A null azimuth leaves AZa_r nothing to take a difference from, so it shows "---" even
        // with ShortCollar.
        SurveyStation noAzimuths = directional(100, 10, MwdNullValue, SurveyFlag::Valid | SurveyFlag::ShortCollar);
        SurveyStation decoded = decodedStation(100);
        // With both Decoded and TieIn the Comment cell shows only the "<Decoded>" prefix, so the
        // decoded prefix wins.
        decoded.flags |= SurveyFlag::TieIn;
        SurveyStation interpolated = directional(100, 10, 20, SurveyFlag::Valid | SurveyFlag::Interpolated);
        // The leading space stays: prefix and comment are joined as they stand, giving
        // "<Interpolation> a".
        interpolated.comment = QStringLiteral(" a");
        SurveyStation tieIn = directional(100, 10, 20, SurveyFlag::Valid | SurveyFlag::TieIn);
        tieIn.values[TVD] = 1234.5;
        tieIn.time = QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56));

        // One row per derived value, named with the parameter's number.
        for (int id : {TVD, North, East, DLS, VSect})
            QTest::addRow("invalid %d", id) << invalid << id << QStringLiteral("---");
        QTest::newRow("invalid keeps its MD") << invalid << int(MD) << QStringLiteral("100.00m");
        QTest::newRow("AZa-r with short collar") << collar << int(AZa_r) << QStringLiteral("2.50") + Degree;
        QTest::newRow("AZa-r without short collar") << plain << int(AZa_r) << QStringLiteral("---");
        QTest::newRow("AZa-r without azimuths") << noAzimuths << int(AZa_r) << QStringLiteral("---");
        QTest::newRow("angle") << plain << int(Inc) << QStringLiteral("10.00") + Degree;
        // Lengths show two decimals and "m"; a station without TVD shows "---" instead, as the
        // next row checks.
        QTest::newRow("length") << tieIn << int(TVD) << QStringLiteral("1234.50m");
        QTest::newRow("absent length") << plain << int(TVD) << QStringLiteral("---");
        QTest::newRow("decoded comment") << decoded << int(Comment) << QStringLiteral("<Decoded>sync");
        QTest::newRow("interpolated comment") << interpolated << int(Comment) << QStringLiteral("<Interpolation> a");
        QTest::newRow("tie-in comment") << tieIn << int(Comment) << QStringLiteral("<Tie-In>");
        // The date cell shows day.month.year then hours:minutes:seconds.
        QTest::newRow("date") << tieIn << int(Date) << QStringLiteral("01.05.2024 12:34:56");
    }

    // Cells of a track with no database: the model shows what the stations hold.
    void cellTexts()
    {
        QFETCH(SurveyStation, station);
        QFETCH(int, id);
        QFETCH(QString, text);
        // Built from the single station of the row, so the model has exactly one row to read.
        wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("t")},
                            {station}, nullptr);
        wpSurveyTableModel model;
        model.setTrack(&track);
        QCOMPARE(cell(model, 0, id), text);
    }

    void coloursAndFonts_data()
    {
        // Flags go in as uint so the rows can combine SurveyFlag values freely.
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("tinted");

        const uint valid = SurveyFlag::Valid;
        // Invalid rows get a foreground that differs between themes but no font and no background
        // tint.
        QTest::newRow("invalid light") << 0u << false << QColor(0x9E9E9E) << false << false << false;
        QTest::newRow("invalid dark") << 0u << true << QColor(0x888888) << false << false << false;
        // Decoded with TieIn: the decoded foreground, bold from the tie-in, and the tint only in
        // the light theme.
        QTest::newRow("decoded tie-in light") << (valid | SurveyFlag::Decoded | SurveyFlag::TieIn) << false
                                              << QColor(0x1976D2) << false << true << true;
        QTest::newRow("decoded tie-in dark") << (valid | SurveyFlag::Decoded | SurveyFlag::TieIn) << true
                                             << QColor(0x64B5F6) << false << true << false;
        QTest::newRow("interpolated") << (valid | SurveyFlag::Interpolated) << false << QColor(0x0097A7) << true
                                      << false << false;
        QTest::newRow("tie-in dark") << (valid | SurveyFlag::TieIn) << true << QColor(0xFFD54F) << false << true
                                     << false;
        QTest::newRow("tie-in light") << (valid | SurveyFlag::TieIn) << false << QColor(0xD4A000) << false << true
                                      << true;
        // An ordinary valid row sets no foreground, so value<QColor>() of the empty variant equals
        // the invalid QColor().
        QTest::newRow("ordinary") << valid << false << QColor() << false << false << false;
    }

    void coloursAndFonts()
    {
        QFETCH(uint, flags);
        QFETCH(bool, dark);
        QFETCH(QColor, foreground);
        QFETCH(bool, italic);
        QFETCH(bool, bold);
        QFETCH(bool, tinted);
        // ThemePalette switches the theme for this test's scope; the next line confirms
        // isDarkTheme reports it before the model picks colours.
        ThemePalette theme(dark);
        QCOMPARE(isDarkTheme().dark, dark);
        wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("t")},
                            {directional(100, 10, 20, flags)}, nullptr);
        wpSurveyTableModel model;
        model.setTrack(&track);
        const QModelIndex index = model.index(0, model.columnOfId(MD));
        QCOMPARE(model.data(index, Qt::ForegroundRole).value<QColor>(), foreground);
        const QVariant font = model.data(index, Qt::FontRole);
        // A missing FontRole counts as neither italic nor bold.
        QCOMPARE(font.isValid() && font.value<QFont>().italic(), italic);
        QCOMPARE(font.isValid() && font.value<QFont>().weight() == QFont::Bold, bold);
        const QVariant background = model.data(index, Qt::BackgroundRole);
        QCOMPARE(background.isValid(), tinted);
        // The tint is one fixed translucent colour, the same for every tinted row.
        if (tinted)
            QCOMPARE(background.value<QColor>(), QColor(255, 255, 0, 15));
    }

    void azimuthDetailsColumns()
    {
        wpSurveyTableModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // A new model shows azimuth details, with column 0 headed "<None>" and holding NoParam.
        const int shown = model.columnCount();
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("<None>"));
        QVERIFY(model.columnOfId(AZa_r) > 0);
        // Switching details off drops exactly the AZabs, AZraw and AZa_r columns and resets the
        // model once; setting the same value again emits no second reset.
        model.setShowAzimuthDetails(false);
        QCOMPARE(model.columnCount(), shown - 3);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.columnId(0), int(NoParam));
        QCOMPARE(model.columnOfId(AZabs), -1);
        QCOMPARE(model.columnOfId(AZraw), -1);
        QCOMPARE(model.columnOfId(AZa_r), -1);
        model.setShowAzimuthDetails(false);
        QCOMPARE(resets.count(), 1);

        // The view hides column 0 and keeps it hidden after the model reset that removing columns
        // causes.
        wpSurveyTableView view(trackOf({directional(100, 1, 2)})->trackId());
        QVERIFY(view.isColumnHidden(0));
        view.surveyModel()->setShowAzimuthDetails(false);
        QVERIFY(view.isColumnHidden(0));
    }

    void modelFollowsTheTrack()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2)});
        wpSurveyTableView view(track->trackId());
        QCOMPARE(view.model()->rowCount(), 1);
        // The row appears without any view call, so the model follows changes made directly on the
        // track.
        track->appendStations({directional(200, 2, 2)});
        QCOMPARE(view.model()->rowCount(), 2);
        QCOMPARE(cell(*view.surveyModel(), 1, MD), QStringLiteral("200.00m"));
    }

    void copyWritesTheStationStream()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), decodedStation(150), directional(200, 3, 4)});
        wpSurveyTableView view(track->trackId());
        // Sentinel text: copying with nothing selected must leave the clipboard untouched.
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        view.copySelected();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));

        selectRows(view, {0, 1});
        // Copy is enabled once rows are selected.
        QVERIFY(view.copyAction()->isEnabled());
        view.copySelected();
        // The stream keeps the decoded station's comment, flags and brId.
        const QList<SurveyStation> copied = clipboardStations();
        QCOMPARE(copied.size(), 2);
        QCOMPARE(copied[0].value(MD), 100.0);
        QCOMPARE(copied[1].value(MD), 150.0);
        QCOMPARE(copied[1].comment, QStringLiteral("sync"));
        QVERIFY(copied[1].flags & SurveyFlag::Decoded);
        QCOMPARE(copied[1].brId, track->stations().at(1).brId);
    }

    void pastedStationsBecomeOrdinary()
    {
        wpSurveyTrack* from = trackOf({directional(100, 1, 2), decodedStation(150)});
        wpSurveyTableView source(from->trackId());
        selectRows(source, {0, 1});
        source.copySelected();

        wpSurveyTrack* into = trackOf({}, QStringLiteral("Into"));
        wpSurveyTableView target(into->trackId());
        // Pastes what the source view copied into an empty track of another name.
        target.paste();
        QCOMPARE(into->count(), 2);
        for (int row = 0; row < 2; ++row) {
            const SurveyStation& pasted = into->stations().at(row);
            // Pasting clears Decoded and Interpolated but keeps brId; each pasted station gets a
            // new positive id, unlike its source.
            QVERIFY(!(pasted.flags & (SurveyFlag::Decoded | SurveyFlag::Interpolated)));
            QCOMPARE(pasted.brId, from->stations().at(row).brId);
            QVERIFY(pasted.id > 0);
            QVERIFY(pasted.id != from->stations().at(row).id);
        }
        // The pasted stations are also stored in the mwd table under the target track.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mwd WHERE trackId=%1").arg(into->trackId())).toInt(), 2);
    }

    void pasteKeepsWhatItReadBeforeAStreamError()
    {
        // The same stream format copy writes; chopping five bytes cuts the second station short.
        QByteArray bytes = surveyStreamBytes({directional(100, 1, 2), directional(200, 3, 4)});
        bytes.chop(5); // the second station is cut short
        setClipboardBytes(bytes);
        wpSurveyTrack* track = trackOf({});
        wpSurveyTableView view(track->trackId());
        view.paste();
        // The fully read first station is kept and the cut one dropped.
        QCOMPARE(mdsOf(track), QList<double> {100.0});

        // Bytes that decode to no station leave the track at one station.
        setClipboardBytes(QByteArray("\x01\x02", 2));
        view.paste();
        QCOMPARE(track->count(), 1);
    }

    void pastedValuesThatAreNoNumbersAreAbsent()
    {
        // A NaN inclination and an infinite TVD are pasted as absent values, not stored as
        // numbers.
        SurveyStation poisoned = directional(100, std::nan(""), 2);
        poisoned.values[TVD] = std::numeric_limits<double>::infinity();
        setClipboardBytes(surveyStreamBytes({poisoned}));
        wpSurveyTrack* track = trackOf({});
        wpSurveyTableView view(track->trackId());
        view.paste();
        QCOMPARE(track->count(), 1);
        QVERIFY(!track->stations().at(0).has(Inc));
        QVERIFY(!track->stations().at(0).has(TVD));
    }

    void plainTextGoesToTheImport()
    {
        // Plain text without the survey format goes to the text import, which asks a question
        // answered with "Magnetic"; its two lines become MDs 1000 and 1100.
        QApplication::clipboard()->setText(QStringLiteral("1000 12 5\n1100 14 5"));
        wpSurveyTrack* track = trackOf({});
        wpSurveyTableView view(track->trackId());
        ModalAnswerer answerer;
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        view.paste();
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(mdsOf(track), (QList<double> {1000.0, 1100.0}));
    }

    void cutAndDeleteSpareDecodedStations()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), decodedStation(150), directional(200, 3, 4),
                                        directional(300, 4, 4)});
        wpSurveyTableView view(track->trackId());
        ModalAnswerer answerer;

        selectRows(view, {0, 1});
        // Cut copies both selected rows but removes only the ordinary one: the decoded station at
        // 150 stays.
        view.cutSelected(); // no question
        QCOMPARE(answerer.seen().size(), 0);
        QCOMPARE(mdsOf(track), (QList<double> {150.0, 200.0, 300.0}));
        QCOMPARE(clipboardStations().size(), 2);

        selectRows(view, {0, 1});
        answerer.clickNext(QMessageBox::No);
        // Delete asks first; answering No leaves all three stations.
        view.deleteSelected();
        QCOMPARE(track->count(), 3);
        selectRows(view, {0, 1});
        answerer.clickNext(QMessageBox::Yes);
        view.deleteSelected();
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(answerer.seen().last(), QStringLiteral("Delete surveys|Are you sure to delete the selected rows?"));
        // With Yes, rows 0 and 1 are the decoded 150 and the ordinary 200; only 200 goes, and the
        // table matches the track.
        QCOMPARE(mdsOf(track), (QList<double> {150.0, 300.0}));
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mwd WHERE trackId=%1").arg(track->trackId())).toInt(), 2);
    }

    void markingInvalidRecalculates()
    {
        // Starting at MD 0 gives the middle station a computed TVD that the test can see vanish.
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpSurveyTableView view(track->trackId());
        QVERIFY(track->stations().at(1).has(TVD));
        selectRows(view, {1});
        // The context menu offers "Mark As Invalid" for the selected valid row.
        const QMap<QString, bool> entries = contextMenuEntries(view);
        QVERIFY(entries.contains(QStringLiteral("Mark As Invalid")));
        // With these arguments the call clears Valid on the selected row.
        view.changeFlags(0, SurveyFlag::Valid);
        const SurveyStation& station = track->stations().at(1);
        QVERIFY(!(station.flags & SurveyFlag::Valid));
        QVERIFY(!station.has(TVD)); // recalculated: out of the trajectory
        QCOMPARE(cell(*view.surveyModel(), 1, TVD), QStringLiteral("---"));
        // The stored flags also lose the bit this query masks, so the change reaches the database.
        QCOMPARE(sqlValue(QStringLiteral("SELECT mwdFlags & 1 FROM mwd WHERE mwdId=%1").arg(station.id)).toInt(), 0);

        selectRows(view, {1});
        ModalAnswerer answerer;
        // This time the flag change goes through a real context-menu event, picking the entry by
        // its text.
        answerer.triggerNextMenu({QStringLiteral("Mark As Valid")});
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view.viewport(), &event);
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY(track->stations().at(1).flags & SurveyFlag::Valid);
        // Valid again, the station is back in the trajectory and regains TVD.
        QVERIFY(track->stations().at(1).has(TVD));
    }

    void selectInterpolatedSelectsRuns()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4)});
        // With a spacing of 10 between MD 100 and 200 this adds 9 interpolated stations, the count
        // checked below.
        track->addInterpolatedStations(10, false);
        wpSurveyTableView view(track->trackId());
        // Selects every interpolated row and leaves no current index.
        view.selectInterpolated();
        QList<int> rows = view.selectedRowList();
        std::sort(rows.begin(), rows.end());
        QList<int> expected;
        for (int row = 0; row < track->count(); ++row) {
            if (track->stations().at(row).flags & SurveyFlag::Interpolated)
                expected.append(row);
        }
        QCOMPARE(expected.size(), 9);
        QCOMPARE(rows, expected);
        QVERIFY(!view.currentIndex().isValid());
    }

    void relocateShiftsTheSelection()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4), directional(300, 3, 4)});
        wpSurveyTableView view(track->trackId());
        selectRows(view, {1, 2});
        ModalAnswerer answerer;
        // Checks the offset dialog's label, range of ±10000 and two decimals, then enters 12.5.
        answerer.answerNext([](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->labelText(), QStringLiteral("Offset By:"));
            QCOMPARE(input->doubleMinimum(), -10000.0);
            QCOMPARE(input->doubleMaximum(), 10000.0);
            QCOMPARE(input->doubleDecimals(), 2);
            input->setDoubleValue(12.5);
            input->accept();
        });
        view.relocateSelection();
        QCOMPARE(answerer.seen().value(0), QStringLiteral("Relocate Section|Offset By:"));
        // Only the selected MDs 200 and 300 move by 12.5; row 0 stays at 100.
        QCOMPARE(mdsOf(track), (QList<double> {100.0, 212.5, 312.5}));
    }

    void witsSendsValidSelectedRowsInSelectionOrder()
    {
        // The middle station has flags 0 and so is invalid.
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4, 0), directional(300, 3, 4)});
        RecordingSink sink;
        wpSurveyTableView view(track->trackId(), nullptr, &sink);
        // Rows are selected in the order 2, 1, 0 to show that sending follows selection order, not
        // row order.
        view.selectionModel()->select(view.model()->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.selectionModel()->select(view.model()->index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.selectionModel()->select(view.model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(contextMenuEntries(view).value(QStringLiteral("Send selected surveys by WITS...")));
        view.sendByWits();
        // The invalid 200 is skipped; 300 goes before 100, as selected.
        QCOMPARE(sink.sentMds, (QList<double> {300.0, 100.0}));

        sink.transport = false;
        // The default true makes a missing entry fail too, so the entry must exist and be
        // disabled.
        QVERIFY(!contextMenuEntries(view).value(QStringLiteral("Send selected surveys by WITS..."), true));
        view.sendByWits();
        // With transport off nothing more is sent.
        QCOMPARE(sink.sentMds.size(), 2);

        // A view built without a sink also offers the entry disabled.
        wpSurveyTableView withoutOutput(track->trackId());
        QVERIFY(!contextMenuEntries(withoutOutput).value(QStringLiteral("Send selected surveys by WITS..."), true));
    }

    void witsSendsTheSelectionAsItWasWhenAsked()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4), directional(300, 3, 4)});
        RecordingSink sink;
        // During the first send a station at MD 50 arrives and sorts in front, shifting every row
        // down by one.
        sink.whileSending = [track] { track->appendStations({directional(50, 1, 1)}); };
        wpSurveyTableView view(track->trackId(), nullptr, &sink);
        selectRows(view, {0, 2});
        view.sendByWits();
        // The second send is still 300, so the view took the selected stations before sending
        // rather than re-reading rows.
        QCOMPARE(sink.sentMds, (QList<double> {100.0, 300.0}));
        QCOMPARE(track->count(), 4);
    }

    void fileFaultsAreShown()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2)});
        wpSurveyTableView view(track->trackId());
        ModalAnswerer answerer;
        // The directory does not exist, so writing there fails.
        const QString unwritable = m_project.path(QStringLiteral("missing/x.ut"));
        // Answers are queued in order: the file dialog first, then Ok on the warning.
        answerer.chooseNextFile(unwritable);
        answerer.clickNext(QMessageBox::Ok);
        view.exportUt();
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(answerer.seen().last().startsWith(QStringLiteral("Export|The file \"")));
        QVERIFY2(answerer.seen().last().contains(QStringLiteral("missing/x.ut\" could not be written:\n")),
                 qPrintable(answerer.seen().last()));
        // A full disk gives its reason: it once gave none.
        answerer.chooseNextFile(QStringLiteral("/dev/full"));
        answerer.clickNext(QMessageBox::Ok);
        view.exportUt();
        QCOMPARE(answerer.pending(), 0);
        // The warning text carries the system's error message after a newline.
        QCOMPARE(answerer.seen().last(), QStringLiteral("Export|The file \"/dev/full\" could not be written:\n"
                                                        "No space left on device"));

        const QString unreadable = m_project.path(QStringLiteral("none.txt"));
        answerer.chooseNextFile(unreadable);
        answerer.clickNext(QMessageBox::Ok);
        view.importTextFile();
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(answerer.seen().last(), QStringLiteral("Import|The file \"%1\" could not be read:\n"
                                                        "No such file or directory").arg(unreadable));
        // A failed import leaves the track as it was.
        QCOMPARE(track->count(), 1);

        const QString written = m_project.path(QStringLiteral("ok.ut"));
        answerer.chooseNextFile(written);
        view.exportUt();
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(QFileInfo::exists(written));
        // Three failed attempts each gave a file dialog and a warning, and this one only a file
        // dialog: 3 × 2 + 1 = 7.
        QCOMPARE(answerer.seen().size(), 7); // no warning after a written file
    }

    void editAndNewThroughTheDialog()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4)});
        wpSurveyTableView view(track->trackId());
        // rowChanged's second argument is the row the edited station ends up in.
        QSignalSpy rows(&view, &wpSurveyTableView::rowChanged);
        ModalAnswerer answerer;
        // The dialog's MD field is a QLineEdit named "MD"; emitting editingFinished makes the
        // dialog take the text as if typed.
        answerer.answerNext([](QWidget* dialog) {
            auto* md = dialog->findChild<QLineEdit*>(QStringLiteral("MD"));
            md->setText(QStringLiteral("250"));
            emit md->editingFinished();
            static_cast<QDialog*>(dialog)->accept();
        });
        view.editRow(view.model()->index(0, 1));
        QCOMPARE(answerer.seen().value(0), QStringLiteral("Edit survey"));
        // Row 0 changed from 100 to 250 now sorts after 200.
        QCOMPARE(mdsOf(track), (QList<double> {200.0, 250.0}));
        // rowChanged reports the new row 1, not the edited row 0.
        QCOMPARE(rows.last().at(1).toInt(), 1);

        answerer.answerNext([](QWidget* dialog) {
            auto* md = dialog->findChild<QLineEdit*>(QStringLiteral("MD"));
            md->setText(QStringLiteral("150"));
            emit md->editingFinished();
            // Rejecting discards the change to 150.
            static_cast<QDialog*>(dialog)->reject();
        });
        view.editRow(view.model()->index(0, 1));
        QCOMPARE(mdsOf(track), (QList<double> {200.0, 250.0}));

        answerer.answerNext([](QWidget* dialog) {
            auto* md = dialog->findChild<QLineEdit*>(QStringLiteral("MD"));
            md->setText(QStringLiteral("50"));
            emit md->editingFinished();
            static_cast<QDialog*>(dialog)->accept();
        });
        // The new station at MD 50 becomes row 0, is made current and gets a valid time.
        view.newSurvey();
        QCOMPARE(answerer.seen().value(2), QStringLiteral("New survey"));
        QCOMPARE(mdsOf(track), (QList<double> {50.0, 200.0, 250.0}));
        QCOMPARE(view.currentIndex().row(), 0);
        QVERIFY(track->stations().at(0).time.isValid());
    }

    void toolBarHoldsTheEditActions()
    {
        wpSurveyTableView view(trackOf({})->trackId());
        QToolBar* bar = view.toolBar();
        // toolBar returns the same object on every call.
        QCOMPARE(bar, view.toolBar());
        QCOMPARE(bar->windowTitle(), QStringLiteral("Edit"));
        QCOMPARE(bar->objectName(), QStringLiteral("wpSurveyTableViewToolbar"));
        QCOMPARE(bar->iconSize(), QSize(16, 16));
        QList<QAction*> actions;
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator())
                actions.append(action);
        }
        // Separators aside, the bar holds exactly these actions in this order.
        QCOMPARE(actions, (QList<QAction*> {view.cutAction(), view.copyAction(), view.pasteAction(), view.insertAction(),
                                            view.deleteAction(), view.editAction(), view.exportAction()}));
        // On an empty track nothing is selected, so cut and edit start disabled.
        QVERIFY(!view.cutAction()->isEnabled());
        QVERIFY(!view.editAction()->isEnabled());
    }

    // Paste follows the clipboard, whether or not the context menu was ever
    // opened: enabled for surveys or text, and Ctrl+V pastes.
    void pasteFollowsTheClipboard()
    {
        wpSurveyTrack* track = trackOf({});
        // Cleared before the view exists, so paste starts disabled.
        QApplication::clipboard()->clear();
        wpSurveyTableView view(track->trackId());
        QVERIFY(!view.pasteAction()->isEnabled());
        view.show();
        // Opening the menu once shows that the paste state keeps following the clipboard
        // afterwards; the window must be active for the shortcut to reach it.
        contextMenuEntries(view);
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();

        QApplication::clipboard()->setText(QStringLiteral("1000 12 5\n1100 14 5"));
        // Setting text enables paste with no call on the view.
        QVERIFY(view.pasteAction()->isEnabled());
        ModalAnswerer answerer;
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        // Ctrl+V takes the same import path as paste(), answered with "Magnetic".
        QTest::keySequence(&view, QKeySequence::Paste);
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(mdsOf(track), (QList<double> {1000.0, 1100.0}));

        QApplication::clipboard()->clear();
        QVERIFY(!view.pasteAction()->isEnabled());
        // Empty bytes under the survey type still enable paste: the format's presence counts, not
        // its content.
        setClipboardBytes(QByteArray());
        QVERIFY(view.pasteAction()->isEnabled());
    }

    // After another project file was opened the view's track is gone: nothing happens.
    void actionsOnAVanishedTrackDoNothing()
    {
        wpSurveyTrack* track = trackOf({directional(100, 1, 2), directional(200, 3, 4)});
        const int trackId = track->trackId();
        wpSurveyTableView view(trackId);
        selectRows(view, {0});
        // Opening another project makes its database the open one, so the track id is no longer
        // found.
        TempProject other(QStringLiteral("other.db"));
        QVERIFY(other.isOpen());
        QVERIFY(!MwdSurveys::instance()->track(trackId));
        QApplication::clipboard()->setText(QStringLiteral("1 2 3"));
        // Nothing is queued, and the empty seen list after all the calls shows that no action
        // opened a dialog.
        ModalAnswerer answerer;
        view.paste();
        view.cutSelected();
        view.deleteSelected();
        view.changeFlags(0, SurveyFlag::Valid);
        view.relocateSelection();
        view.newSurvey();
        view.editRow(view.model()->index(0, 1));
        view.interpolate();
        view.exportUt();
        view.importTextFile();
        QCOMPARE(answerer.seen().size(), 0);
        // The model shows no rows while the track is missing.
        QCOMPARE(view.model()->rowCount(), 0);
        // Reopening this project's file restores its database; the view finds its track by id
        // again with both stations.
        QVERIFY(MwdDatabase::instance()->open(m_project.filePath()));
        QCOMPARE(view.track()->count(), 2);
    }

private:
    // One temporary project for the whole test object, opened when the object is constructed.
    TempProject m_project;
};

// Expands to the test's main function; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
VELMORA_TEST_MAIN(SurveyTableTest)
#include "tst_survey_table.moc"
