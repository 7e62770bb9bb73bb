/*
 * Checks the pressure settings model against hand-computed numbers: how PressureSettings builds
 * its default pumps and pulse ranges and transducer, and how it turns thresholds into transducer
 * currents. Also covers how settings and ranges survive a JSON round trip, and how PressureRange,
 * PressureTransducer and PressureValue parse, refuse and format units. Each range takes its own
 * copy of the transducer, converted into the range's unit. Its threshold current follows from that
 * copy, so unit changes and calibration changes must leave the current consistent.
 */
#include "decoder/PressureSettings.h"
#include "tests/support/TestMain.h"

#include <QActionGroup>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Kilopascals per standard atmosphere, used to recompute expected currents independently of the
// code under test.
constexpr double atmKPa = 101.325;
// Kilopascals per psi.
constexpr double psiKPa = 6.89476;

// Absolute tolerance; the default 1e-9 checks exact formulas, looser tolerances check against
// rounded literals.
bool near(double a, double b, double tolerance = 1e-9)
{
    return qAbs(a - b) <= tolerance;
}

// Values differ from both ranges' defaults (visible false, autoscale true), so a successful read
// is visible in the getters.
QJsonObject rangeJson(const QString& unit)
{
    return {{"min", 1.0}, {"max", 5.0}, {"thr", 2.0}, {"unit", unit}, {"visible", false}, {"autoscale", true}};
}

} // namespace

// Needed so QTest::addColumn and QFETCH accept PressureValue::Unit in toStringFlags_data.
Q_DECLARE_METATYPE(PressureValue::Unit)

class PressureSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void emptyJsonGivesDefaultsAndTwoChanges()
    {
        PressureSettings settings;
        QStringList order;
        connect(settings.pumps(), &PressureRange::changed, this, [&] { order << "pumps"; });
        connect(settings.pulse(), &PressureRange::changed, this, [&] { order << "pulse"; });

        // An empty object fails the read, yet defaults are still applied and each range emits
        // changed once, pulse before pumps.
        QVERIFY(!settings.fromJson({}));
        QCOMPARE(order, (QStringList{"pulse", "pumps"}));

        const PressureRange& pumps = *settings.pumps();
        QCOMPARE(pumps.minimum(), 30.0);
        QCOMPARE(pumps.maximum(), 100.0);
        QCOMPARE(pumps.threshold(), 10.0);
        QCOMPARE(pumps.unit(), PressureValue::atm);
        QVERIFY(!pumps.isVisible());
        QVERIFY(!pumps.autoscale());

        const PressureRange& pulse = *settings.pulse();
        QCOMPARE(pulse.minimum(), 0.0);
        QCOMPARE(pulse.maximum(), 150.0);
        QCOMPARE(pulse.threshold(), 30.0);
        QCOMPARE(pulse.unit(), PressureValue::psi);
        QVERIFY(pulse.isVisible());

        const PressureTransducer& t = settings.transducer();
        QCOMPARE(t.name(), QString("MIDA-DI-13P-Ex-01"));
        QCOMPARE(t.range(), 40.0);
        QCOMPARE(t.unit(), PressureValue::MPa);
        QCOMPARE(t.ma2base0(), 2500.0);
        QCOMPARE(t.ma2base1(), -10000.0);
        // The calibration bases are in kPa per mA: 20 × 2500 − 10000 = 40000 kPa, which is 40 MPa.
        QCOMPARE(t.toUnit(20.0), 40.0);
    }

    void thresholdsAsCurrents()
    {
        PressureSettings settings;
        settings.fromJson({});
        // Pumps: an absolute current on the transducer's line.
        QVERIFY(near(settings.pumps()->thresholdCurrent(), (10.0 * atmKPa + 10000.0) / 2500.0));
        // 10 atm = 1013.25 kPa; 1013.25 + 10000 = 11013.25; divided by 2500 this gives 4.4053 mA.
        QVERIFY(near(settings.pumps()->thresholdCurrent(), 4.405, 1e-3));
        // Pulse: a current difference (no offset).
        QVERIFY(near(settings.pulse()->thresholdCurrent(), 30.0 * psiKPa / 2500.0));
        // 30 psi = 206.84 kPa, and 206.84 / 2500 ≈ 0.0827 mA.
        QVERIFY(near(settings.pulse()->thresholdCurrent(), 0.0827, 1e-4));
        // The pulse range's transducer copy is expressed in psi: 40000 kPa / 6.89476 ≈ 5801.5 psi.
        QVERIFY(near(settings.pulse()->transducer().range(), 40000.0 / psiKPa, 1e-6));
    }

    void jsonRoundTrip()
    {
        PressureSettings settings;
        settings.fromJson({});
        // Arguments are minimum, maximum, threshold and unit.
        settings.pumps()->setAll(2.0, 8.0, 3.0, PressureValue::MPa);
        settings.pulse()->setUnit(PressureValue::bar);
        PressureTransducer t;
        t.setDefault("Other");
        t.setUnit(PressureValue::bar);
        t.setMa2Base(3000.0, -12000.0);
        settings.setTransducer(t);

        const QJsonObject json = settings.toJson();
        QCOMPARE(json.value("pumps").toObject().value("unit").toString(), QString("MPa"));
        QCOMPARE(json.value("transducer").toObject().value("unit").toString(), QString("bar"));

        PressureSettings loaded;
        QVERIFY(loaded.fromJson(json));
        // Reloading must reproduce the JSON exactly and give the same currents, so calibration and
        // units survive serialization.
        QCOMPARE(loaded.toJson(), json);
        QCOMPARE(loaded.pumps()->thresholdCurrent(), settings.pumps()->thresholdCurrent());
        QCOMPARE(loaded.pulse()->thresholdCurrent(), settings.pulse()->thresholdCurrent());
    }

    void unitFromSymbol_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("unit"); // -1: refused
        QTest::newRow("atm") << "atm" << int(PressureValue::atm);
        QTest::newRow("PSI") << "PSI" << int(PressureValue::psi);
        QTest::newRow("kpa") << "kpa" << int(PressureValue::kPa);
        QTest::newRow("mPA") << "mPA" << int(PressureValue::MPa);
        QTest::newRow("Bar") << "Bar" << int(PressureValue::bar);
        // Matching ignores case but is otherwise exact: no trimming and no extra characters.
        QTest::newRow("extra character") << "MPax" << -1;
        QTest::newRow("blank") << "MPa " << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("unknown unit text") << "n/a" << -1;
    }
    void unitFromSymbol()
    {
        QFETCH(QString, symbol);
        QFETCH(int, unit);
        const auto found = PressureValue::unitFromSymbol(symbol);
        // An empty result maps to -1, so refused symbols compare against the data column.
        QCOMPARE(found ? int(*found) : -1, unit);
    }

    void rangeJsonUnit()
    {
        PressureRange range;
        QVERIFY(range.fromJson(rangeJson("mpa")));
        QCOMPARE(range.unit(), PressureValue::MPa);
        QCOMPARE(range.threshold(), 2.0);
        QVERIFY(!range.isVisible());
        QVERIFY(range.autoscale());

        range.setUnit(PressureValue::bar);
        // A refused unit fails the read and keeps the unit set just before it.
        QVERIFY(!range.fromJson(rangeJson("MPax")));
        QCOMPARE(range.unit(), PressureValue::bar);

        QJsonObject missing = rangeJson("psi");
        missing.remove("thr");
        missing.remove("visible");
        range.setThreshold(7.0);
        // Missing keys fail the read while present keys still apply. The psi unit is taken and the
        // missing "thr" keeps 7, yet the range ends visible.
        QVERIFY(!range.fromJson(missing));
        QCOMPARE(range.threshold(), 7.0);
        QCOMPARE(range.unit(), PressureValue::psi);
        QVERIFY(range.isVisible());
    }

    void rangeUnitConversion()
    {
        PressureSettings settings;
        settings.fromJson({});
        PressureRange& pumps = *settings.pumps();
        QSignalSpy changed(&pumps, &PressureRange::changed);
        // Setting the current unit again emits nothing.
        pumps.setUnit(PressureValue::atm);
        QCOMPARE(changed.count(), 0);
        // A real unit change converts the threshold and emits changed once.
        pumps.setUnit(PressureValue::psi);
        QCOMPARE(changed.count(), 1);
        // 1013.25 kPa / 6.89476 ≈ 146.959 psi.
        QVERIFY(near(pumps.threshold(), 10.0 * atmKPa / psiKPa));
        QVERIFY(near(pumps.threshold(), 146.959, 1e-3));
        // 2500 kPa per mA becomes about 362.6 psi per mA.
        QVERIFY(near(pumps.transducer().ma2unit0(), 2500.0 / psiKPa));
        // The same pressure, so the same current.
        QVERIFY(near(pumps.thresholdCurrent(), (10.0 * atmKPa + 10000.0) / 2500.0));
    }

    void rangeSignals()
    {
        PressureRange range;
        QSignalSpy changed(&range, &PressureRange::changed);
        // Minimum and maximum given in reverse order are stored sorted.
        range.setAll(9.0, 3.0, 5.0, PressureValue::kPa);
        QCOMPARE(range.minimum(), 3.0);
        QCOMPARE(range.maximum(), 9.0);
        range.setRange(9.0, 3.0);
        QCOMPARE(changed.count(), 2);
        // A relative difference of 1e-14 counts as no change; visible and autoscale here are not
        // counted as changes either.
        range.setThreshold(5.0 * (1 + 1e-14));
        range.setVisible(true);
        range.setAutoscale(false);
        QCOMPARE(changed.count(), 2);
        // Each real change of threshold, visibility or autoscale emits one signal, taking the
        // count from 2 to 5.
        range.setThreshold(6.0);
        range.setVisible(false);
        range.setAutoscale(true);
        QCOMPARE(changed.count(), 5);
    }

    void transducerJson()
    {
        // The upper-case unit is accepted and written back lower case; 3750 kPa per mA is 37.5 bar
        // per mA.
        const QJsonObject good{{"name", "T"}, {"range", 600.0}, {"unit", "BAR"}, {"ma2base_0", 3750.0}, {"ma2base_1", -15000.0}};
        PressureTransducer t;
        QVERIFY(t.fromJson(good));
        QCOMPARE(t.unit(), PressureValue::bar);
        QCOMPARE(t.range(), 600.0);
        QCOMPARE(t.ma2unit0(), 37.5);
        QCOMPARE(t.toJson().value("unit").toString(), QString("bar"));

        const struct {
            const char* key;
            QJsonValue value;
        } faults[] = {{"unit", "bars"}, {"range", 0.0}, {"ma2base_0", 1e-13}};
        for (const auto& fault : faults) {
            QJsonObject json = good;
            json.insert(fault.key, fault.value);
            PressureTransducer bad;
            QVERIFY2(!bad.fromJson(json), fault.key);
            PressureSettings settings;
            // A settings object whose transducer fails to read keeps the default transducer.
            QVERIFY(!settings.fromJson({{"transducer", json}}));
            QCOMPARE(settings.transducer().name(), QString("MIDA-DI-13P-Ex-01"));
            QCOMPARE(settings.transducer().range(), 40.0);
            QCOMPARE(settings.transducer().unit(), PressureValue::MPa);
        }
        PressureTransducer untouched; // an unknown unit reads nothing else
        QVERIFY(!untouched.fromJson({{"unit", "x"}, {"range", 1.0}, {"name", "N"}}));
        // A default-constructed transducer has range 40 but an empty name; the named default comes
        // from PressureSettings.
        QCOMPARE(untouched.range(), 40.0);
        QCOMPARE(untouched.name(), QString());
    }

    void calibrationUpdatesBothRanges()
    {
        PressureSettings settings;
        settings.fromJson({});
        QSignalSpy pumps(settings.pumps(), &PressureRange::changed);
        QSignalSpy pulse(settings.pulse(), &PressureRange::changed);
        // One calibration call updates both ranges, emitting one changed each. The pulse copy
        // keeps offset 0 because it works on current differences.
        settings.setMa2Base(2000.0, -8000.0);
        QCOMPARE(pumps.count(), 1);
        QCOMPARE(pulse.count(), 1);
        QCOMPARE(settings.pulse()->transducer().ma2base1(), 0.0);
        QCOMPARE(settings.pumps()->transducer().ma2base1(), -8000.0);
        // (1013.25 + 8000) / 2000 ≈ 4.5066 mA.
        QVERIFY(near(settings.pumps()->thresholdCurrent(), (10.0 * atmKPa + 8000.0) / 2000.0));
        // A new calibration clears the transducer name.
        QCOMPARE(settings.pumps()->transducer().name(), QString());
    }

    void toStringFlags_data()
    {
        QTest::addColumn<PressureValue::Unit>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("text");
        // Decimals depend on the unit: MPa two, psi none, atm one. Flags 1 give the number alone,
        // flags 6 the symbol alone.
        QTest::newRow("MPa") << PressureValue::MPa << 12.3 << 3u << "12.30 MPa";
        QTest::newRow("psi") << PressureValue::psi << 12.3 << 3u << "12 psi";
        QTest::newRow("number only") << PressureValue::atm << 12.34 << 1u << "12.3";
        QTest::newRow("bare symbol") << PressureValue::kPa << 1.0 << 6u << "kPa";
        // A value outside the enum prints "n/a" with two decimals.
        QTest::newRow("unknown unit") << PressureValue::Unit(7) << 1.0 << 3u << "1.00 n/a";
    }
    void toStringFlags()
    {
        QFETCH(PressureValue::Unit, unit);
        QFETCH(double, value);
        QFETCH(unsigned, flags);
        QFETCH(QString, text);
        QCOMPARE(PressureValue(0.0, unit).toString(value, flags), text);
    }

    void unitActions()
    {
        const auto list = PressureValue::unitList();
        // The five units come in enum order, with atm and psi first.
        QCOMPARE(list.size(), 5);
        QCOMPARE(list[0].second, QString("atmosphere (atm)"));
        QCOMPARE(list[1].second, QString("pounds per square inch (psi)"));

        QObject owner;
        // The group is parented to owner, which deletes it. Each action carries its unit as
        // integer data, and the given unit starts checked.
        QActionGroup* group = PressureValue::unitActionGroup(&owner, PressureValue::bar);
        QVERIFY(group->isExclusive());
        QCOMPARE(group->actions().size(), 5);
        QCOMPARE(group->checkedAction()->data().toUInt(), uint(PressureValue::bar));
        QCOMPARE(group->actions()[3]->text(), QString("megapascal (MPa)"));
    }
};

VELMORA_TEST_MAIN(PressureSettingsTest)
#include "tst_pressure_settings.moc"
