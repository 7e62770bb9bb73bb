// The filter settings dialog: what it hands out on OK and Apply, what
// Restore Defaults changes, and the limits of its fields.
#include "decoder/gui/DecoderFilterDlg.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct FilterForm {
    // The spy records every settingsChanged emission. The widgets are taken by index from
    // findChildren, so the test depends on the order in which the dialog holds its spin boxes and
    // group boxes.
    explicit FilterForm(const QJsonObject& json) : dialog(json), spy(&dialog, &DecoderFilterDlg::settingsChanged)
    {
        const auto boxes = dialog.findChildren<QDoubleSpinBox*>();
        gain = boxes.at(0);
        cutoff = boxes.at(1);
        mu = boxes.at(2);
        width = boxes.at(3);
        const auto groups = dialog.findChildren<QGroupBox*>();
        dc = groups.at(0);
        lowPass = groups.at(1);
        matched = groups.at(2);
        experimental = dialog.findChild<QCheckBox*>();
    }
    void click(QDialogButtonBox::StandardButton which)
    {
        dialog.findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // Returns the last emitted record, or an empty object when nothing was emitted, so a missing
    // emission fails a comparison instead of reading past an empty spy.
    QJsonObject emitted() const { return spy.isEmpty() ? QJsonObject() : spy.last().at(0).toJsonObject(); }

    DecoderFilterDlg dialog;
    QSignalSpy spy;
    QDoubleSpinBox *gain, *cutoff, *mu, *width;
    QGroupBox *dc, *lowPass, *matched;
    QCheckBox* experimental;
};

// Several values here differ from the defaults (dc off, pw 1.5, mu 0.25, width 5), so the tests
// can tell a kept value from a restored default.
const QJsonObject stored{{"experimental", false}, {"pw", 1.5},         {"fs", 50.0},
                         {"dc_enable", false},    {"dc_feedback", 0.976}, {"lp_enable", true},
                         {"lp_cutoff", 3.0},      {"match_enable", true}, {"match_mu", 0.25},
                         {"match_width", 5.0}};

} // namespace

class DecoderFilterDlgTest : public QObject {
    Q_OBJECT
private slots:
    void applyHandsOutTheWholeRecord();
    void okTakesTheEdits();
    void restoreDefaultsFollowsThePulseWidth_data();
    void restoreDefaultsFollowsThePulseWidth();
    void fieldLimits_data();
    void fieldLimits();
    void cancelHandsOutNothing();
};

void DecoderFilterDlgTest::applyHandsOutTheWholeRecord()
{
    FilterForm form(stored);
    QVERIFY(!form.dc->isChecked());
    // The stored feedback 0.976 shows as 0.98 in the two-decimal field.
    QCOMPARE(form.gain->text(), QString("0.98"));
    form.click(QDialogButtonBox::Apply);
    QCOMPARE(form.spy.count(), 1);
    QJsonObject expected = stored;
    expected["dc_feedback"] = 0.98;   // through a field of two decimals
    QCOMPARE(form.emitted(), expected);
    // Apply emits exactly once but does not accept the dialog.
    QVERIFY(form.dialog.result() != QDialog::Accepted);
}

void DecoderFilterDlgTest::okTakesTheEdits()
{
    FilterForm form(stored);
    // The box that reads so switches the setting "experimental".
    QCOMPARE(form.experimental->text(), QStringLiteral("Experimental implementation"));
    form.lowPass->setChecked(false);
    form.experimental->setChecked(true);
    form.mu->setValue(0.5);
    form.click(QDialogButtonBox::Ok);
    QCOMPARE(form.spy.count(), 1);
    const QJsonObject json = form.emitted();
    QCOMPARE(json.value("lp_enable").toBool(), false);
    QCOMPARE(json.value("experimental").toBool(), true);
    QCOMPARE(json.value("match_mu").toDouble(), 0.5);
    // Fields the user did not touch, such as pw 1.5, are handed out as loaded.
    QCOMPARE(json.value("pw").toDouble(), 1.5);
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
}

void DecoderFilterDlgTest::restoreDefaultsFollowsThePulseWidth_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("cutoff");
    QTest::addColumn<QString>("width");
    QJsonObject oneSecond = stored;
    oneSecond["pw"] = 1.0;
    QTest::newRow("1 s pulses") << oneSecond << "1.00" << "2.00";
    // The defaults for cutoff and width follow the stored pw: 1/1.5 shows as 0.67 and 2 × 1.5 as
    // 3.00. Without pw, the default width 1 gives 1.00 and 2.00.
    QTest::newRow("1.5 s pulses") << stored << "0.67" << "3.00";
    QJsonObject noWidth = stored;
    noWidth.remove("pw");
    QTest::newRow("no pulse width stored: the default") << noWidth << "1.00" << "2.00";
}

void DecoderFilterDlgTest::restoreDefaultsFollowsThePulseWidth()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, cutoff);
    QFETCH(QString, width);
    FilterForm form(json);
    form.gain->setValue(0.5);   // typed, not yet applied
    form.click(QDialogButtonBox::RestoreDefaults);
    QCOMPARE(form.cutoff->text(), cutoff);
    QCOMPARE(form.width->text(), width);
    // Restore Defaults must leave the typed gain, mu and the group check states as they were, and
    // must emit nothing.
    QCOMPARE(form.gain->text(), QString("0.50"));
    QCOMPARE(form.mu->text(), QString("0.25"));
    QVERIFY(!form.dc->isChecked());
    QVERIFY(form.lowPass->isChecked());
    QCOMPARE(form.spy.count(), 0);
}

void DecoderFilterDlgTest::fieldLimits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("storedValue");
    QTest::addColumn<double>("handedOut");
    // Stored values outside a field's range must be clamped on load and handed out clamped: 2500
    // becomes 1000, and a mu of 0 or below becomes 0.01.
    QTest::newRow("above 1000") << "lp_cutoff" << 2500.0 << 1000.0;
    // A feedback of 0 lies within the gain field's range and is kept.
    QTest::newRow("gain at 0") << "dc_feedback" << 0.0 << 0.0;
    // A matched filter of Mu 0 has no design: the chain would ignore it.
    QTest::newRow("Mu at 0") << "match_mu" << 0.0 << 0.01;
    QTest::newRow("Mu below 0") << "match_mu" << -1.0 << 0.01;
}

void DecoderFilterDlgTest::fieldLimits()
{
    QFETCH(QString, key);
    QFETCH(double, storedValue);
    QFETCH(double, handedOut);
    QJsonObject json = stored;
    json[key] = storedValue;
    FilterForm form(json);
    form.click(QDialogButtonBox::Ok);
    QCOMPARE(form.emitted().value(key).toDouble(), handedOut);
}

void DecoderFilterDlgTest::cancelHandsOutNothing()
{
    FilterForm form(stored);
    form.mu->setValue(0.0);
    // The mu field's minimum of 0.01 clamps the typed 0.
    QCOMPARE(form.mu->value(), 0.01);
    form.click(QDialogButtonBox::Cancel);
    QCOMPARE(form.spy.count(), 0);
    // Cancel rejects the dialog without emitting, so the clamped edit is never handed out.
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
}

VELMORA_TEST_MAIN(DecoderFilterDlgTest)
#include "tst_decoder_filter_dlg.moc"
