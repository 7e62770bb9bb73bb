/*
 * Tests the sensor coefficient model, its dialog, the diagnostics graph view and the probe
 * diagnostics dialog. Model cases build QMix text of six coefficient lists plus extra entries,
 * then load it from text, files or a scripted probe, store it, and compare it with the probe.
 * Graph cases feed seven-value samples and read back curves, table text and derived values. Dialog
 * cases use a ProbeBench: the dialog sends through a fake transport, replies are injected as if
 * from the bus, and tests move a manual clock and call onPollTimer themselves. ModalAnswerer
 * queues answers for the menus, file choosers and message boxes the clicks open.
 */
#include "base/NullValue.h"
#include "base/Settings.h"
#include "comm/QMixWriteGuard.h"
#include "downhole/well/SensorCoefficientModel.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "downhole/well/ToolDpTestGraphView.h"
#include "project/MwdBitruns.h"
#include "project/MwdWell.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/FixedCalendarClock.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/SurveySensorModel.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyStation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using testsupport::ManualLinkClock;
using testsupport::ModalAnswerer;
using testsupport::TempProject;

namespace {

// One list entry: key, pipe, space-separated values, pipe and semicolon, the form downloadRequest
// uses for lists.
QString coefficientList(const QString& key, const QString& values)
{
    return key + QLatin1Char('|') + values + QStringLiteral("|;");
}

// A model with all six coefficient lists of `values`, plus the extra entries.
QByteArray modelText(const QString& extra, const QString& values = QStringLiteral("1.5 2.5"))
{
    // Extra entries come first. Text lacking any of the six lists is no model, as later cases rely
    // on.
    QString text = extra;
    for (const char* key : {"MxK", "MyK", "MzK", "AxK", "AyK", "AzK"})
        text += coefficientList(QLatin1String(key), values);
    return text.toLatin1();
}

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

// The dialog, talking through a transport of its own, with clocks the test moves.
struct ProbeBench {
    // The calendar is fixed at `now` and the link clock is manual, so clock warnings and silence
    // timeouts depend only on what the test sets.
    explicit ProbeBench(const QDateTime& now = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)))
        : dialog(new ToolDpTestDlg)
    {
        dialog->setClocks(testsupport::fixedCalendar(now), clock);
    }
    // The dialog is deleted in the destructor body, before the transport and clock members are
    // destroyed.
    ~ProbeBench() { delete dialog; }

    // The default address is the probe's; silenceResetsTheDisplayAndOtherSourcesDoNotCount shows
    // replies from another address are not counted.
    void reply(const std::string& text, const std::string& address = "Diag01MPTx20")
    {
        transport.receiveFromBus({address, text});
    }
    // What the dialog sent since the last call.
    QStringList takeSent()
    {
        QStringList texts;
        for (qsizetype i = consumed; i < transport.sentMessages().size(); ++i)
            texts << QString::fromStdString(transport.sentMessages()[i].text);
        // consumed records how far earlier calls read, so each call returns only the messages sent
        // since.
        consumed = transport.sentMessages().size();
        return texts;
    }
    // Answers the version request and drops everything sent so far, so a case starts from an
    // identified probe with nothing pending.
    void identify(const std::string& version = "uvDPU V1.5.10 vDPU")
    {
        reply("Ver:\"" + version + "\"");
        takeSent();
    }
    // Returns the first child of type W whose "text" property equals `text`, for labels, check
    // boxes and buttons alike; nullptr when none matches.
    template <class W>
    W* child(const QString& text) const
    {
        for (W* widget : dialog->findChildren<W*>()) {
            if (widget->property("text").toString() == text)
                return widget;
        }
        return nullptr;
    }
    QLineEdit* field(const char* name) const { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }

    testsupport::FakeToolTransport transport;
    std::shared_ptr<ManualLinkClock> clock = std::make_shared<ManualLinkClock>();
    ToolDpTestDlg* dialog;
    qsizetype consumed = 0;
};

// Writes the sensor values implied by inclination, azimuth and tool face plus field strength and
// dip, flagged SensorUvk.
SurveyStation probeStation(double inclination, double azimuth, double toolFace, double field, double dip)
{
    SurveyStation station;
    testsupport::writeProbeReadings(station.values, {inclination, azimuth, toolFace}, {field, dip},
                                    SurveyFlag::SensorUvk);
    return station;
}

} // namespace

class TestDpDiagnostics : public QObject {
    Q_OBJECT
private slots:
    // Each case starts at admin level 2, where the store button shows; storeNeedsAdminLevelTwo
    // lowers it per row.
    void init()
    {
        setSettingValue("admin", 2);
    }

    // ---- sensor coefficient model ----

