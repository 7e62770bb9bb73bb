// The pressure settings dialogs on a real PressureSettings: the pumps
// threshold and pulse limits, the transducer, its calibration by a
// least-squares line, and the unit menus of the pressure fields.
#include "decoder/gui/PressureEditBox.h"
#include "decoder/PressureSettings.h"
#include "decoder/gui/PressureSettingsDlg.h"
#include "decoder/gui/TransducerCalibrationDlg.h"
#include "decoder/gui/TransducerSettingsDlg.h"

#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using testsupport::ModalAnswerer;

namespace {

// Takes the first QDialogButtonBox found under the dialog and returns its standard button, so each
// dialog here is expected to hold a button box.
QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// The unit actions offered by a field's context menu; empty without a unit menu.
QList<QAction*> unitMenuActions(PressureEditBox* box)
{
    // The context menu is deleted on return. The unit submenu is found by its exact text, mnemonic
    // ampersand included, so a renamed entry makes the result empty.
    std::unique_ptr<QMenu> menu(box->createContextMenu());
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == "&Unit of measure")
            return action->menu()->actions();
    return {};
}

// Matches each action's data, read as unsigned, against the enum value. Returns null when no such
// unit exists or the field has no unit menu.
QAction* unitAction(PressureEditBox* box, PressureValue::Unit unit)
{
    for (QAction* action : unitMenuActions(box))
        if (action->data().toUInt() == unit)
            return action;
    return nullptr;
}

// Loads a real PressureSettings from JSON and opens the dialog on it. The current provider
// captures this, so the fixture must not be copied or moved. Settings is declared before dialog,
// so the dialog, which holds a pointer to it, is destroyed first.
struct SettingsDialog {
    explicit SettingsDialog(const QJsonObject& json = {}, double current = 12.0)
        : milliamps(current)
    {
        settings.fromJson(json);
        // The lambda reads milliamps on each call, so a test can change the current while the
        // dialog is open.
        dialog = std::make_unique<PressureSettingsDlg>(&settings, [this] { return milliamps; });
        // The three fields are told apart only by their position in findChildren: pumps threshold,
        // then high pulse, then low pulse.
        const auto boxes = dialog->findChildren<PressureEditBox*>();
        pumpsThreshold = boxes.at(0);
        highPulse = boxes.at(1);
        lowPulse = boxes.at(2);
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const { return dialogButton(dialog.get(), which); }

    PressureSettings settings;
    double milliamps;
    std::unique_ptr<PressureSettingsDlg> dialog;
    PressureEditBox* pumpsThreshold;
    PressureEditBox* highPulse;
    PressureEditBox* lowPulse;
};

// Sets the transducer's unit before building the calibration dialog, so the dialog starts in that
// unit. The live current defaults to 12 mA.
struct CalibrationDialog {
    explicit CalibrationDialog(PressureValue::Unit unit = PressureValue::MPa)
    {
        transducer.setUnit(unit);
        dialog = std::make_unique<TransducerCalibrationDlg>(transducer, [this] { return milliamps; });
    }
    // Returns the label that shows the fitted line, or an empty string if no label starts with
    // "kPa = ".
    QString coefficients() const
    {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith("kPa = "))
                return label->text();
        return {};
    }
    // Reads a model cell as a double. An index with no data reads as 0.0.
    double cell(int row, int column) const
    {
        return dialog->measurements()->data(dialog->measurements()->index(row, column)).toDouble();
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const { return dialogButton(dialog.get(), which); }

    PressureTransducer transducer;
    double milliamps = 12.0;
    std::unique_ptr<TransducerCalibrationDlg> dialog;
};

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class PressureDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void applyTakesThePulseRangeFromZero();
    void unitMenuConvertsAtOnce();
    void switchesApplyAtOnceAndDefaultsRestore();
    void transducerSettingsAccepted();
    void transducerDefaultsThenCancelChangeNothing();
    void transducerUnitConvertsTheTypedRange();
    void calibrationAcceptedReachesTheRanges();

    void calibrationFitsTheLine_data();
    void calibrationFitsTheLine();
    void calibrationRefusesUnusableData_data();
    void calibrationRefusesUnusableData();
    void measurementTakesTheLiveCurrent();
    void editingAnInputRecomputesItsRowOnly();

    void unitMenuOnlyWhileTheGroupLives();
};

