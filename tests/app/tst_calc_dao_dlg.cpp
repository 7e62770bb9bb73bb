// The DAO calculator: the offset angle from the arc between the scribe lines
// and the housing's circumference, and what it shows for impossible inputs.
#include "app/CalcDaoDlg.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using testsupport::child;

class CalcDaoDlgTest : public QObject {
    Q_OBJECT
private slots:
    void angleFollowsBothInputs_data();
    void angleFollowsBothInputs();
    void startsWithoutAResult();
    void inputsTakeAnyLength();
    void okCloses();
};

void CalcDaoDlgTest::angleFollowsBothInputs_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("circumference");
    QTest::addColumn<QString>("shown");
    // 5 of 20 is a quarter of the circumference: 0.25 × 360 = 90 degrees.
    QTest::newRow("quarter turn") << 5.0 << 20.0 << QStringLiteral("90.00");
    QTest::newRow("on the motor line") << 0.0 << 20.0 << QStringLiteral("0.00");
    QTest::newRow("full turn") << 20.0 << 20.0 << QStringLiteral("360.00");
    // Only 0.01 past the full circumference already passes 360 degrees and shows "---", while
    // exactly the circumference gives 360.00.
    QTest::newRow("arc longer than the housing") << 20.01 << 20.0 << QStringLiteral("---");
    QTest::newRow("no circumference") << 5.0 << 0.0 << QStringLiteral("---");
    // 1 / 3 × 360 is exactly 120, and it is still shown with two decimals.
    QTest::newRow("rounded to two decimals") << 1.0 << 3.0 << QStringLiteral("120.00");
    // 0.01 / 17.27 × 360 is about 0.2085, which rounds to 0.21.
    QTest::newRow("fraction of a degree") << 0.01 << 17.27 << QStringLiteral("0.21");
    // Only the ratio matters: 1e12 / 4e12 = 0.25, so the result is still 90.00.
    QTest::newRow("large housing") << 1.0e12 << 4.0e12 << QStringLiteral("90.00");
}

void CalcDaoDlgTest::angleFollowsBothInputs()
{
    QFETCH(double, distance);
    QFETCH(double, circumference);
    QFETCH(QString, shown);
    CalcDaoDlg dialog;
    // Circumference first, then the arc, and the other way round: each change recomputes.
    child<QDoubleSpinBox>(&dialog, "circumference")->setValue(circumference);
    child<QDoubleSpinBox>(&dialog, "distance")->setValue(distance);
    QCOMPARE(child<QLineEdit>(&dialog, "result")->text(), shown);

    // A fresh dialog, so the reversed order starts from the same initial values.
    CalcDaoDlg reversed;
    child<QDoubleSpinBox>(&reversed, "distance")->setValue(distance);
    child<QDoubleSpinBox>(&reversed, "circumference")->setValue(circumference);
    QCOMPARE(child<QLineEdit>(&reversed, "result")->text(), shown);
}

void CalcDaoDlgTest::startsWithoutAResult()
{
    CalcDaoDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DAO Calculation"));
    auto* result = child<QLineEdit>(&dialog, "result");
    // Before any input the result shows "---", and the field cannot be edited.
    QCOMPARE(result->text(), QStringLiteral("---"));
    QVERIFY(result->isReadOnly());
    // A value that goes back to an impossible pair shows no stale angle.
    child<QDoubleSpinBox>(&dialog, "circumference")->setValue(20.0);
    child<QDoubleSpinBox>(&dialog, "distance")->setValue(5.0);
    QCOMPARE(result->text(), QStringLiteral("90.00"));
    child<QDoubleSpinBox>(&dialog, "circumference")->setValue(0.0);
    QCOMPARE(result->text(), QStringLiteral("---"));
}

void CalcDaoDlgTest::inputsTakeAnyLength()
{
    CalcDaoDlg dialog;
    for (const char* name : {"distance", "circumference"}) {
        auto* box = child<QDoubleSpinBox>(&dialog, name);
        // Each box runs from 0 to the largest double with two decimals; a negative value is
        // clamped to 0.
        QCOMPARE(box->minimum(), 0.0);
        QCOMPARE(box->maximum(), std::numeric_limits<double>::max());
        QCOMPARE(box->decimals(), 2);
        box->setValue(-3.0);
        QCOMPARE(box->value(), 0.0);
    }
}

void CalcDaoDlgTest::okCloses()
{
    CalcDaoDlg dialog;
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    // OK is the only button; one click accepts once and hides the dialog.
    QCOMPARE(buttons->buttons().size(), 1);
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!dialog.isVisible());
}

VELMORA_TEST_MAIN(CalcDaoDlgTest)
#include "tst_calc_dao_dlg.moc"
