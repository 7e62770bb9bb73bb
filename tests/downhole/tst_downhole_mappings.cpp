/*
 * Checks how borehole corrections reach table rows. buildDerivedMappings finds the GR_CPS and
 * GR_API columns of a track header and loads the registry's shared gama_uvk correction with the
 * BHC settings. applyDerivedMappings then runs each link of the result over one MwdRecord.
 * Settings arrive as literal JSON, through DerivedMappingCache, or as the project's stored BHC
 * text, and storeBhcSettings, storedBhcSettings and the current bit run's DAO are covered too.
 * Because every build reloads the one shared correction, the order of builds inside a test decides
 * what earlier mappings compute.
 */
#include "downhole/CurrentDao.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/BhcSettings.h"
#include "downhole/well/DerivedMappings.h"
#include "downhole/well/ToolSetup.h"
#include "project/MwdBitruns.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"
#include "project/ProjectSettings.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <limits>

using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Builds a Logging header from the given names; setColumns puts Date, MD and TVD first, so the
// first given name lands at index 3 and the second at 4.
MwdTrackHeader loggingHeader(const QStringList& names)
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    QList<MwdParam> columns;
    for (const QString& name : names) {
        MwdParam column;
        column.name = name; // as written, not as the catalogue names it
        columns << column;
    }
    header.setColumns(columns); // Date, MD, TVD come first
    return header;
}

// Text that is no JSON object gives an empty object, since QJsonDocument::object() returns one for
// any other document.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Writes the counts into GR_CPS of a fresh row, runs a fresh build over it and reads GR_API back;
// the header must hold both columns for the indexes to be valid.
double gammaApiOf(double counts, const MwdTrackHeader& header, const QJsonValue& bhc)
{
    MwdRecord row;
    row.values[size_t(header.indexOf(QLatin1String("GR_CPS")))] = counts;
    applyDerivedMappings(buildDerivedMappings(header, bhc), row);
    return row.values[size_t(header.indexOf(QLatin1String("GR_API")))];
}

// Doubles id 1, adds one for id 2, and counts its calls.
class CountingCorrection final : public tool::AbstractBoreholeCorrection {
public:
    // No pairs are needed: linksRunInOrder builds its mapping by hand and uses only compute.
    std::vector<tool::CorrectionPair> pairs() const override { return {}; }
    double compute(double value, int id) const override
    {
        ++calls;
        return id == 1 ? value * 2 : value + 1;
    }
    // Mutable so that the const compute can count its own calls.
    mutable int calls = 0;
};

} // namespace

// Borehole corrections applied to table rows, and the current bit run's DAO.
class TestDownholeMappings : public QObject {
    Q_OBJECT
private slots:
    // Clears the DAO reader after every test function so that one installed during a test does not
    // reach the next.
    void cleanup() { tool::setCurrentDaoReader(nullptr); }