// A stored pulse minimum of 10 is not kept. Apply writes the range from 0, keeps the stored
// threshold and unit, and requests exactly one save.
void PressureDialogsTest::applyTakesThePulseRangeFromZero()
{
    // A stored pulse range that does not start at 0.
    const QJsonObject pulse{{"min", 10.0}, {"max", 150.0}, {"thr", 30.0}, {"unit", "psi"}};
    SettingsDialog form(QJsonObject{{"pulse", pulse}});
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    QPushButton* apply = form.button(QDialogButtonBox::Apply);
    // Apply stays disabled until a field is edited.
    QVERIFY(!apply->isEnabled());
    QCOMPARE(form.highPulse->value(), 150.0);
    QCOMPARE(form.lowPulse->value(), 30.0);

    form.highPulse->setValue(120.0);
    QVERIFY(apply->isEnabled());
    // An edit alone requests no save; only Apply or Ok does.
    QVERIFY(!saves.count());
    apply->click();
    const PressureRange* range = form.settings.pulse();
    QCOMPARE(range->minimum(), 0.0);
    QCOMPARE(range->maximum(), 120.0);
    QCOMPARE(range->threshold(), 30.0);
    QCOMPARE(range->unit(), PressureValue::psi);
    QCOMPARE(saves.count(), 1);
    // After Apply nothing is pending, so Apply is disabled again.
    QVERIFY(!apply->isEnabled());

    // Ok applies the pending pumps edit, requests a second save and accepts the dialog.
    form.pumpsThreshold->setValue(12.5);
    form.button(QDialogButtonBox::Ok)->click();
    QCOMPARE(form.settings.pumps()->threshold(), 12.5);
    QCOMPARE(saves.count(), 2);
    QCOMPARE(form.dialog->result(), int(QDialog::Accepted));
}

// A unit choice converts the stored range at once and drops the pending 11.0 edit. 10 atm is 10 ×
// 101.325 kPa = 1013.25 kPa, and 1013.25 / 6.89476 ≈ 146.96 psi, shown with no decimals as "147
// psi". No save is requested.
void PressureDialogsTest::unitMenuConvertsAtOnce()
{
    SettingsDialog form;
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    QCOMPARE(form.pumpsThreshold->suffix(), QString(" atm"));
    QAction* psi = unitAction(form.pumpsThreshold, PressureValue::psi);
    QVERIFY(psi);
    form.pumpsThreshold->setValue(11.0);   // a pending edit; the unit change reloads the range
    psi->trigger();
    QCOMPARE(form.settings.pumps()->unit(), PressureValue::psi);
    QVERIFY(std::fabs(form.settings.pumps()->threshold() - 10.0 * 101.325 / 6.89476) < 1e-9);
    QCOMPARE(form.pumpsThreshold->text(), QString("147 psi"));
    QVERIFY(!form.button(QDialogButtonBox::Apply)->isEnabled());
    QVERIFY(unitAction(form.pumpsThreshold, PressureValue::psi)->isChecked());

    // The two pulse fields share one menu.
    unitAction(form.lowPulse, PressureValue::bar)->trigger();
    QCOMPARE(form.highPulse->suffix(), QString(" bar"));
    QCOMPARE(form.highPulse->decimals(), 1);
    QCOMPARE(form.highPulse->text(), QString("10.3 bar"));
    QCOMPARE(saves.count(), 0);
}

// The checkboxes write to the settings without Apply. The fields follow changes made to the
// settings from outside. Restore Defaults refills only the fields, requests no save, and Cancel
// does not undo the checkbox changes.
void PressureDialogsTest::switchesApplyAtOnceAndDefaultsRestore()
{
    SettingsDialog form;
    // Told apart by position: show pumps first, autoscale second.
    auto boxes = form.dialog->findChildren<QCheckBox*>();
    QCheckBox* showPumps = boxes.at(0);
    QCheckBox* autoscale = boxes.at(1);
    QVERIFY(!showPumps->isChecked());
    showPumps->click();
    autoscale->click();
    QVERIFY(form.settings.pumps()->isVisible());
    QVERIFY(form.settings.pumps()->autoscale());

    form.settings.pulse()->setAll(0, 90, 9, PressureValue::bar);
    form.settings.pumps()->setAll(1, 2, 3, PressureValue::kPa);
    // Set directly on the settings, the 90 bar maximum shows in the open dialog.
    QCOMPARE(form.highPulse->text(), QString("90.0 bar"));
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    form.button(QDialogButtonBox::RestoreDefaults)->click();
    // The defaults are 150 psi and 30 psi for the pulse and 10 atm for the pumps threshold.
    QCOMPARE(form.highPulse->text(), QString("150 psi"));
    QCOMPARE(form.lowPulse->text(), QString("30 psi"));
    QCOMPARE(form.pumpsThreshold->text(), QString("10.0 atm"));
    QCOMPARE(saves.count(), 0);
    form.button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(form.dialog->result(), int(QDialog::Rejected));
    QVERIFY(form.settings.pumps()->isVisible());   // what was set at once stays
}

