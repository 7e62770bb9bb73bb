// The directional probe's diagnostics opened from the main window's menu, with
// a scripted probe on the tool bus: polling, sensor samples on the compass,
// zeroing the tool face, and the sensor coefficients compared with the probe.
#include "base/Settings.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "comm/QMixProgressDlg.h"
#include "comm/QMixWriteGuard.h"
#include "downhole/well/SensorCoefficientModel.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "downhole/well/ToolDpTestGraphView.h"
#include "project/MwdBitruns.h"
#include "project/MwdWell.h"
#include "session/CompassView.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/SurveySensorModel.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyStation.h"

#include <QCheckBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr double kField = 50000;
constexpr double kDip = 60;

// The probe's configuration: identity, status and a sensor sample of inclination
// 30°, azimuth 120° and gravity tool face 45° in the well's field.
std::string probeConfiguration()
{
    SurveyStation station;
    writeProbeReadings(station.values, {30, 120, 45}, {kField, kDip}, SurveyFlag::SensorUvk);
    using namespace SurveyParam;
    return fmt::format("DSSN:\"P-31\";DMfg:\"2025\";Mfgr:\"Velmora\";DCal:\"C4;B\";Bat2:\"Off\";BatV:27.5;InvF:\"Off\";"
                       "TFO:20;Time:\"260101000000\";Ax:{};Ay:{};Az:{};Mx:{};My:{};Mz:{};Temp:41.5;Gama:55;",
                       station.value(Gx), station.value(Gy), station.value(Gz), station.value(Bx), station.value(By),
                       station.value(Bz));
}

QByteArray coefficientModel()
{
    std::string text = "DSSN:\"P-31\";DCal:\"C4;B\";";
    for (const char* key : {"MxK", "MyK", "MzK", "AxK", "AyK", "AzK"})
        text += std::string(key) + "|1 0.01 0.002|;";
    return QByteArray::fromStdString(text);
}

} // namespace

class DpDiagnosticsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QMixProgressDlg::setReplyTimeout(2000); }
    void diagnosticsFeedTheCompass();
};

void DpDiagnosticsEndToEndTest::diagnosticsFeedTheCompass()
{
    MainWindowFixture::resetHome();
    setSettingValue("admin", 2);
    setQMixWriteGuardNumber(47);
    ScriptedMwdTool probe("MPTx20");
    probe.setVersion("uvDPU V1.5.10 vDPU");
    probe.setConfiguration(parseQMixCommands(sensormodel::downloadRequest() + probeConfiguration()));
    FakeToolTransport transport;
    transport.setTool(probe.responder());

    MainWindowFixture fixture;
    vMainWnd& window = fixture.window();
    window.show();
    MwdWell& well = *MwdWell::instance();
    well.data.be = kField;
    well.data.dip = kDip;
    QVERIFY(MwdBitruns::instance()->setDao(10));

    fixture.trigger("actionDpDiag");
    auto* dialog = qobject_cast<ToolDpTestDlg*>(findTopLevelWindow("ToolDpTestDlg"));
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->pollTimer()->interval(), 500, 10000);

    QSignalSpy changed(dialog, &ToolDpTestDlg::changed);
    dialog->findChild<QCheckBox*>()->setChecked(true);
    // A sample counts once a status reply has given the offset.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->graphView()->toolFaceOffset == 20.0 && changed.count() >= 2, 20000);
    QVERIFY(qAbs(dialog->value(SurveyParam::Inc) - 30.0) < 0.01);
    QVERIFY(qAbs(dialog->value(SurveyParam::GHS) - 25.0) < 0.01);
    QVERIFY(dialog->graphView()->tableText().contains(QRegularExpression(QStringLiteral("GR_CPS:\\s*55\\.00"))));
    const CompassView& compass = *window.form()->compassView;
    QTRY_COMPARE_WITH_TIMEOUT(compass.row(CompassView::ToolFaceRow).valueText(), QStringLiteral("15.0"), 5000);
    QCOMPARE(compass.row(CompassView::IncRow).valueText(), QStringLiteral("30.0"));

    // Zeroing the tool face: the run's DAO in the file and the probe's offsets.
    probe.clearRecords();
    fixture.modal().clickNext(QMessageBox::Yes);
    for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
        if (button->text() == QLatin1String("Set Tool Face to 0"))
            button->click();
    }
    QVERIFY(fixture.modal().waitAllAnswered());
    QCOMPARE(sqlValue(QStringLiteral("SELECT dpDAO FROM br")).toDouble(), 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QMixMessage& request : probe.requests()) {
                if (request.text == "CCod:47;ZTFA!;CCod:0")
                    return true;
            }
            return false;
        }(),
        5000);

    // The coefficients: a file, then compared with the probe holding one changed value.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("P-31 - C4.mdl"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(coefficientModel());
    out.close();
    probe.set(coefficientModel().toStdString());
    probe.set("MzK|1 0.01 0.003|");

    dialog->findChild<QToolButton*>(QStringLiteral("calibrationButton"))->click();
    QPointer<TensorClbModelDlg> coefficients = dialog->coefficientsDialog();
    QVERIFY(coefficients);
    QVERIFY(!dialog->pollTimer()->isActive());
    fixture.modal().triggerNextMenu({QStringLiteral("File...")});
    fixture.modal().chooseNextFile(file);
    coefficients->findChildren<QToolButton*>().at(0)->click();
    QVERIFY(fixture.modal().waitAllAnswered());
    const QString shown = coefficients->view()->toPlainText();
    QVERIFY(shown.contains(QLatin1String("           MxK           MyK           MzK           AxK           AyK           AzK")));
    QVERIFY(shown.contains(QLatin1String("  2.000000e-03  2.000000e-03")));

    // The transfer window closes itself; the answer waits for the box.
    fixture.modal().clickNext(QMessageBox::Ok);
    coefficients->findChildren<QToolButton*>().at(2)->click();
    QVERIFY(fixture.modal().waitAllAnswered(20000));
    QVERIFY(fixture.modal().lastSeenText().endsWith(QLatin1String("|Configurations do NOT match")));
    const QString html = coefficients->view()->toHtml();
    QVERIFY(html.contains(QLatin1String("Expected")) && html.contains(QLatin1String("Actual")));
    QVERIFY(coefficients->view()->toPlainText().contains(QLatin1String("3.000000e-03")));

    // Closing it resumes polling: the next step is due 1000 ms later.
    probe.clearRecords();
    coefficients->accept();
    QVERIFY(dialog->pollTimer()->isActive());
    // A coarse timer may be scheduled up to 5 % late.
    QVERIFY(dialog->pollTimer()->remainingTime() <= 1050);
    QTRY_VERIFY_WITH_TIMEOUT(!probe.requests().empty(), 5000);
    dialog->close();
}

VELMORA_TEST_MAIN(DpDiagnosticsEndToEndTest)
#include "tst_dp_diagnostics_e2e.moc"
