/*
 * Tests the WPR borehole correction and ResCalcBinding, which load the library at WPR/res_calc.dll
 * under a chosen application directory and call its exported functions. ResCalcStandIn logs each
 * call it receives as a pipe-separated line and lets the test set the answer it returns, so each
 * test compares that log against the calls it expects. The correction is the registry's single
 * res_wpr instance, so tests load fresh settings before computing. Once the library is loaded it
 * stays in the process, which is why the first WPR_Init line may appear in only one test.
 */
#include "base/NullValue.h"
#include "downhole/ResCalcBinding.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/ResCalcStandIn.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using testsupport::ResCalcStandIn;

namespace {

// Returns the correction of the single res_wpr instance, which keeps its settings from one test to
// the next.
tool::AbstractBoreholeCorrection& wprCorrection()
{
    return *tool::findToolByName(tool::toolRegistryInstance(), "res_wpr")->correction;
}

// The test binary's directory, which holds WPR/res_calc.dll and the no_errmsg/ variant.
QString testDir()
{
    return QCoreApplication::applicationDirPath();
}

// The stand-in's log line of one calculation as the correction should call it.
QString calcLine(int id, float value, float mud, float collar, float hole)
{
    // Nine significant digits reproduce any float exactly, so the expected text matches the log
    // character for character.
    const auto number = [](float v) { return QString::number(double(v), 'g', 9); };
    // The four fixed zeros sit between the raw value and the mud, collar and hole values.
    return QStringLiteral("WPR_ResCalc|%1|%2|0|0|0|0|%3|%4|%5|")
        .arg(id)
        .arg(number(value), number(mud), number(collar), number(hole));
}

} // namespace

