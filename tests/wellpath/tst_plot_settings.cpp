/*
 * Unit tests for wpPlotSettings, which reads and writes plot settings as JSON with "path" and
 * "target" arrays and "view_h"/"view_v" corner rectangles. One full document is parsed and checked
 * field by field, then written back and compared with its source. Missing, mistyped, out-of-range
 * and non-finite values are checked against their defaults. The track and target lookups create
 * entries on demand, and the tests drive them to check the palette colour handed to each new
 * track, visibility toggling and pruning. Two helpers turn raw JSON text into an object and test
 * whether a settings value holds nothing at all.
 */
#include "tests/support/TestMain.h"
#include "wellpath/gui/wpPlotSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Every key of two tracks, one target and both views. The first track's values all differ from the
// defaults checked in missingKeysTakeDefaults, so a key read under the wrong name or not read at
// all shows up as a mismatch.
const QByteArray fullSettings = R"({"path":[
  {"id":4,"visible":false,"marker":3.5,"name":"Plan","pen":{"color":"#102030","width":1.5,"style":2},"labels":true,
   "label_h":{"x1":12.25,"y1":-7.5,"x2":0.7853981633974483,"y2":40},"label_v":{"x1":1,"y1":2,"x2":3,"y2":4}},
  {"id":9,"visible":true,"marker":2,"name":"Operator","pen":{"color":"#cc2529","width":2,"style":1},"labels":false,
   "label_h":{"x1":0,"y1":0,"x2":0,"y2":0},"label_v":{"x1":0,"y1":0,"x2":0,"y2":0}}],
 "target":[{"id":2,"label_h":{"x1":0.1,"y1":0.2,"x2":-2.5,"y2":18},"label_v":{"x1":0,"y1":0,"x2":0,"y2":0}}],
 "view_h":{"x1":-123.456,"y1":-0.1,"x2":789.1,"y2":0.30000000000000004},
 "view_v":{"x1":-10,"y1":0,"x2":1000.5,"y2":2500.25}})";

// (Outside the test class: moc misreads a '#' inside a raw string in a class.)
const QByteArray goodPen = R"({"pen":{"color":"#00ff00","width":0,"style":5},"marker":9})";

// QJsonDocument::object() returns an empty object when the text fails to parse or is not a JSON
// object, so bad input gives an empty object here rather than an error.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// True only when there are no tracks and no targets and both views equal a default-constructed
// RectCorners, meaning nothing at all was taken from the text.
bool isEmpty(const wpPlotSettings& settings)
{
    return settings.tracks.empty() && settings.targets.empty() && settings.viewH == RectCorners()
           && settings.viewV == RectCorners();
}

} // namespace

class PlotSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // viewV.toRect() must build the QRectF from the two stored corners, (x1, y1) = (-10, 0) and
    // (x2, y2) = (1000.5, 2500.25), rather than treating them as an origin and a size.
    void readsEveryKey()
    {
        const wpPlotSettings settings = wpPlotSettings::fromStoredText(fullSettings);
        QCOMPARE(settings.tracks.size(), size_t(2));
        const wpPlotSettings::Track& plan = settings.tracks[0];
        QCOMPARE(plan.id, 4);
        QCOMPARE(plan.visible, false);
        QCOMPARE(plan.marker, 3.5);
        QCOMPARE(plan.name, QStringLiteral("Plan"));
        QCOMPARE(plan.pen.color, QColor(0x102030));
        QCOMPARE(plan.pen.width, 1.5);
        QCOMPARE(plan.pen.style, 2);
        QCOMPARE(plan.labels, true);
        QCOMPARE(plan.labelH, (RectCorners {12.25, -7.5, 0.7853981633974483, 40}));
        QCOMPARE(settings.targets.size(), size_t(1));
        QCOMPARE(settings.targets[0].id, 2);
        QCOMPARE(settings.targets[0].labelH, (RectCorners {0.1, 0.2, -2.5, 18}));
        QCOMPARE(settings.viewV.toRect(), QRectF(QPointF(-10, 0), QPointF(1000.5, 2500.25)));
    }

    // The comparison is between whole JSON objects, so a key written under another name, an extra
    // key or a corner that changes in conversion fails the test.
    void roundTripsExactly()
    {
        // Corners that a rectangle of origin and size would not give back bit for bit.
        const QJsonObject stored = object(fullSettings);
        QCOMPARE(wpPlotSettings::fromJson(stored).toJson(), stored);
        wpPlotSettings settings = wpPlotSettings::fromJson(stored);
        // track(11) and target(5) add entries filled with defaults, and the second comparison
        // shows that these created entries also survive a read and a write.
        settings.track(11);
        settings.target(5);
        const QJsonObject written = settings.toJson();
        QCOMPARE(wpPlotSettings::fromJson(written).toJson(), written);
    }

    // Each empty object in the arrays still yields one entry, so at(0) finds it, and every field
    // of that entry falls back to its default; the absent views stay default too.
    void missingKeysTakeDefaults()
    {
        const wpPlotSettings settings = wpPlotSettings::fromStoredText(R"({"path":[{}],"target":[{}]})");
        const wpPlotSettings::Track& track = settings.tracks.at(0);
        QCOMPARE(track.id, -1);
        QCOMPARE(track.visible, true);
        QCOMPARE(track.marker, 2.0);
        QVERIFY(track.name.isEmpty());
        QCOMPARE(track.pen.color, QColor(Qt::black));
        QCOMPARE(track.pen.width, 2.0);
        QCOMPARE(track.pen.style, int(Qt::SolidLine));
        QCOMPARE(track.labels, false);
        QCOMPARE(track.labelH, RectCorners());
        QCOMPARE(settings.targets.at(0).id, -1);
        QCOMPARE(settings.viewH, RectCorners());
    }

    // Each row is text that is not a settings object, and each must read as completely empty
    // settings, never as partial ones.
    void brokenStoredTextReadsAsNoSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("broken JSON") << QByteArray(R"({"path":[{"id":1)");
        QTest::newRow("a number") << QByteArray("42");
        QTest::newRow("a string") << QByteArray(R"("path")");
        QTest::newRow("an array") << QByteArray(R"([{"id":1}])");
        // "path" as an object, "target" as a number and "view_h" as an array: each key has the
        // wrong JSON type and must be ignored as a whole.
        QTest::newRow("keys of other types") << QByteArray(R"({"path":{"id":1},"target":7,"view_h":[1,2]})");
    }
    void brokenStoredTextReadsAsNoSettings()
    {
        QFETCH(QByteArray, text);
        QVERIFY(isEmpty(wpPlotSettings::fromStoredText(text)));
    }

    // Each row gives one track's JSON and the colour, width, style and marker expected after
    // reading it. A rejected value falls back to black, 2.0, 1 or 2.0.
    void brokenValuesTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("marker");
        QTest::newRow("unknown colour name") << QByteArray(R"({"pen":{"color":"blurple"}})") << QColor(Qt::black)
                                             << 2.0 << 1 << 2.0;
        QTest::newRow("unknown pen style") << QByteArray(R"({"pen":{"style":12}})") << QColor(Qt::black) << 2.0 << 1
                                           << 2.0;
        // -3 as pen width and -1 as marker are both rejected and become 2.0.
        QTest::newRow("negative widths") << QByteArray(R"({"pen":{"width":-3},"marker":-1})") << QColor(Qt::black)
                                         << 2.0 << 1 << 2.0;
        // 1e300 as width and 5e10 as marker are rejected as well, so the accepted range has an
        // upper bound as well as a lower one.
        QTest::newRow("huge widths") << QByteArray(R"({"pen":{"width":1e300},"marker":5e10})") << QColor(Qt::black)
                                     << 2.0 << 1 << 2.0;
        // These values are all kept as given, so a width of 0, style 5 and marker 9 lie inside the
        // accepted ranges.
        QTest::newRow("good values stay") << goodPen
                                          << QColor(Qt::green) << 0.0 << 5 << 9.0;
    }
    void brokenValuesTakeDefaults()
    {
        QFETCH(QByteArray, track);
        QFETCH(QColor, color);
        QFETCH(double, width);
        QFETCH(int, style);
        QFETCH(double, marker);
        // Track::fromJson reads a single track object, without any surrounding settings object.
        const wpPlotSettings::Track read = wpPlotSettings::Track::fromJson(object(track));
        QCOMPARE(read.pen.color, color);
        QCOMPARE(read.pen.width, width);
        QCOMPARE(read.pen.style, style);
        QCOMPARE(read.marker, marker);
    }

    // Only a finite JSON number is taken as a corner. The string "2", infinity and NaN each leave
    // their corner at 0, and a value that is not an object gives an all-default rectangle.
    void rectanglesReadOnlyFiniteNumbers()
    {
        const QJsonObject rect {{"x1", 1}, {"y1", "2"}, {"x2", qInf()}, {"y2", qQNaN()}};
        QCOMPARE(rectFromJson(rect), (RectCorners {1, 0, 0, 0}));
        QCOMPARE(rectFromJson(QJsonValue(5)), RectCorners());
    }

    // track(id) appends a track when the id is missing and gives it the first palette colour that
    // no existing track uses, with pen width 2, marker 2 and labels off.
    void newTracksTakeTheNextFreeColour()
    {
        wpPlotSettings settings;
        const QList<QColor> palette {QColor(0x3E9651), QColor(0x396AB1), QColor(0xDA7C30), QColor(0xCC2529),
                                     QColor(0x535154), QColor(0x6B4C9A), QColor(0x922428), QColor(0x948B3D)};
        for (int id = 0; id < 8; ++id) {
            const wpPlotSettings::Track& track = settings.track(100 + id);
            QCOMPARE(track.pen.color, palette[id]);
            QCOMPARE(track.pen.width, 2.0);
            QCOMPARE(track.marker, 2.0);
            QCOMPARE(track.labels, false);
        }
        // Track 200 is the ninth track, so every palette colour is already in use and the new
        // track gets black.
        QCOMPARE(settings.track(200).pen.color, QColor(Qt::black)); // all eight taken
        // An id that is already present returns the existing entry and adds nothing, so the count
        // stays at nine (eight palette tracks plus track 200).
        QCOMPARE(settings.track(103).pen.color, palette[3]);        // an existing entry is returned
        QCOMPARE(settings.tracks.size(), size_t(9));

        // A colour freed (or never taken) is the next one handed out.
        settings.tracks[1].pen.color = Qt::yellow;
        // tracks[1] held palette[1]. Once it is yellow, that colour is unused again and is handed
        // out ahead of the later palette colours.
        QCOMPARE(settings.track(300).pen.color, palette[1]);
    }

    // target(), toggleVisible() and keepTracks() are run on the full settings.
    void entriesAreFoundDroppedAndToggled()
    {
        wpPlotSettings settings = wpPlotSettings::fromStoredText(fullSettings);
        QCOMPARE(settings.target(2).labelH.y2, 18.0);
        // An unknown target id is appended at the end, raising the count from 1 to 2.
        settings.target(8);
        QCOMPARE(settings.targets.size(), size_t(2));
        QCOMPARE(settings.targets.back().id, 8);

        // Track 4 is stored with visible false, so one toggle makes it visible.
        settings.toggleVisible(4);
        QCOMPARE(settings.track(4).visible, true);
        settings.toggleVisible(77); // no entry: nothing happens
        QCOMPARE(settings.tracks.size(), size_t(2));

        // Track 5 is added, giving the stored order 4, 9, 5. keepTracks({5, 4}) drops 9 and keeps
        // the stored order 4, 5, not the order of the list passed in.
        settings.track(5);
        settings.keepTracks({5, 4});
        QCOMPARE(settings.tracks.size(), size_t(2));
        QCOMPARE(settings.tracks[0].id, 4);
        QCOMPARE(settings.tracks[1].id, 5);
    }
};

VELMORA_TEST_MAIN(PlotSettingsTest)
#include "tst_plot_settings.moc"