// ModalAnswerer runs the callback when the next modal dialog opens. Here that is the transducer
// dialog, opened by the transducer button. Accepting it stores the name, range and both line
// coefficients, requests one save and shows the new name.
void PressureDialogsTest::transducerSettingsAccepted()
{
    SettingsDialog form;
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    const double pumpsCurrent = form.settings.pumps()->thresholdCurrent();
    ModalAnswerer answers;
    answers.answerNext([](QWidget* dialog) {
        QVERIFY(qobject_cast<TransducerSettingsDlg*>(dialog));
        dialog->findChild<QLineEdit*>()->setText("Test 60");
        dialog->findChild<PressureEditBox*>()->setValue(60.0);
        // Position 1 holds the slope and position 2 the offset. The slope spin box clamps 0.5 up
        // to its minimum of 1 before 3750 is set.
        const auto spins = dialog->findChildren<QDoubleSpinBox*>();
        spins.at(1)->setValue(0.5);   // the scale factor stops at 1
        spins.at(1)->setValue(3750.0);
        spins.at(2)->setValue(-15000.0);
        dialogButton(dialog, QDialogButtonBox::Ok)->click();
    });
    form.dialog->transducerButton()->click();
    // No pending answers means the callback ran. seen records what each answered dialog showed.
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.seen(), QStringList{"Pressure Transducer"});

    const PressureTransducer& t = form.settings.transducer();
    QCOMPARE(t.name(), QString("Test 60"));
    QCOMPARE(t.range(), 60.0);
    QCOMPARE(t.ma2base0(), 3750.0);
    QCOMPARE(t.ma2base1(), -15000.0);
    QCOMPARE(saves.count(), 1);
    QVERIFY(form.dialog->findChild<QLabel*>() != nullptr);
    bool shown = false;
    for (QLabel* label : form.dialog->findChildren<QLabel*>())
        shown = shown || label->text() == "Test 60";
    QVERIFY(shown);
    // The pumps range follows the new line: 10 atm is reached at another current.
    QVERIFY(std::fabs(form.settings.pumps()->thresholdCurrent() - (1013.25 + 15000.0) / 3750.0) < 1e-9);
    QVERIFY(std::fabs(form.settings.pumps()->thresholdCurrent() - pumpsCurrent) > 0.1);
}

// Restore Defaults fills the transducer dialog with the default name and 40 MPa range. Cancel then
// leaves the stored transducer equal to the loaded JSON, and no save is requested.
void PressureDialogsTest::transducerDefaultsThenCancelChangeNothing()
{
    const QJsonObject transducer{{"name", "Own"}, {"range", 25.0}, {"unit", "bar"}, {"ma2base_0", 3000.0},
                                 {"ma2base_1", -9000.0}};
    SettingsDialog form(QJsonObject{{"transducer", transducer}});
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    ModalAnswerer answers;
    answers.answerNext([](QWidget* dialog) {
        dialogButton(dialog, QDialogButtonBox::RestoreDefaults)->click();
        QCOMPARE(dialog->findChild<QLineEdit*>()->text(), QString("MIDA-DI-13P-Ex-01"));
        QCOMPARE(dialog->findChild<PressureEditBox*>()->text(), QString("40.00 MPa"));
        dialogButton(dialog, QDialogButtonBox::Cancel)->click();
    });
    form.dialog->transducerButton()->click();
    QCOMPARE(answers.pending(), 0);
    // The whole object is compared, so toJson must give back exactly the five loaded keys.
    QCOMPARE(form.settings.transducer().toJson(), transducer);
    QCOMPARE(saves.count(), 0);
}