    void gammaMapsCountsToApi_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<double>("api");
        QTest::newRow("both columns") << QStringList{"GR_CPS", "GR_API"} << 100.0;
        // Names match in any case and at any position: here GR_API sits at index 3 and GR_CPS at
        // 5, so the link runs from 5 to 3.
        QTest::newRow("any case, any order") << QStringList{"gr_api", "X", "Gr_Cps"} << 100.0;
        // MwdNullValue as the expectation also makes the test body feed a null count.
        QTest::newRow("absent counts stay absent") << QStringList{"GR_CPS", "GR_API"} << MwdNullValue;
    }
    void gammaMapsCountsToApi()
    {
        QFETCH(QStringList, columns);
        QFETCH(double, api);
        const MwdTrackHeader header = loggingHeader(columns);
        // For a real expectation, 110 counts divided by the default scale 1.1 give the expected
        // 100.
        const double counts = api == MwdNullValue ? MwdNullValue : 110.0;
        // No member "gama_uvk": the defaults, scale 1.1.
        QCOMPARE(gammaApiOf(counts, header, json(R"({"other":{"scale":5}})")), api);
    }

    void mappingsNeedBothColumns()
    {
        // The {} argument is a null QJsonValue, meaning no settings at all.
        const std::vector<DerivedMapping> mappings = buildDerivedMappings(loggingHeader({"GR_CPS", "GR_API"}), {});
        QCOMPARE(mappings.size(), size_t(1));
        QCOMPARE(mappings[0].links.size(), size_t(1));
        // Input 3 and output 4 follow from the three leading columns that setColumns adds.
        QCOMPARE(mappings[0].links[0].input, 3);
        QCOMPARE(mappings[0].links[0].output, 4);
        // The mapping points at the registry's own correction object, which is why every build
        // shares its parameters.
        QCOMPARE(mappings[0].correction, tool::findToolByName(tool::toolRegistryInstance(), "gama_uvk")->correction.get());

        // Either column alone yields no mapping at all, not a mapping with no links.
        QVERIFY(buildDerivedMappings(loggingHeader({"GR_CPS"}), {}).empty());
        QVERIFY(buildDerivedMappings(loggingHeader({"GR_API", "ROP"}), {}).empty());
    }

    // A table the correction cannot use does not load the shared correction.
    void noMappingLeavesParametersAlone()
    {
        const MwdTrackHeader gamma = loggingHeader({"GR_CPS", "GR_API"});
        // Both columns are present, so this build loads scale 2 into the shared correction.
        buildDerivedMappings(gamma, json(R"({"gama_uvk":{"scale":2}})"));
        // No GR_API here, so no mapping is made and scale 5 is never loaded.
        buildDerivedMappings(loggingHeader({"GR_CPS"}), json(R"({"gama_uvk":{"scale":5}})"));
        const tool::AbstractBoreholeCorrection& shared =
            *tool::findToolByName(tool::toolRegistryInstance(), "gama_uvk")->correction;
        // 110 / 2 = 55 shows that the scale 2 from the first build is still in force.
        QCOMPARE(shared.compute(110, 0), 55.0);
    }

    // Rows corrected through the cache are corrected as through a fresh build, while
    // a table's columns change under the same id and its settings change.
    void cachedBuildsFollowTheColumnsOfTheTable()
    {
        DerivedMappingCache cache;
        // The layouts move the columns, drop GR_API and finally restore the first layout, all
        // while trackId stays 7. The cache must therefore follow column changes, not only the id.
        const QStringList layouts[] = {{"GR_CPS", "GR_API"}, {"X", "gr_api", "GR_CPS"}, {"GR_CPS"}, {"GR_CPS", "GR_API"}};
        int step = 0;
        for (const QStringList& columns : layouts) {
            for (const char* bhc : {R"({"gama_uvk":{"scale":2}})", R"({"gama_uvk":{"scale":10}})"}) {
                MwdTrackHeader header = loggingHeader(columns);
                header.trackId = 7;
                MwdRecord cached;
                // Every cell of each row gets its own value (110, 111, ...), so a link that reads
                // a wrong column changes the result.
                cached.values.fill(110.0 + step++);
                MwdRecord fresh = cached;
                applyDerivedMappings(cache.build(header, json(bhc)), cached);
                applyDerivedMappings(buildDerivedMappings(header, json(bhc)), fresh);
                QCOMPARE(cached.values, fresh.values);
            }
        }
    }

    // Corrections are shared: the last build decides for every later user.
    void lastBuildLoadsTheParameters()
    {
        const MwdTrackHeader gamma = loggingHeader({"GR_CPS", "GR_API"});
        const std::vector<DerivedMapping> first = buildDerivedMappings(gamma, json(R"({"gama_uvk":{"scale":2}})"));
        // This second build reloads the shared correction with scale 10.
        const std::vector<DerivedMapping> second = buildDerivedMappings(gamma, json(R"({"gama_uvk":{"scale":10}})"));
        MwdRecord row;
        row.values[3] = 110;
        applyDerivedMappings(first, row);
        // Applied through the first mappings, 110 / 10 = 11, not the 55 that the first build's
        // scale 2 would give.
        QCOMPARE(row.values[4], 11.0);
    }

    void badBhcGivesDefaults_data()
    {
        QTest::addColumn<QJsonValue>("bhc");
        QTest::newRow("null") << QJsonValue();
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("string") << QJsonValue(QStringLiteral("gama_uvk"));
        // Every bad shape falls back to the defaults, so 110 counts still give 100, as with scale
        // 1.1.
        QTest::newRow("member is a number") << json(R"({"gama_uvk":3})");
        QTest::newRow("members of wrong types") << json(R"({"gama_uvk":{"scale":"2","mud_add":[5]}})");
    }
    void badBhcGivesDefaults()
    {
        QFETCH(QJsonValue, bhc);
        QCOMPARE(gammaApiOf(110, loggingHeader({"GR_CPS", "GR_API"}), bhc), 100.0);
    }

    void linksRunInOrder()
    {
        CountingCorrection correction;
        // One mapping with two links through the counting correction: 3 to 4 with id 1, then 4 to
        // 5 with id 2.
        const std::vector<DerivedMapping> mappings{{{{3, 4, 1}, {4, 5, 2}}, &correction}};
        MwdRecord row;
        row.values[3] = 10;
        applyDerivedMappings(mappings, row);
        // 10 doubled by id 1.
        QCOMPARE(row.values[4], 20.0);
        QCOMPARE(row.values[5], 21.0); // read the output of the first link
        QCOMPARE(correction.calls, 2);

        // The null travels through link one's output into link two, so both outputs end up null.
        row.values[3] = MwdNullValue;
        applyDerivedMappings(mappings, row);
        QCOMPARE(row.values[4], MwdNullValue);
        QCOMPARE(row.values[5], MwdNullValue);
        QCOMPARE(correction.calls, 2); // absent values are copied, not computed

        // NaN is not the null marker: both links call compute, the count rises from 2 to 4, and
        // the NaN passes through.
        row.values[3] = std::numeric_limits<double>::quiet_NaN();
        applyDerivedMappings(mappings, row);
        QVERIFY(std::isnan(row.values[5]));
        QCOMPARE(correction.calls, 4);
    }

    void columnsBeyondTheRowAreNotLinked()
    {
        QStringList columns;
        // MaxValues names fill every slot a row holds, so GR_CPS and GR_API land at MaxValues and
        // MaxValues + 1.
        for (int i = 0; i < MwdRecord::MaxValues; ++i)
            columns << QStringLiteral("C%1").arg(i);
        columns << "GR_CPS" << "GR_API";
        // Columns are appended directly, not through setColumns, so no Date, MD and TVD come first
        // and the indexes stay as counted.
        MwdTrackHeader header;
        for (const QString& name : columns) {
            MwdParam column;
            column.name = name;
            header.columns << column; // more than a row holds, as a damaged file could give
        }
        QVERIFY(buildDerivedMappings(header, {}).empty());
    }

    void daoOfCurrentBitRun()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        // A fresh project has no bit run, and its DAO reads as 0.
        QCOMPARE(currentBitRunDao(), 0.0);
        QCOMPARE(sqlValue("SELECT COUNT(*) FROM br").toInt(), 0); // reading made no run
        QVERIFY(MwdBitruns::instance()->setDao(10));
        QCOMPARE(currentBitRunDao(), 10.0);
    }

    // The tools read the DAO once the main window has set them up; a well without bit runs keeps none.
    void toolFaceUsesTheWellsDao()
    {
        TempProject project;
        setUpDownholeTools();
        tool::AbstractTool* rss = tool::findToolByName(tool::toolRegistryInstance(), "rss_uvk195");
        std::vector<VarValue> values{{"GV1", 0, "0"}};
        rss->decode(values);
        // With no bit run the DAO is 0, the decoded value stays 0, and reading it creates no bit
        // run row.
        QCOMPARE(values.back().value, 0.0);
        QCOMPARE(sqlValue("SELECT COUNT(*) FROM br").toInt(), 0);

        QVERIFY(MwdBitruns::instance()->setDao(10));
        // decode leaves its result at the back, so shrinking to the one input undoes the first
        // decode before the second.
        values.resize(1);
        rss->decode(values);
        // The same input 0 now decodes to 350, with the DAO at 10.
        QCOMPARE(values.back().value, 350.0);
    }

    // The stored settings, read afresh for the row as the session does, reach the correction.
    void storedSettingsCorrectAGammaRow()
    {
        TempProject project;
        QVERIFY(setProjectSettingValue("BHC", QByteArray(R"({"gama_uvk":{"scale":2,"mud_add":5}})")));
        int column = -1;
        // Finds the project table that holds GR_CPS, together with that column's index in its
        // rows.
        MwdTable* table = MwdTables::instance()->findTableByColumn(QLatin1String("GR_CPS"), &column);
        QVERIFY(table);
        MwdRecord row;
        row.values[size_t(column)] = 110;
        // storedBhcSettings reads the setting at call time, so the text just written is what the
        // build gets.
        applyDerivedMappings(buildDerivedMappings(table->header(), storedBhcSettings()), row);
        table->appendRecord(row);
        const int api = table->header().indexOf(QLatin1String("GR_API"));
        // Scale 2 turns 110 into 55, as in noMappingLeavesParametersAlone; the expected 60 is 5
        // more, from mud_add.
        QCOMPARE(table->record(table->rowCount() - 1).values[size_t(api)], 60.0);
    }

    // What the well's stored text gives back: an object or an array, else null.
    void bhcSettingsAsStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("settings"); // compact JSON, empty for null
        // No stored value, and any stored text that is no object or array or no JSON at all, reads
        // back as null.
        QTest::newRow("none") << QVariant() << QByteArray();
        QTest::newRow("object") << QVariant(QByteArray(R"({"gama_uvk":{"scale":2}})"))
                                << QByteArray(R"({"gama_uvk":{"scale":2}})");
        QTest::newRow("array") << QVariant(QByteArray("[1,2]")) << QByteArray("[1,2]");
        QTest::newRow("number") << QVariant(QByteArray("3")) << QByteArray();
        QTest::newRow("string") << QVariant(QByteArray(R"("x")")) << QByteArray();
        QTest::newRow("broken") << QVariant(QByteArray(R"({"gama_uvk":)")) << QByteArray();
    }
    void bhcSettingsAsStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, settings);
        TempProject project;
        // The "none" row writes nothing, so the BHC key stays absent.
        if (stored.isValid())
            QVERIFY(setProjectSettingValue("BHC", stored));
        const QJsonValue value = storedBhcSettings();
        if (settings.isEmpty()) {
            QVERIFY(value.isNull());
            return;
        }
        // Wrapping the value in a document gives compact text to compare byte for byte with the
        // stored setting.
        const QJsonDocument document = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
        QCOMPARE(document.toJson(QJsonDocument::Compact), settings);
    }

    void onlyObjectsAndArraysAreStored()
    {
        TempProject project;
        // A valid object is stored as compact JSON text.
        QVERIFY(storeBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 1.5}}}}));
        const QByteArray object = projectSettingValue("BHC").toByteArray();
        QCOMPARE(object, QByteArray(R"({"gama_uvk":{"scale":1.5}})"));
        // Each rejected value returns false and leaves the earlier object in place.
        for (const QJsonValue& other : {QJsonValue(3), QJsonValue(QStringLiteral("x")), QJsonValue()}) {
            QVERIFY(!storeBhcSettings(other));
            QCOMPARE(projectSettingValue("BHC").toByteArray(), object);
        }
        // Arrays are accepted as well and read back equal.
        QVERIFY(storeBhcSettings(QJsonArray{1, 2}));
        QCOMPARE(storedBhcSettings(), QJsonValue(QJsonArray{1, 2}));
    }
};

VELMORA_TEST_MAIN(TestDownholeMappings)
#include "tst_downhole_mappings.moc"