    void downloadRequestNamesEveryKeyWithItsType()
    {
        // The request asks for every key with a default of its type. Because it names all six
        // coefficient lists, it also parses as a model itself.
        const std::string request = sensormodel::downloadRequest();
        QCOMPARE(request.size(), size_t(352));
        QCOMPARE(QString::fromStdString(request),
                 QStringLiteral("DWuT:1.0;AzXM:\"On\";TCn:3;SSgn|1 1 1 1 1 1|;Mfs:1.0;Afs:1.666667E+00;"
                                "Tfs:5.000000E+02;DMfg:\" \";DSPN:\" \";DSSN:\" \";DCal:\";;;\";DSMC:2;"
                                "MxK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;MyK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;"
                                "MzK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;AxK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;"
                                "AyK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;AzK|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;"));
        QVERIFY(sensormodel::isModel(parseQMixCommands(request)));
    }

    // The suggested name is the serial, " - ", then the calibration text up to its first ';'. An
    // empty or missing serial becomes "empty", and a missing calibration leaves nothing before
    // ".mdl".
    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("serial and calibration") << "DSSN:\"D123\";DCal:\"A;B;C\";" << "D123 - A.mdl";
        QTest::newRow("empty serial") << "DSSN:\"\";DCal:\"Cal7\";" << "empty - Cal7.mdl";
        QTest::newRow("no keys") << "" << "empty - .mdl";
    }
    void suggestedFileName()
    {
        QFETCH(QString, identity);
        QFETCH(QString, expected);
        TensorClbModelDlg dialog;
        dialog.setModel(modelText(identity), QStringLiteral("t"));
        QCOMPARE(dialog.suggestedFileName(), expected);
    }

    // A model missing one list (AzK renamed AzQ) clears the held text, the suggested name and the
    // view rather than keeping the earlier model.
    void modelWithoutOneCoefficientListEmptiesTheDialog()
    {
        TensorClbModelDlg dialog;
        dialog.setModel(modelText(QStringLiteral("DSSN:\"S1\";")), QStringLiteral("first"));
        QVERIFY(!dialog.modelText().isEmpty());
        QVERIFY(dialog.findChild<QToolButton*>()->isEnabled());

        QByteArray broken = modelText(QStringLiteral("DSSN:\"S1\";"));
        broken.replace("AzK|", "AzQ|");
        dialog.setModel(broken, QStringLiteral("second"));
        QVERIFY(dialog.modelText().isEmpty());
        QVERIFY(dialog.suggestedFileName().isEmpty());
        QVERIFY(dialog.view()->toPlainText().isEmpty());
    }

    // Identity lines print first, then coefficient columns 14 characters wide, each number in
    // scientific form with six decimals. There are as many rows as the longest list has values,
    // three here; the scalar MzK:7 shows as a one-row column.
    void describeLabelsIdentityAndLinesUpColumns()
    {
        QMixValueMap model = parseQMixCommands(
            "DMfg:\"Acme\";TCn:3;MxK|1 2 3|;MyK|4|;MzK:7;AxK|1.5 2.5|;AyK:\"x\";AzK|10 20 30|;");
        const QStringList out = lines(sensormodel::describe(model));
        QCOMPARE(out[0], QStringLiteral("Manufacturer: Acme"));
        QCOMPARE(out[1], QStringLiteral("Part number: "));
        QCOMPARE(out[7], QStringLiteral("Temperature Correction Order: 3"));
        QCOMPARE(out[13], QStringLiteral("Coefficient Data:"));
        QCOMPARE(out[14], QStringLiteral("           MxK           MyK           MzK           AxK           AyK           AzK"));
        // Integer lists print like the others; shorter columns are blank; a string is an empty column.
        QCOMPARE(out[15], QStringLiteral("  1.000000e+00  4.000000e+00  7.000000e+00  1.500000e+00                1.000000e+01"));
        QCOMPARE(out[16], QStringLiteral("  2.000000e+00                              2.500000e+00                2.000000e+01"));
        QCOMPARE(out[17], QStringLiteral("  3.000000e+00                                                          3.000000e+01"));
        QCOMPARE(out.size(), 19);
    }

    // A file within its bound is taken whole, one over it refused unread with the model kept;
    // the store replaces a longer file with the model held.
    void fileLoadTakesTheWholeFileWithinItsBoundAndStoreReplacesTheFile()
    {
        // Buttons as the cases use them: index 0 loads, 1 stores, 2 compares with the tool.
        QTemporaryDir dir;
        const QString spaced = dir.filePath(QStringLiteral("spaced.mdl"));
        // The 9000 spaces before the trailing DCal keep the file within maxFileBytes but show it
        // is read to the end: the view shows "late".
        const QByteArray content = modelText(QStringLiteral("DSSN:\"S9\";")) + QByteArray(9000, ' ') + "DCal:\"late\";";
        QVERIFY(testsupport::writeFileBytes(spaced, content));

        auto* dialog = new TensorClbModelDlg;
        // The QPointer turns null if the dialog is destroyed first, making the final delete a
        // no-op.
        QPointer<TensorClbModelDlg> guard(dialog);
        ModalAnswerer answers;
        answers.triggerNextMenu({QStringLiteral("File...")});
        answers.chooseNextFile(spaced);
        dialog->findChildren<QToolButton*>().at(0)->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(dialog->modelText(), content);
        QVERIFY(dialog->view()->toPlainText().contains(QLatin1String("Calibration: late")));
        QVERIFY(dialog->view()->toPlainText().contains(QStringLiteral("Configuration loaded from file \"%1\"").arg(spaced)));

        const QString over = dir.filePath(QStringLiteral("over.mdl"));
        // Content plus maxFileBytes spaces exceeds the bound whatever content's length; the
        // message gives the bound as 64 KiB and the held model stays content.
        QVERIFY(testsupport::writeFileBytes(over, content + QByteArray(sensormodel::maxFileBytes, ' ')));
        answers.triggerNextMenu({QStringLiteral("File...")});
        answers.chooseNextFile(over);
        answers.clickNext(QMessageBox::Ok);
        dialog->findChildren<QToolButton*>().at(0)->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.lastSeenText(), QStringLiteral("Sensor Coefficients|Cannot read file \"%1\": The file is larger "
                                                        "than 64 KiB.").arg(over));
        QCOMPARE(dialog->modelText(), content);

        // Saving over the longer file leaves only the held model.
        QString offered;
        answers.triggerNextMenu({QStringLiteral("File...")});
        // Also records the name the save chooser offered, built from DSSN S9 and DCal late.
        answers.chooseNextFile(over, &offered);
        dialog->findChildren<QToolButton*>().at(1)->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY(offered.endsWith(QLatin1String("S9 - late.mdl")));
        // The file was longer than content and now holds exactly content, so storing truncates
        // rather than writing over its start.
        QCOMPARE(testsupport::fileBytes(over), content);

        // A file that cannot be written is said.
        answers.triggerNextMenu({QStringLiteral("File...")});
        // A path inside a directory that does not exist cannot be written, and a message box must
        // say so.
        answers.chooseNextFile(dir.filePath(QStringLiteral("missing/dir/x.mdl")));
        answers.clickNext(QMessageBox::Ok);
        dialog->findChildren<QToolButton*>().at(1)->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY(answers.lastSeenText().contains(QLatin1String("Cannot write file")));
        delete guard.data();
    }

    // A value of a coefficient file is taken only when it reads whole as its key holds it, as the
    // model goes to the probe as the file holds it: anything else refuses the file with its line
    // and key, and the model shown stays. A file that is no model is told, not shown as empty.
    void coefficientFileValuesReadWholeOrRefuseTheFile_data()
    {
        QTest::addColumn<QByteArray>("first");  // line 1, before the six lists of line 2
        QTest::addColumn<QString>("refusal");   // after the file's name; empty when read
        // The explicit length 23 keeps the NUL inside the array; the const char* constructor alone
        // would stop before it.
        QTest::newRow("a NUL inside a list") << QByteArray("DSSN:\"S1\";MxK|1.5 2\0.5|", 23)
                                             << "Line 1: the value of MxK holds a NUL byte, which no value may hold";
        QTest::newRow("more after a number in a list") << QByteArray("MxK|1.5 2x|")
                                                       << "Line 1: MxK holds a list of numbers: \"1.5 2x\" is none";
        QTest::newRow("two points in a list") << QByteArray("AzK|1.5.2|")
                                              << "Line 1: AzK holds a list of numbers: \"1.5.2\" is none";
        QTest::newRow("a number for a list") << QByteArray("MxK:1.5") << "Line 1: MxK holds a list of numbers: \"1.5\" is none";
        QTest::newRow("a number for a whole number") << QByteArray("TCn:3.5")
                                                     << "Line 1: TCn holds a whole number: \"3.5\" is none";
        QTest::newRow("a word for a number") << QByteArray("DWuT:abc") << "Line 1: DWuT holds a number: \"abc\" is none";
        QTest::newRow("a word in the signs") << QByteArray("SSgn|1 -1 x|")
                                             << "Line 1: SSgn holds a list of whole numbers: \"1 -1 x\" is none";
        QTest::newRow("a text without quotes") << QByteArray("DSSN:S12") << "Line 1: DSSN holds a text: \"S12\" is none";
        QTest::newRow("a plus sign") << QByteArray("TCn:+3") << "Line 1: TCn holds a whole number: \"+3\" is none";
        // Without a point a value is a whole number to the probe and to the window: 1e-3 would be 1.
        QTest::newRow("an exponent without a point") << QByteArray("DWuT:1e-3")
                                                     << "Line 1: DWuT holds a number: \"1e-3\" is none";
        // Accepted forms: signs, exponents after a point, whole numbers in a number list, DSMC as
        // $1F, and texts in single or double quotes.
        QTest::newRow("minus signs and exponents") << QByteArray("DWuT:-1.5e-3;Mfs:2.5E+1;TCn:-3") << "";
        QTest::newRow("whole numbers in a list of numbers") << QByteArray("SSgn|1 -1 1|;DSMC:$1F") << "";
        QTest::newRow("texts in either quote") << QByteArray("DSSN:'S 12';DCal:\"a;b;c\"") << "";
    }

    void coefficientFileValuesReadWholeOrRefuseTheFile()
    {
        QFETCH(QByteArray, first);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("values.mdl"));
        const QByteArray content = first + '\n' + modelText(QString());
        QVERIFY(testsupport::writeFileBytes(path, content));
        TensorClbModelDlg dialog;
        dialog.setModel(modelText(QStringLiteral("DSSN:\"held\";")), QStringLiteral("held"));
        const QByteArray held = dialog.modelText();
        ModalAnswerer answers;
        answers.triggerNextMenu({QStringLiteral("File...")});
        answers.chooseNextFile(path);
        if (!refusal.isEmpty())
            answers.clickNext(QMessageBox::Ok);
        // Any message box not queued fails the row, so an accepted file must raise none.
        answers.rejectUnexpected();
        dialog.findChildren<QToolButton*>().at(0)->click();
        QVERIFY(answers.waitAllAnswered());
        // A refused file leaves the held model; an accepted one replaces it with the file's bytes
        // unchanged.
        if (!refusal.isEmpty()) {
            QCOMPARE(answers.lastSeenText(), QStringLiteral("Sensor Coefficients|Cannot read file \"%1\": %2").arg(path, refusal));
            QCOMPARE(dialog.modelText(), held);
            return;
        }
        QCOMPARE(dialog.modelText(), content);
    }

    // Entries on separate lines without ';' still parse. The message lists the four missing lists
    // in the order the six are named, and the held model stays shown.
    void aFileThatIsNoModelIsToldAndTheModelStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("partial.mdl"));
        QVERIFY(testsupport::writeFileBytes(path, "DSSN:\"S1\"\nMyK|1 2|\nAzK|3 4|\n"));
        TensorClbModelDlg dialog;
        dialog.setModel(modelText(QStringLiteral("DSSN:\"held\";")), QStringLiteral("held"));
        const QByteArray held = dialog.modelText();
        ModalAnswerer answers;
        answers.triggerNextMenu({QStringLiteral("File...")});
        answers.chooseNextFile(path);
        answers.clickNext(QMessageBox::Ok);
        dialog.findChildren<QToolButton*>().at(0)->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.lastSeenText(),
                 QStringLiteral("Sensor Coefficients|\"%1\" is no coefficient model: it lacks MxK, MzK, AxK, AyK.").arg(path));
        QCOMPARE(dialog.modelText(), held);
        QVERIFY(dialog.view()->toPlainText().contains(QLatin1String("Serial: held")));
    }

    void storeNeedsAdminLevelTwo_data()
    {
        QTest::addColumn<int>("admin");
        QTest::addColumn<bool>("visible");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
    }
    // show() is needed because isVisible is false for any widget not shown. The load button and
    // the window icon are present at every level.
    void storeNeedsAdminLevelTwo()
    {
        QFETCH(int, admin);
        QFETCH(bool, visible);
        setSettingValue("admin", admin);
        TensorClbModelDlg dialog;
        dialog.show();
        QCOMPARE(dialog.findChildren<QToolButton*>().at(1)->isVisible(), visible);
        QVERIFY(dialog.findChildren<QToolButton*>().at(0)->isVisible());
        QVERIFY(!dialog.windowIcon().pixmap(32).isNull());
    }

    void toolLoadAndCompareGoThroughTheProbe()
    {
        // The scripted probe answers on the transport as MPTx20 from the configuration it holds.
        testsupport::ScriptedMwdTool probe("MPTx20");
        testsupport::FakeToolTransport transport;
        transport.setTool(probe.responder());
        const QByteArray fixture = modelText(QStringLiteral("DSSN:\"P77\";DCal:\"C1;x\";"), QStringLiteral("1 0.5 0.25"));
        // The probe holds every entry the download asks for.
        probe.setConfiguration(parseQMixCommands(sensormodel::downloadRequest() + fixture.toStdString()));

        auto* dialog = new TensorClbModelDlg;
        QPointer<TensorClbModelDlg> guard(dialog);
        ModalAnswerer answers;
        answers.triggerNextMenu({QStringLiteral("Tool")});
        dialog->findChildren<QToolButton*>().at(0)->click();
        QVERIFY(answers.waitAllAnswered());
        // The download is asynchronous, so the case waits up to 10 s for the model.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->modelText().isEmpty(), 10000);
        // The fixture's DSSN and DCal follow the request's placeholders in the probe
        // configuration, and the name shows the fixture's values were read: P77 and C1.
        QCOMPARE(dialog->suggestedFileName(), QStringLiteral("P77 - C1.mdl"));
        QVERIFY(dialog->view()->toPlainText().contains(QLatin1String("Configuration downloaded from tool")));

        // Changing AyK on the probe alone makes the compare report a mismatch, with the probe's
        // 0.75 listed under Actual.
        probe.set("AyK|1 0.5 0.75|");
        // The transfer window closes itself once the probe has answered; the answer waits for the box.
        answers.clickNext(QMessageBox::Ok);
        dialog->findChildren<QToolButton*>().at(2)->click();
        QVERIFY(answers.waitAllAnswered(15000));
        QCOMPARE(answers.lastSeenText().section(QLatin1Char('|'), 1), QStringLiteral("Configurations do NOT match"));
        const QString html = dialog->view()->toHtml();
        QVERIFY(html.contains(QLatin1String("Expected")));
        QVERIFY(html.contains(QLatin1String("Actual")));
        QVERIFY(dialog->view()->toPlainText().contains(QLatin1String("7.500000e-01")));
        QVERIFY(html.indexOf(QLatin1String("Actual")) < html.indexOf(QLatin1String("7.500000e-01")));

        // Once the held model has the same AyK, the compare finds both identical.
        dialog->setModel(QByteArray(fixture).replace("AyK|1 0.5 0.25|", "AyK|1 0.5 0.75|"), QStringLiteral("edited"));
        answers.clickNext(QMessageBox::Ok);
        dialog->findChildren<QToolButton*>().at(2)->click();
        QVERIFY(answers.waitAllAnswered(15000));
        QCOMPARE(answers.lastSeenText().section(QLatin1Char('|'), 1), QStringLiteral("Configurations are identical"));
        delete guard.data();
    }

    // ---- graph view ----

    void firstSampleShiftsIntoFifteenZeros()
    {
        // The first sample fills the fifteen earlier points with zeros, so a curve always has 16
        // points at x 0 to 15. Sample order is Gx, Gy, Gz, Bx, By, Bz, temperature.
        ToolDpTestGraphView view;
        view.addSample({0.5, MwdNullValue, 0.1, 0.2, 0.3, 0.4, 30.0});
        const QList<QPointF> gx = view.curvePoints(0);
        QCOMPARE(gx.size(), 16);
        for (int x = 0; x < 15; ++x)
            QCOMPARE(gx[x], QPointF(x, 0));
        QCOMPARE(gx[15], QPointF(15, 0.5));
        QCOMPARE(view.curvePoints(1)[15].y(), MwdNullValue);
        // A new sample shifts the curve left: 0.5 moves to x 14 and 0.7 takes x 15.
        view.addSample({0.7, 0, 0, 0, 0, 0, 0});
        QCOMPARE(view.curvePoints(0)[14].y(), 0.5);
        QCOMPARE(view.curvePoints(0)[15].y(), 0.7);
        // An absent value is plotted, but its cell is empty.
        view.addSample({0.7, MwdNullValue, 0, 0, 0, 0, 0});
        QVERIFY(view.tableText().contains(QRegularExpression(QStringLiteral("Gy:\\s*\\n"))));
    }

    // A six-value sample is dropped whole: curves and values keep the first sample.
    void shortSampleChangesNothing()
    {
        ToolDpTestGraphView view;
        view.addSample({0.5, 0.1, 0.1, 0.2, 0.3, 0.4, 30.0});
        view.addSample({9, 9, 9, 9, 9, 9});
        QCOMPARE(view.curvePoints(0)[15].y(), 0.5);
        QCOMPARE(view.value(SurveyParam::Gx), 0.5);
        QCOMPARE(view.value(SurveyParam::Td), 30.0);
    }

    // Id 259 reads the view's gamma field; 31 and 258 name no value and give MwdNullValue.
    void valueIdsBeyondStation_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<double>("expected");
        QTest::newRow("gamma") << 259u << 55.0;
        QTest::newRow("31") << 31u << MwdNullValue;
        QTest::newRow("258") << 258u << MwdNullValue;
    }
    void valueIdsBeyondStation()
    {
        QFETCH(unsigned, id);
        QFETCH(double, expected);
        ToolDpTestGraphView view;
        view.gamma = 55;
        QCOMPARE(view.value(id), expected);
    }

    void toolFaceOffsetCorrectsGravityToolFace_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("expected");
        // Gravity tool face 10 with offset 20 gives 10 - 20 + 360 = 350; a null offset leaves 10,
        // and inclination is unaffected either way.
        QTest::newRow("offset past zero") << 20.0 << 350.0;
        QTest::newRow("no offset") << MwdNullValue << 10.0;
    }
    void toolFaceOffsetCorrectsGravityToolFace()
    {
        QFETCH(double, offset);
        QFETCH(double, expected);
        const SurveyStation station = probeStation(30, 120, 10, 50000, 60);
        ToolDpTestGraphView view;
        view.toolFaceOffset = offset;
        using namespace SurveyParam;
        view.addSample({station.value(Gx), station.value(Gy), station.value(Gz), station.value(Bx), station.value(By),
                        station.value(Bz), 40});
        QVERIFY(qAbs(view.value(GHS) - expected) < 0.01);
        QVERIFY(qAbs(view.value(Inc) - 30) < 0.01);
    }

    // ---- diagnostics dialog ----

    void waitsForTheProbeWithVersionRequests()
    {
        // Before any version arrives, the dialog sends only "ver;", from construction on, every
        // 700 ms, and shows "---".
        ProbeBench bench;
        QCOMPARE(bench.takeSent(), QStringList{QStringLiteral("ver;")});
        QCOMPARE(bench.dialog->pollTimer()->interval(), 700);
        QCOMPARE(bench.child<QLabel>(QStringLiteral("---")) != nullptr, true);
        bench.clock->advanceMs(700);
        bench.dialog->onPollTimer();
        QCOMPARE(bench.takeSent(), QStringList{QStringLiteral("ver;")});
        QCOMPARE(bench.dialog->pollTimer()->interval(), 700);
    }

    // The vDPU version polls every 500 ms and both MPTx versions every 3600 ms, even the one
    // ending in vDPU. Any other version polls every 1000 ms.
    void versionSetsThePollInterval_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("interval");
        QTest::newRow("vDPU") << "uvDPU V1.5.10 vDPU" << 500;
        QTest::newRow("xxMPTx") << "xxMPTx 2.0 vDPU" << 3600;
        QTest::newRow("qMPTx") << "qMPTx 1.1" << 3600;
        QTest::newRow("other") << "MWD 3.2" << 1000;
    }
    void versionSetsThePollInterval()
    {
        QFETCH(QString, version);
        QFETCH(int, interval);
        ProbeBench bench;
        bench.identify(version.toStdString());
        bench.dialog->onPollTimer();
        QCOMPARE(bench.dialog->pollTimer()->interval(), interval);
        QCOMPARE(bench.field("version")->text(), version);
    }

    void cycleInterleavesSensorRequestsWhileAcquiring_data()
    {
        QTest::addColumn<bool>("acquire");
        QTest::addColumn<QString>("between");
        QTest::newRow("acquiring") << true << "sensor status";
        QTest::newRow("not acquiring") << false << "status status";
    }
    // A cycle is 16 polls: information first, then 15 polls, then information again on the 17th.
    // While acquiring the 15 alternate, sensor on odd steps since step 1 picks pair[0]; otherwise
    // all are status.
    void cycleInterleavesSensorRequestsWhileAcquiring()
    {
        QFETCH(bool, acquire);
        QFETCH(QString, between);
        ProbeBench bench;
        bench.identify();
        bench.child<QCheckBox>(QStringLiteral("Acquire Sensor Data"))->setChecked(acquire);
        const QString information = QString::fromStdString(ToolDpTestDlg::informationRequest());
        const QString status = QString::fromStdString(ToolDpTestDlg::statusRequest());
        const QString sensor = QString::fromStdString(ToolDpTestDlg::sensorRequest());
        QStringList expected{information};
        const QStringList pair = between.split(QLatin1Char(' '));
        for (int step = 1; step < 16; ++step)
            expected << (pair[(step + 1) % 2] == QLatin1String("sensor") ? sensor : status);
        expected << information;
        for (int step = 0; step < 17; ++step)
            bench.dialog->onPollTimer();
        QCOMPARE(bench.takeSent(), expected);
    }

    // The guard opens as "CCod 47", with a space unlike the switch writes, and closes with
    // "CCod:0". In between, DiAF and DiAA are turned off and the identity keys asked for.
    void informationRequestClosesTheGuard()
    {
        setQMixWriteGuardNumber(47);
        QCOMPARE(QString::fromStdString(ToolDpTestDlg::informationRequest()),
                 QStringLiteral("CCod 47;DiAF \"Off\";DiAA \"Off\";DSSN?;DMfg?;Mfgr?;DCal?;CCod:0"));
    }

    // A reply holding sensor readings counts only as a sample: its DSSN never reaches the serial
    // field. changed fires once per reply, Gama lands at id 259 and Temp at Td.
    void sensorReplyIsOnlyASample()
    {
        ProbeBench bench;
        bench.identify();
        QSignalSpy changed(bench.dialog, &ToolDpTestDlg::changed);
        bench.reply("Ax:0.1;Ay:0.2;Az:0.9;Mx:0.3;My:0.1;Mz:0.5;Temp:41;Gama:55;DSSN:\"X1\"");
        QCOMPARE(changed.count(), 1);
        QVERIFY(bench.field("serialNumber")->text().isEmpty());
        QCOMPARE(bench.dialog->value(259), 55.0);
        QCOMPARE(bench.dialog->value(SurveyParam::Td), 41.0);
        // Values that do not read are absent; so is the gamma reading.
        bench.reply("Ax:0.1;Ay:zz;Az:0.9;Mx:0.3;My:0.1;Mz:0.5;Temp:41;Gama:\"n\"");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(bench.dialog->value(SurveyParam::Gy), MwdNullValue);
        QCOMPARE(bench.dialog->value(259), MwdNullValue);
    }

    // Identity fields fill, manufacturer as "Mfgr; DMfg". Unreadable BatV shows 0.00V, InvF
    // "maybe" offers Turn On without an icon, Bat2 On offers Turn Off with one, and unreadable TFO
    // leaves offset 0.
    void statusRepliesFillTheDisplay()
    {
        ProbeBench bench;
        bench.identify();
        bench.reply("DSSN:\"S-42\";DMfg:\"2024\";Mfgr:\"Acme\";DCal:\"C9\"");
        bench.reply("Bat2:\"On\";BatV:xx;Flow:\"On\";InvF:\"maybe\";TFO:oops");
        QCOMPARE(bench.field("serialNumber")->text(), QStringLiteral("S-42"));
        QCOMPARE(bench.field("manufacturer")->text(), QStringLiteral("Acme; 2024"));
        QCOMPARE(bench.field("calibration")->text(), QStringLiteral("C9"));
        QVERIFY(bench.child<QLabel>(QStringLiteral("0.00V")));
        QVERIFY(bench.child<QLabel>(QStringLiteral("Pumps On")));
        QToolButton* battery = bench.child<QToolButton>(QStringLiteral("Turn Off"));
        QVERIFY(battery && battery->isEnabled() && !battery->icon().isNull());
        QToolButton* inverse = bench.child<QToolButton>(QStringLiteral("Turn On"));
        QVERIFY(inverse && inverse->isEnabled() && inverse->icon().isNull());
        QCOMPARE(bench.dialog->graphView()->toolFaceOffset, 0.0);
    }

    // The reply from Diag01MPTx21 does not count, so 5001 ms without the probe clears version,
    // serial and readings, and the dialog goes back to asking for the version.
    void silenceResetsTheDisplayAndOtherSourcesDoNotCount()
    {
        ProbeBench bench;
        bench.identify();
        bench.reply("DSSN:\"S-42\"");
        bench.clock->advanceMs(4000);
        bench.reply("DSSN:\"OTHER\"", "Diag01MPTx21");
        bench.clock->advanceMs(1001);
        bench.dialog->onPollTimer();
        QVERIFY(bench.field("version")->text().isEmpty());
        QVERIFY(bench.field("serialNumber")->text().isEmpty());
        QCOMPARE(bench.dialog->value(SurveyParam::Inc), MwdNullValue);
        QCOMPARE(bench.takeSent(), QStringList{QStringLiteral("ver;")});
    }

    // Tool time is read from twelve digits. 29 s off the bench's fixed time only shows it; 30 s
    // ahead or behind enables setting the clock. A shorter text is not shown.
    void toolClockWarning_data()
    {
        QTest::addColumn<QString>("toolTime");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        QTest::newRow("29 s ahead") << "260304102059" << false << true;
        QTest::newRow("30 s ahead") << "260304102100" << true << true;
        QTest::newRow("30 s behind") << "260304102000" << true << true;
        QTest::newRow("short") << "26030410210" << false << false;
    }
    void toolClockWarning()
    {
        QFETCH(QString, toolTime);
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        ProbeBench bench;
        bench.identify();
        bench.reply("Time:" + toolTime.toStdString());
        QLineEdit* time = bench.field("dateTime");
        QCOMPARE(!time->text().isEmpty(), shown);
        auto* button = bench.dialog->findChild<QToolButton*>(QStringLiteral("setTimeButton"));
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(!button->icon().isNull(), enabled);
        // Setting sends the fixed calendar time and disables the button.
        if (enabled) {
            button->click();
            QCOMPARE(bench.takeSent(), QStringList{QStringLiteral("Time=260304102030")});
            QVERIFY(!button->isEnabled());
        }
    }

    // Each write is wrapped in CCod:47 and CCod:0; InvF is written with ':' and Bat2 with '='. The
    // state in the reply picks whether Turn On or Turn Off is offered.
    void switchesWriteBehindTheGuard_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("written");
        QTest::newRow("inverse flow on") << "InvF" << "InvF:\"Off\"" << "CCod:47;InvF:\"On\";CCod:0";
        QTest::newRow("inverse flow off") << "InvF" << "InvF:\"On\"" << "CCod:47;InvF:\"Off\";CCod:0";
        QTest::newRow("battery 2 on") << "Bat2" << "Bat2:\"Off\"" << "CCod:47;Bat2=\"On\";CCod:0";
    }
    void switchesWriteBehindTheGuard()
    {
        QFETCH(QString, key);
        QFETCH(QString, reply);
        QFETCH(QString, written);
        setQMixWriteGuardNumber(47);
        ProbeBench bench;
        bench.identify();
        bench.reply(reply.toStdString());
        QToolButton* button = bench.child<QToolButton>(reply.contains(QLatin1String("On")) ? QStringLiteral("Turn Off")
                                                                                             : QStringLiteral("Turn On"));
        QVERIFY(button);
        button->click();
        QCOMPARE(bench.takeSent(), QStringList{written});
        // The button stays disabled until the probe's next reply re-enables it.
        QVERIFY(!button->isEnabled());
        bench.reply(reply.toStdString());
        QVERIFY(button->isEnabled());
    }

    // Bit run DAO 10 turns TFO 20 into a shown 10.00°. Answering No leaves DAO, button and sent
    // messages as they were. Answering Yes writes DAO 0 to br, sends ZTFA! behind the guard and
    // disables the button.
    void setToolFaceToZeroAsksFirst()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        QVERIFY(TempProject::setCurrentBitRun({.dao = 10}) > 0);
        setQMixWriteGuardNumber(47);
        ProbeBench bench;
        bench.identify();
        bench.reply("TFO:20");
        QVERIFY(bench.child<QLabel>(QStringLiteral("10.00°")));
        QToolButton* zero = bench.child<QToolButton>(QStringLiteral("Set Tool Face to 0"));
        QVERIFY(zero->isEnabled());

        ModalAnswerer answers;
        answers.clickNext(QMessageBox::No);
        zero->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY(zero->isEnabled());
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT dpDAO FROM br")).toDouble(), 10.0);
        QVERIFY(!bench.takeSent().contains(QStringLiteral("CCod:47;ZTFA!;CCod:0")));

        answers.clickNext(QMessageBox::Yes);
        zero->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY(!zero->isEnabled());
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT dpDAO FROM br")).toDouble(), 0.0);
        QVERIFY(bench.takeSent().contains(QStringLiteral("CCod:47;ZTFA!;CCod:0")));
    }

    // Without a bit run the offset is shown with DAO 0, and reading TFO must not insert a row into
    // br.
    void offsetRowDoesNotMakeABitRun()
    {
        TempProject project;
        ProbeBench bench;
        bench.identify();
        bench.reply("TFO:20");
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM br")).toInt(), 0);
        QVERIFY(bench.child<QLabel>(QStringLiteral("0.00°")));
        QVERIFY(bench.child<QLabel>(QStringLiteral("20.00°")));
    }

    // Opening the coefficients dialog stops polling. Accepting it restarts the timer at 1000 ms,
    // not the 500 ms this version had set, and the dialog is deleted later, which QTRY_VERIFY
    // waits for.
    void coefficientsDialogPausesPolling()
    {
        ProbeBench bench;
        bench.identify();
        bench.dialog->onPollTimer();
        QVERIFY(bench.dialog->pollTimer()->isActive());
        bench.dialog->openSensorCoefficients();
        QVERIFY(!bench.dialog->pollTimer()->isActive());
        QPointer<TensorClbModelDlg> coefficients = bench.dialog->coefficientsDialog();
        QVERIFY(coefficients);
        coefficients->accept();
        QVERIFY(bench.dialog->pollTimer()->isActive());
        QCOMPARE(bench.dialog->pollTimer()->interval(), 1000);
        QTRY_VERIFY(!coefficients);
    }
};

VELMORA_TEST_MAIN(TestDpDiagnostics)
#include "tst_downhole_dp_diagnostics.moc"