// Picking bar converts the value already typed: 50 MPa becomes 500 bar. The coefficients stay in
// kPa per mA, so ma2base_0 is still the default 2500.
void PressureDialogsTest::transducerUnitConvertsTheTypedRange()
{
    PressureTransducer transducer;   // 40 MPa
    TransducerSettingsDlg dialog(transducer.toJson());
    auto* range = dialog.findChild<PressureEditBox*>();
    range->setValue(50.0);
    unitAction(range, PressureValue::bar)->trigger();
    QCOMPARE(range->text(), QString("500.0 bar"));
    dialogButton(&dialog, QDialogButtonBox::Ok)->click();
    const QJsonObject json = dialog.transducerJson();
    QCOMPARE(json.value("unit").toString(), QString("bar"));
    QCOMPARE(json.value("range").toDouble(), 500.0);
    QCOMPARE(json.value("ma2base_0").toDouble(), 2500.0);
}

// Two points (4 mA, 0 MPa) and (20 mA, 40 MPa) give 40000 kPa over 16 mA, a slope of 2500 and an
// offset of −4 × 2500 = −10000. Ok copies this line into the settings and requests one save.
void PressureDialogsTest::calibrationAcceptedReachesTheRanges()
{
    const QJsonObject transducer{{"name", "T"}, {"range", 40.0}, {"unit", "MPa"}, {"ma2base_0", 2000.0},
                                 {"ma2base_1", -8000.0}};
    SettingsDialog form(QJsonObject{{"transducer", transducer}});
    QSignalSpy saves(&form.settings, &PressureSettings::requestToSave);
    ModalAnswerer answers;
    answers.answerNext([](QWidget* dialog) {
        auto* calibration = qobject_cast<TransducerCalibrationDlg*>(dialog);
        QVERIFY(calibration);
        calibration->appendMeasurement(4.0, 0.0);
        calibration->appendMeasurement(20.0, 40.0);
        dialogButton(dialog, QDialogButtonBox::Ok)->click();
    });
    form.dialog->calibrationButton()->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(form.settings.transducer().ma2base0(), 2500.0);
    QCOMPARE(form.settings.transducer().ma2base1(), -10000.0);
    QCOMPARE(saves.count(), 1);
    // 10 atm with 2500 kPa/mA from 4 mA.
    QVERIFY(std::fabs(form.settings.pumps()->thresholdCurrent() - (4.0 + 1013.25 / 2500.0)) < 1e-9);

    // Cancel after an Apply inside the dialog keeps the old coefficients.
    answers.answerNext([](QWidget* dialog) {
        // Apply inside the calibration dialog only refits the dialog's own line. Cancel discards
        // it: the offset stays −10000 and no save is requested.
        auto* calibration = qobject_cast<TransducerCalibrationDlg*>(dialog);
        calibration->appendMeasurement(4.0, 1.0);
        calibration->appendMeasurement(20.0, 41.0);
        dialogButton(dialog, QDialogButtonBox::Apply)->click();
        dialogButton(dialog, QDialogButtonBox::Cancel)->click();
    });
    form.dialog->calibrationButton()->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(form.settings.transducer().ma2base1(), -10000.0);
    QCOMPARE(saves.count(), 1);
}

// Each row gives the transducer unit, (mA, pressure) points, the expected line label and the
// expected first calculated cell. The label prints four-decimal scientific numbers and writes a
// negative offset as "+ -".
void PressureDialogsTest::calibrationFitsTheLine_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QString>("coefficients");
    QTest::addColumn<double>("firstCalculated");
    QTest::newRow("MPa, two points") << int(PressureValue::MPa) << QList<QPointF>{{4.0, 0.0}, {20.0, 40.0}}
                                     << QString::fromUtf8("kPa = 2.5000E+03 \u00D7 mA + -1.0000E+04") << 0.0;
    // Measured in psi, fitted in kPa: 1000 psi over 16 mA.
    QTest::newRow("psi, three points")
        << int(PressureValue::psi) << QList<QPointF>{{4.0, 0.0}, {12.0, 500.0}, {20.0, 1000.0}}
        << QString::fromUtf8("kPa = 4.3092E+02 \u00D7 mA + -1.7237E+03") << 0.0;
    // The least-squares line through the scattered points puts 4.1 mA at about 117 kPa, which is
    // 1.167 bar after rounding.
    QTest::newRow("bar, scattered") << int(PressureValue::bar) << QList<QPointF>{{4.1, 1.0}, {12.0, 200.0}, {19.9, 398.0}}
                                    << QString::fromUtf8("kPa = 2.5127E+03 \u00D7 mA + -1.0185E+04") << 1.167;
}