// The WPR correction through the maker's library, here the stand-in placed as
// WPR/res_calc.dll beside this test (and one without WPR_ErrMsg in no_errmsg/).
class TestDownholeResCalc : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every warning must be one the test expects.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // Before anything loads the library into this process.
    void noLibraryGivesAbsentValues()
    {
        // The temporary directory has no WPR folder, so the load must fail with the warning built
        // below.
        QTemporaryDir empty;
        tool::ResCalcBinding binding;
        binding.applicationDir = empty.path();
        const QString file = QDir(empty.path()).absolutePath() + "/WPR/res_calc.dll";
        const QString warning = QStringLiteral("Unable to load '%1' library.").arg(file);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QVERIFY(!tool::loadResCalcLibrary(binding));
        // Tried again, with its warning, at every call.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // Each call tries the load again and warns again, then returns MwdNullValue instead of a
        // resistivity.
        QCOMPARE(tool::callResCalc(binding, 4102, 1.0, 0.828, 4.906, 6.125), MwdNullValue);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QCOMPARE(tool::callResCalc(binding, 4102, 1.0, 0.828, 4.906, 6.125), MwdNullValue);
        QVERIFY(!binding.library.isLoaded());
    }

    // Only the exact file is loaded, never a name the loader goes looking for.
    void onlyTheExactFileIsLoaded()
    {
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkpath("WPR"));
        // The copy carries an extra ".so" suffix, so a loader that appended platform suffixes
        // would find it; the load is expected to fail instead.
        QVERIFY(QFile::copy(testDir() + "/WPR/res_calc.dll", other.path() + "/WPR/res_calc.dll.so"));
        tool::ResCalcBinding binding;
        binding.applicationDir = other.path();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to load '.*/WPR/res_calc.dll' library."));
        QVERIFY(!tool::loadResCalcLibrary(binding));
    }

    void correctionCallsTheLibrary_data()
    {
        QTest::addColumn<QString>("bhc");
        QTest::addColumn<int>("pair"); // index into the correction's pairs
        QTest::addColumn<double>("raw");
        QTest::addColumn<QString>("call");
        // With an empty settings object the call carries the defaults: mud 0.828, collar 4.906,
        // hole 6.125, and pair 0 maps to id 4102.
        QTest::newRow("defaults, long 2 MHz phase") << "{}" << 0 << 1.5 << calcLine(4102, 1.5F, 0.828F, 4.906F, 6.125F);
        // Numeric members replace the defaults, and pair 7 carries id 4105.
        QTest::newRow("settings of the well")
            << R"({"mud":1.0,"collarSize":8,"holeSize":8.5})" << 7 << 0.25 << calcLine(4105, 0.25F, 1, 8, 8.5F);
        // A string mud and a null hole size are ignored, so both keep their defaults.
        QTest::newRow("members of other types keep defaults")
            << R"({"mud":"1","holeSize":null})" << 2 << -3.0 << calcLine(4106, -3, 0.828F, 4.906F, 6.125F);
    }
    void correctionCallsTheLibrary()
    {
        QFETCH(QString, bhc);
        QFETCH(int, pair);
        QFETCH(double, raw);
        ResCalcStandIn standIn;
        QVERIFY(standIn.isLoaded());
        standIn.reset();
        tool::AbstractBoreholeCorrection& calc = wprCorrection();
        // Settings are loaded for each row, so values from an earlier row or test do not carry
        // over.
        calc.load(QJsonDocument::fromJson(bhc.toUtf8()).object());
        const int id = calc.pairs().at(size_t(pair)).id;
        // The expected result is the raw value rounded to float and doubled; the raw value also
        // goes to the library as a float, as calcLine's arguments show.
        QCOMPARE(calc.compute(raw, id), double(float(raw) * 2));
        QStringList calls = standIn.calls();
        // The first computation in the process also initialises the library, so that line is
        // dropped to keep the expectations the same in every run order.
        if (!calls.isEmpty() && calls.first().startsWith("WPR_Init|"))
            calls.removeFirst(); // the first use in this process
        QTEST(calls.join('\n'), "call");
    }

    void libraryPreparedOnce()
    {
        ResCalcStandIn standIn;
        standIn.reset();
        tool::ResCalcBinding binding;
        binding.applicationDir = testDir();
        QVERIFY(tool::loadResCalcLibrary(binding));
        // A second load on the same binding succeeds without calling WPR_Init again; the log below
        // shows a single init.
        QVERIFY(tool::loadResCalcLibrary(binding));
        tool::callResCalc(binding, 4100, 1, 1, 1, 1);
        const QString folder = QDir(testDir()).absolutePath() + "/WPR/";
        // WPR_Init receives the absolute lib/ and hardware/ folders under WPR/, each ending in a
        // slash.
        QCOMPARE(standIn.calls(), (QStringList{"WPR_Init|" + folder + "lib/|" + folder + "hardware/",
                                               calcLine(4100, 1, 1, 1, 1)}));
    }

    void libraryAnswers_data()
    {
        // Each row sets the library's answer and error message, then gives the expected result and
        // warning, where an empty warning means none.
        QTest::addColumn<float>("answer");
        QTest::addColumn<QByteArray>("message"); // null: WPR_ErrMsg gives null
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("warning");
        // Answers of −999.5, −999 and −999.99 are failures that produce a warning quoting the
        // message, while −998.9 and −1000 just outside them pass through as values.
        QTest::newRow("-999.5 is a failure") << -999.5F << QByteArray("value out of range") << MwdNullValue
                                             << "WPR_ResCalc failed: \"value out of range\"";
        QTest::newRow("-999 is a failure") << -999.0F << QByteArray("") << MwdNullValue << "WPR_ResCalc failed: \"\"";
        QTest::newRow("no message") << -999.99F << QByteArray() << MwdNullValue << "WPR_ResCalc failed: \"\"";
        QTest::newRow("-998.9 is a value") << -998.9F << QByteArray("x") << double(-998.9F) << "";
        QTest::newRow("-1000 is a value") << -1000.0F << QByteArray("x") << -1000.0 << "";
        // An infinite answer gives MwdNullValue but no warning and no message request.
        QTest::newRow("infinity is no value") << std::numeric_limits<float>::infinity() << QByteArray("x")
                                              << MwdNullValue << "";
    }
    void libraryAnswers()
    {
        QFETCH(float, answer);
        QFETCH(QByteArray, message);
        QFETCH(QString, warning);
        ResCalcStandIn standIn;
        standIn.reset();
        standIn.answer(answer, message.isNull() ? nullptr : message.constData());
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        tool::AbstractBoreholeCorrection& calc = wprCorrection();
        // A null settings value restores the defaults before the computation.
        calc.load(QJsonValue());
        QTEST(calc.compute(10, 4102), "result");
        // The library is asked for its message only after a failure, about that very result.
        const QStringList calls = standIn.calls();
        QCOMPARE(calls.last().startsWith("WPR_ErrMsg|"), !warning.isEmpty());
        if (!warning.isEmpty())
            QCOMPARE(calls.last(), "WPR_ErrMsg|" + QString::number(double(answer), 'g', 9));
        standIn.reset();
    }

    // A float cannot carry these: the library is not called.
    void valuesBeyondFloatsAreAbsent()
    {
        ResCalcStandIn standIn;
        standIn.reset();
        tool::AbstractBoreholeCorrection& calc = wprCorrection();
        // A hole size of 1e300 cannot be passed as a float, so the computation gives MwdNullValue.
        calc.load(QJsonDocument::fromJson(R"({"holeSize":1e300})").object());
        QCOMPARE(calc.compute(1, 4102), MwdNullValue);
        calc.load(QJsonValue());
        // Raw values outside the float range, NaN and infinity give MwdNullValue, and the empty
        // log below shows that no call was made.
        for (const double raw : {1e300, -1e300, qQNaN(), qInf()})
            QCOMPARE(calc.compute(raw, 4102), MwdNullValue);
        QCOMPARE(standIn.calls(), QStringList());
    }

    void libraryWithoutMessages()
    {
        const QString dir = testDir() + "/no_errmsg";
        // This library has no WPR_ErrMsg export.
        ResCalcStandIn standIn(dir);
        QVERIFY(standIn.isLoaded());
        standIn.reset();
        tool::ResCalcBinding binding;
        binding.applicationDir = dir;
        // The missing export is reported with the absolute path of the library file.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot resolve 'WPR_ErrMsg' in '%1'.")
                                                          .arg(QDir(dir).absolutePath() + "/WPR/res_calc.dll")));
        QVERIFY(tool::loadResCalcLibrary(binding));
        // The second load raises no further warning; init fails the test on any warning it does
        // not expect.
        QVERIFY(tool::loadResCalcLibrary(binding)); // once per load
        // The other two functions still resolve, so the binding stays usable.
        QVERIFY(binding.init && binding.resCalc && !binding.errMsg);
        standIn.answer(-999.5F, "never asked");
        // A failing answer still gives MwdNullValue, but with no message request and no warning.
        QCOMPARE(tool::callResCalc(binding, 4102, 1, 1, 1, 1), MwdNullValue); // and no warning
        // Only WPR_Init and WPR_ResCalc were logged.
        QCOMPARE(standIn.calls().size(), 2);
    }
};

// Builds a main() that runs this test class without a GUI application.
VELMORA_TEST_GUILESS_MAIN(TestDownholeResCalc)
#include "tst_downhole_res_calc.moc"