// The points are entered in the transducer unit and fitted in kPa. Apply refits, updates the
// label, disables Apply and recomputes the calculated column with the new line.
void PressureDialogsTest::calibrationFitsTheLine()
{
    QFETCH(int, unit);
    QFETCH(QList<QPointF>, points);
    QFETCH(QString, coefficients);
    QFETCH(double, firstCalculated);
    CalibrationDialog form{PressureValue::Unit(unit)};
    // Before any Apply the label shows the default line in every unit.
    QCOMPARE(form.coefficients(), QString::fromUtf8("kPa = 2.5000E+03 \u00D7 mA + -1.0000E+04"));
    for (const QPointF& p : points)
        form.dialog->appendMeasurement(p.x(), p.y());
    QVERIFY(form.button(QDialogButtonBox::Apply)->isEnabled());
    form.button(QDialogButtonBox::Apply)->click();
    QCOMPARE(form.coefficients(), coefficients);
    QVERIFY(!form.button(QDialogButtonBox::Apply)->isEnabled());
    // The calculated column follows the new line, rounded to 0.001 in the unit.
    QCOMPARE(form.cell(0, TransducerCalibrationDlg::CalculatedColumn), firstCalculated);
    const double calculated = form.cell(1, TransducerCalibrationDlg::CalculatedColumn);
    // Row 1 is checked against toUnit of its input current, rounded to 0.001 in the transducer
    // unit.
    QCOMPARE(calculated, std::round(form.dialog->transducer().toUnit(points[1].x()) * 1000.0) / 1000.0);
}

// Ok refuses each of these sets with a message box. One point is too few. Equal inputs leave no
// spread in mA to fit. A falling line gives a negative slope.
void PressureDialogsTest::calibrationRefusesUnusableData_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QString>("message");
    QTest::newRow("one point") << QList<QPointF>{{4.0, 0.0}}
                               << "Calibration|At least two measurements are required for calculation";
    QTest::newRow("equal inputs") << QList<QPointF>{{12.0, 10.0}, {12.0, 30.0}} << "Calibration|Input data is invalid";
    // A rounding residue instead of 0 would give a finite, absurd slope.
    QTest::newRow("three equal inputs") << QList<QPointF>{{3.3, 10.0}, {3.3, 20.0}, {3.3, 30.0}}
                                        << "Calibration|Input data is invalid";
    QTest::newRow("falling line") << QList<QPointF>{{4.0, 40.0}, {20.0, 0.0}} << "Calibration|Input data is invalid";
}

// Ok with unusable data shows the message, answered here with Ok. The dialog is not accepted, the
// line keeps its default 2500 and −10000, and every entered row remains.
void PressureDialogsTest::calibrationRefusesUnusableData()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QString, message);
    CalibrationDialog form;
    for (const QPointF& p : points)
        form.dialog->appendMeasurement(p.x(), p.y());
    ModalAnswerer answers;
    answers.clickNext(QMessageBox::Ok);
    form.button(QDialogButtonBox::Ok)->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.seen(), QStringList{message});
    // The dialog was never shown, so only the result tells a refusal apart from acceptance.
    QVERIFY(form.dialog->isVisible() || form.dialog->result() != QDialog::Accepted);
    QCOMPARE(form.dialog->transducer().ma2base0(), 2500.0);
    QCOMPARE(form.dialog->transducer().ma2base1(), -10000.0);
    QCOMPARE(form.dialog->measurements()->rowCount(), points.size());
}

// Insert opens a measurement dialog that shows the live pressure and current. It proposes the
// current pressure, and its field has no unit menu. The new row stores the current read when Ok is
// pressed, not the one at opening.
void PressureDialogsTest::measurementTakesTheLiveCurrent()
{
    CalibrationDialog form;
    form.milliamps = 12.0;   // 20 MPa by the default line
    form.dialog->show();
    ModalAnswerer answers;
    QString proposal;
    answers.answerNext([&](QWidget* dialog) {
        QLabel* shown = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith("<b>"))
                shown = label;
        QVERIFY(shown);
        // On the default line, 12 mA gives 2500 × 12 − 10000 = 20000 kPa = 20 MPa.
        QCOMPARE(shown->text(), QString("<b>20.00 MPa</b> (12.00 mA)"));
        auto* measured = dialog->findChild<PressureEditBox*>();
        proposal = measured->text();
        QVERIFY(unitMenuActions(measured).isEmpty());
        form.milliamps = 16.0;   // the pressure rises while the dialog is open
        // The label refreshes by itself. QTRY polls for up to 5 s until 16 mA shows as 30 MPa.
        QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("<b>30.00 MPa</b> (16.00 mA)"), 5000);
        measured->setValue(30.5);
        dialogButton(dialog, QDialogButtonBox::Ok)->click();
    });
    form.dialog->findChild<EditableTableView*>()->rowActions()->insert->trigger();
    // The insert action returns only after the modal closes, so this wait confirms the callback
    // finished.
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(proposal, QString("20.00 MPa"));
    QCOMPARE(form.dialog->measurements()->rowCount(), 1);
    QCOMPARE(form.cell(0, TransducerCalibrationDlg::InputColumn), 16.0);
    // 2500 × 16 − 10000 = 30000 kPa = 30 MPa, computed with the line, beside the typed 30.5.
    QCOMPARE(form.cell(0, TransducerCalibrationDlg::CalculatedColumn), 30.0);
    QCOMPARE(form.cell(0, TransducerCalibrationDlg::MeasuredColumn), 30.5);
}

// Setting row 0's input to 8 mA recomputes only that row: 2500 × 8 − 10000 = 10000 kPa = 10 MPa.
// Row 1 keeps its stale 77, and the line is not refitted.
void PressureDialogsTest::editingAnInputRecomputesItsRowOnly()
{
    CalibrationDialog form;
    form.dialog->appendMeasurement(4.0, 0.5);
    form.dialog->appendMeasurement(20.0, 39.0);
    QStandardItemModel* model = form.dialog->measurements();
    model->setData(model->index(1, TransducerCalibrationDlg::CalculatedColumn), 77.0);   // a stale value
    model->setData(model->index(0, TransducerCalibrationDlg::InputColumn), 8.0);
    QCOMPARE(form.cell(0, TransducerCalibrationDlg::CalculatedColumn), 10.0);
    QCOMPARE(form.cell(1, TransducerCalibrationDlg::CalculatedColumn), 77.0);
    QCOMPARE(form.coefficients(), QString::fromUtf8("kPa = 2.5000E+03 \u00D7 mA + -1.0000E+04"));
    // The calculated cell is read-only, while the measured cell stays editable.
    QVERIFY(!(model->item(0, TransducerCalibrationDlg::CalculatedColumn)->flags() & Qt::ItemIsEditable));
    QVERIFY(model->item(0, TransducerCalibrationDlg::MeasuredColumn)->flags() & Qt::ItemIsEditable);
}

// The edit box takes its unit menu from an action group it does not own. The group is made without
// a parent, with kPa checked, and offers five units. 1234.4 kPa shows with no decimals as "1234
// kPa".
void PressureDialogsTest::unitMenuOnlyWhileTheGroupLives()
{
    auto* group = PressureValue::unitActionGroup(nullptr, PressureValue::kPa);
    PressureEditBox box(group);
    box.setValue(PressureValue(1234.4, PressureValue::kPa));
    QCOMPARE(box.text(), QString("1234 kPa"));
    QCOMPARE(unitMenuActions(&box).size(), 5);
    {
        std::unique_ptr<QMenu> menu(box.createContextMenu());
        // The unit submenu comes first, with an icon, and is followed by a separator.
        QCOMPARE(menu->actions().first()->text(), QString("&Unit of measure"));
        QVERIFY(!menu->actions().first()->icon().isNull());
        QVERIFY(menu->actions().at(1)->isSeparator());
    }
    // Once the group is deleted, the box offers no unit menu but keeps the line edit's own
    // entries.
    delete group;
    QVERIFY(unitMenuActions(&box).isEmpty());
    std::unique_ptr<QMenu> menu(box.createContextMenu());
    QVERIFY(!menu->actions().isEmpty());   // the line edit's own entries stay
}

VELMORA_TEST_MAIN(PressureDialogsTest)
#include "tst_pressure_dialogs.moc"
