/*
 * Drives the BIU04 calibration utility dialog over a real link to a fake interface block and
 * checks what it asks the block, in what order, and how it reads, writes and exports. Rig bundles
 * the link, the fake box, a manual clock, the dialog and a modal answerer, and each test builds
 * one, optionally without a unit at N, calls open and usually waits for a few polls before acting.
 * The free helpers turn each frame sent to the block into short text such as "id", "p4" or "p8=07
 * 00", so a test can compare whole request sequences as string lists. Other helpers build the raw
 * answer payloads the box sends by hand: identity, float32 coefficients and measurements.
 */
#include "comm/Biu03Connection.h"
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04PulseTestDlg.h"
#include "comm/charts/Biu04TestDlg.h"
#include "comm/charts/Biu04TestParam.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestMain.h"

#include <QChartView>
#include <QDial>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <bit>

#include <memory>

using testsupport::BoxFrame;
using testsupport::FakeReceiverBox;
using testsupport::LinkOnBox;
using testsupport::ManualLinkClock;
using testsupport::ModalAnswerer;

namespace {

// Address of the interface block; every frame counted by framesTo(N) goes to it, and the identity
// request checked below starts with this byte.
constexpr uint8_t N = 0x4E;
constexpr uint32_t kHardware = 0x030100;    // 3.1.0
constexpr uint32_t kSoftware = 0x02030A;    // 2.3.10
// Label text for kHardware and kSoftware; identityPayload carries the same version bytes, so
// hand-made identity answers produce this text too.
const QString kVersions = QStringLiteral("[hw 3.1.0, fw 2.3.10]");

// The utility on a real link to the fake box; the pulse test on a manual clock.
struct Rig {
    // With block false no unit answers at N, so the dialog's identity requests go unanswered and
    // the tests must feed answers by hand with sendFrame. Serial 42 shows as "#0042".
    explicit Rig(bool block = true)
    {
        if (block)
            box.addUnit(N, kHardware, kSoftware, false, 42);
    }
    // Resetting in the body destroys the dialog before every member, including modal, which
    // reverse declaration order would otherwise destroy first; line, whose link the dialog holds,
    // is still alive here.
    ~Rig() { dialog.reset(); }

    // Returns false before any dialog exists when the link does not start, so QVERIFY(rig.open())
    // stops the test early. setClock comes before show, so the dialog has the manual clock from
    // the moment it is shown.
    bool open()
    {
        if (!line.start())
            return false;
        dialog = std::make_unique<Biu04TestDlg>(nullptr, &line.link);
        dialog->setClock(clock);
        dialog->show();
        return true;
    }

    // Until n more requests have gone to the interface block.
    bool waitRequests(size_t n)
    {
        // The target is taken relative to the frames already sent: with 12 frames so far and n = 5
        // it waits for 17. Returns false after 10 s.
        const size_t until = box.framesTo(N).size() + n;
        return QTest::qWaitFor([&] { return box.framesTo(N).size() >= until; }, 10000);
    }

    // Measurement requests are the service frames for parameter 0, shown as "p0", counted over the
    // whole run.
    size_t measurementRequests() const { return box.serviceFrames(0).size(); }
    // Until n more poll steps have asked for a measurement.
    bool waitPolls(size_t n)
    {
        const size_t until = measurementRequests() + n;
        return QTest::qWaitFor([&] { return measurementRequests() >= until; }, 10000);
    }

    QAction* menuAction(const QString& text) const
    {
        // Searches the tool button by its tooltip and then its menu by action text; qFatal ends
        // the process when nothing matches, so a renamed entry fails loudly instead of yielding a
        // null action.
        for (QToolButton* button : dialog->findChildren<QToolButton*>())
            if (button->toolTip() == QStringLiteral("Additional functions"))
                for (QAction* action : button->menu()->actions())
                    if (action->text() == text)
                        return action;
        qFatal("no menu action %s", qPrintable(text));
    }

    QToolButton* calibrateButton(uint id) const
    {
        // Both the tooltip and the clb_cmd property must match; id 1 opens the voltage
        // calibration, as calibrationWritesTheFittedCoefficients checks.
        for (QToolButton* button : dialog->findChildren<QToolButton*>())
            if (button->toolTip() == QStringLiteral("Calibrate") && button->property("clb_cmd").toUInt() == id)
                return button;
        qFatal("no calibrate button %u", id);
    }

    QAction* chartAction(const QString& text) const
    {
        for (QAction* action : dialog->chartView()->actions())
            if (action->text() == text)
                return action;
        qFatal("no chart action %s", qPrintable(text));
    }

    // Exports the chart through the action to the path; the file name the
    // dialog proposed, empty when the dialog was not answered.
    QString exportTo(const QString& actionText, const QString& path)
    {
        QString offered;
        // chooseNextFile answers the next file dialog with path and records the name the dialog
        // proposed in offered.
        modal.chooseNextFile(path, &offered);
        chartAction(actionText)->trigger();
        // fileName drops the directory, giving names such as "biu04-0042.pdf" that follow the
        // serial number.
        return modal.waitAllAnswered() ? QFileInfo(offered).fileName() : QString();
    }

    LinkOnBox line;
    FakeReceiverBox& box = line.box;
    // The test keeps this pointer to advance time with advanceMs after handing it to the dialog.
    std::shared_ptr<ManualLinkClock> clock = std::make_shared<ManualLinkClock>();
    std::unique_ptr<Biu04TestDlg> dialog;
    ModalAnswerer modal;
};

// What a frame to the interface block asks: "id" for the identity, "p<n>" for
// a service parameter and "p<n>=<value in hex>" when it carries a value.
QString requestText(const BoxFrame& frame)
{
    // Command 0x00 is the identity request; every other frame is read as a service request whose
    // first two payload bytes hold the parameter number.
    if (frame.command == 0x00)
        return QStringLiteral("id");
    // Low byte first: payload 08 00 07 00 gives "p8", then the next line appends "=07 00".
    QString text = QStringLiteral("p%1").arg(uint8_t(frame.payload[0]) | uint8_t(frame.payload[1]) << 8);
    if (frame.payload.size() > 2)
        text += u'=' + QString::fromLatin1(frame.payload.mid(2).toHex(' ').toUpper());
    return text;
}

// The requests to the interface block, repeats in a row taken as one.
QStringList requestSequence(const FakeReceiverBox& box)
{
    // Consecutive equal requests merge, so a poll that repeats an unanswered "id id id" before
    // "p4" yields "id", "p4": the sequence shows order, not counts.
    QStringList sequence;
    for (const BoxFrame& frame : box.framesTo(N)) {
        const QString text = requestText(frame);
        if (sequence.isEmpty() || sequence.last() != text)
            sequence << text;
    }
    return sequence;
}

// The next two distinct requests after the first such request.
QStringList requestsAfter(const FakeReceiverBox& box, const QString& request)
{
    const QStringList sequence = requestSequence(box);
    // indexOf finds the first occurrence; when the request has not been sent yet the result is
    // empty, and near the end mid may return fewer than two entries, so QTRY_COMPARE keeps
    // retrying until both follow.
    const qsizetype at = sequence.indexOf(request);
    return at < 0 ? QStringList() : sequence.mid(at + 1, 2);
}

QByteArray identityPayload(int size, uint16_t serial)
{
    // The full answer is 11 bytes: three zero bytes, the hardware and software version bytes, then
    // the serial low byte first. left(size) cuts it as identityAnswers_data needs, e.g. 9 drops
    // the whole serial and 8 cuts into the software version.
    const QByteArray full = QByteArray::fromHex("000000" "030100" "02030A") + char(serial & 0xFF) + char(serial >> 8);
    return full.left(size);
}

QByteArray floatBytes(float value)
{
    // Same bit pattern, stored little-endian: 12.5f becomes 00 00 48 41, the bytes
    // capacityBiasIsWrittenAndReadBack looks for in the "p4=" write.
    const auto bits = qToLittleEndian(std::bit_cast<uint32_t>(value));
    return QByteArray(reinterpret_cast<const char*>(&bits), sizeof bits);
}

QByteArray measurementData(uint16_t voltage, uint16_t current, uint32_t pressure)
{
    // Eight bytes: voltage and current as little-endian u16, pressure as u32; measurementData(1,
    // 2, 3) is 01 00 02 00 03 00 00 00.
    QByteArray data(8, '\0');
    qToLittleEndian(voltage, data.data());
    qToLittleEndian(current, data.data() + 2);
    qToLittleEndian(pressure, data.data() + 4);
    return data;
}

} // namespace

class Biu04UtilityTest : public QObject {
    Q_OBJECT
private slots:
    void withoutBlockOnlyTheIdentityIsAsked();
    void blockIsReadInOrderThenMeasured();
    void identityAnswers_data();
    void identityAnswers();
    void shortServiceAnswersAreIgnored_data();
    void shortServiceAnswersAreIgnored();
    void newSerialNumberIsReadBack();
    void capacityBiasIsWrittenAndReadBack();
    void switchesSendTheirParameter();
    void pulseTestAlternatesWithItsTimes();
    void calibrationWritesTheFittedCoefficients();
    void csvOfAFreshWindowHoldsZeros();
    void pdfIsOneA4Page();
};

void Biu04UtilityTest::withoutBlockOnlyTheIdentityIsAsked()
{
    Rig rig(false);
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(rig.open());
    // Six requests show that the identity is asked again and again while no answer comes.
    QVERIFY(QTest::qWaitFor([&] { return rig.box.framesTo(N).size() >= 6; }, 10000));
    const qint64 ms = elapsed.elapsed();
    const std::vector<BoxFrame> frames = rig.box.framesTo(N);
    // Never faster than one request per poll step.
    QVERIFY2(qint64(frames.size()) <= ms / Biu04TestDlg::pollPeriodMs + 2,
             qPrintable(QStringLiteral("%1 requests in %2 ms").arg(frames.size()).arg(ms)));
    for (const BoxFrame& frame : frames)
        QCOMPARE(frame.bytes.toHex(' ').toUpper(), QByteArray("4E 46 00 00 08"));
    for (uint id = 1; id <= 3; ++id)
        QCOMPARE(rig.dialog->channel(id)->series()->count(), 0);
    QVERIFY(rig.dialog->serialLabel()->text().isEmpty());
}

void Biu04UtilityTest::blockIsReadInOrderThenMeasured()
{
    Rig rig;
    rig.box.setMeasurementScript([](uint64_t) { return FakeReceiverBox::Codes{20000, 700, 0x00ABCDEF}; });
    QVERIFY(rig.open());
    QVERIFY(rig.waitPolls(3));
    const QStringList sequence = requestSequence(rig.box);
    // Identity first, then the bias (p4), the three channels' coefficients (p1 to p3), and only
    // then measurements (p0).
    QCOMPARE(sequence.mid(0, 6), (QStringList{"id", "p4", "p1", "p2", "p3", "p0"}));
    // Size 6 means that after p0 starts nothing new is asked; the repeated p0 requests merge into
    // one entry.
    QCOMPARE(sequence.size(), 6);
    QCOMPARE(rig.dialog->serialLabel()->text(), QStringLiteral("Serial: #0042 ") + kVersions);

    // The block's coefficients replace the window's own.
    Biu04TestParam* voltage = rig.dialog->channel(1);
    Biu04TestParam* current = rig.dialog->channel(2);
    Biu04TestParam* pressure = rig.dialog->channel(3);
    // Comparing with float values widened to double shows that the coefficients came from the
    // block as float32, not from the window's defaults.
    QCOMPARE(voltage->slope(), double(0.00103f));
    QCOMPARE(current->offset(), double(-10.5f));
    QCOMPARE(pressure->slope(), double(1.2104222e-6f));
    QTRY_COMPARE_WITH_TIMEOUT(pressure->meanCode(), double(0x00ABCDEF), 10000);
    QCOMPARE(voltage->chartValue(199), 20000 * double(0.00103f) + double(-0.04f));
    QCOMPARE(current->chartValue(199), 700 * double(0.0268f) + double(-10.5f));
    QCOMPARE(pressure->chartValue(199), 0x00ABCDEF * double(1.2104222e-6f));
    // 0x00ABCDEF is 11259375; times 1.2104222e-6 it is about 13.6286, shown with two decimals as
    // 13.63. Voltage: 20000 × 0.00103 − 0.04 = 20.56.
    QCOMPARE(pressure->valueLabel()->text(), QStringLiteral("<b>13.63</b> mA"));
    QCOMPARE(voltage->valueLabel()->text(), QStringLiteral("<b>20.56</b> V"));
}

void Biu04UtilityTest::identityAnswers_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("next");
    // Sizes 11 to 9 give a label and move on to p4; the serial shows only when both of its bytes
    // arrived. At size 8 or less the label stays empty and the poll asks "id" again.
    QTest::newRow("full") << 11 << QStringLiteral("Serial: #0042 ") + kVersions << "p4";
    QTest::newRow("one byte of the serial") << 10 << kVersions << "p4";
    QTest::newRow("no serial") << 9 << kVersions << "p4";
    QTest::newRow("software version cut") << 8 << QString() << "id";
    QTest::newRow("status only") << 1 << QString() << "id";
}

// The identity is read only as far as the answer holds it.
void Biu04UtilityTest::identityAnswers()
{
    QFETCH(int, size);
    QFETCH(QString, label);
    QFETCH(QString, next);
    Rig rig(false);
    // With the sampler silent, only the frames sent by hand here reach the dialog.
    rig.box.setSamplerAnswers(false);
    QVERIFY(rig.open());
    rig.box.sendFrame(N, 0x00, identityPayload(size, 42));
    // Measurements are taken whenever they come: this one marks that the identity went before.
    rig.box.sendFrame(N, 0xA0, FakeReceiverBox::serviceAnswer(0, measurementData(1, 2, 3)));
    // The test expects a single measurement to make the series 200 points long, where a fresh
    // window has none.
    QTRY_COMPARE(rig.dialog->channel(1)->series()->count(), 200);
    QCOMPARE(rig.dialog->serialLabel()->text(), label);
    // After five more requests the latest one shows where the poll went next.
    QVERIFY(rig.waitRequests(5));
    QCOMPARE(requestText(rig.box.framesTo(N).back()), next);
}

void Biu04UtilityTest::shortServiceAnswersAreIgnored_data()
{
    QTest::addColumn<QByteArray>("payload");
    // Two floats make eight bytes; each row cuts its answer short, the voltage one to 7, the
    // pressure one to 4 and the bias to 3 of its 4. The last row is a raw two-byte payload passed
    // as it stands rather than through serviceAnswer.
    const QByteArray coefficients = floatBytes(0.5f) + floatBytes(1.0f);
    QTest::newRow("measurement") << FakeReceiverBox::serviceAnswer(0, measurementData(1, 2, 3).left(7));
    QTest::newRow("voltage coefficients") << FakeReceiverBox::serviceAnswer(1, coefficients.left(7));
    QTest::newRow("pressure coefficients") << FakeReceiverBox::serviceAnswer(3, coefficients.left(4));
    QTest::newRow("capacity bias") << FakeReceiverBox::serviceAnswer(4, floatBytes(2.0f).left(3));
    QTest::newRow("parameter number cut") << QByteArray::fromHex("0004");
}

// Each kind of answer is read only when the frame holds all it reads; a
// shorter one changes nothing, and the poll asks again.
void Biu04UtilityTest::shortServiceAnswersAreIgnored()
{
    QFETCH(QByteArray, payload);
    Rig rig(false);
    rig.box.setSamplerAnswers(false);
    QVERIFY(rig.open());
    rig.box.sendFrame(N, 0x00, identityPayload(11, 1));
    QTRY_VERIFY(rig.dialog->serialLabel()->text().startsWith(QStringLiteral("Serial: #0001")));
    rig.box.sendFrame(N, 0xA0, payload);
    // A second identity after the short frame: once the label shows #0007, the short frame sent
    // before it on the same link has been handled.
    rig.box.sendFrame(N, 0x00, identityPayload(11, 7));
    QTRY_VERIFY(rig.dialog->serialLabel()->text().startsWith(QStringLiteral("Serial: #0007")));

    for (uint id = 1; id <= 3; ++id) {
        QCOMPARE(rig.dialog->channel(id)->series()->count(), 0);
        QVERIFY(!rig.dialog->channel(id)->coefficientsRead());
    }
    // The window's own coefficients stay, not the 0.5 and 1.0 of the cut answer.
    QCOMPARE(rig.dialog->channel(1)->slope(), 0.001032);
    QCOMPARE(rig.dialog->channel(3)->offset(), -0.05);
    QVERIFY(rig.waitRequests(5));
    // The bias was never read whole, so the poll is still at p4.
    QCOMPARE(requestText(rig.box.framesTo(N).back()), QStringLiteral("p4"));
}

void Biu04UtilityTest::newSerialNumberIsReadBack()
{
    Rig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.waitPolls(1));
    int proposed = -1;
    int highest = -1;
    rig.modal.answerNext([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        // The dialog proposes the current serial, 42; setting 0x10000 then reads back the clamped
        // upper limit, 65535, before 7 is entered.
        proposed = input->intValue();
        input->setIntValue(0x10000);
        highest = input->intValue();
        input->setIntValue(7);
        input->accept();
    });
    rig.menuAction(QStringLiteral("Change serial number..."))->trigger();
    QVERIFY(rig.modal.waitAllAnswered());
    // seen records each modal as "title|label".
    QCOMPARE(rig.modal.seen(), QStringList{"BIU04 Calibration Utility|Enter new serial number"});
    QCOMPARE(proposed, 42);
    QCOMPARE(highest, 65535);
    QTRY_COMPARE(rig.dialog->serialLabel()->text(), QStringLiteral("Serial: #0007 ") + kVersions);
    QCOMPARE(rig.box.serialNumber(), 7);
    // Then the identity is read again, and measurements go on.
    QTRY_COMPARE(requestsAfter(rig.box, QStringLiteral("p8=07 00")), (QStringList{"id", "p0"}));
}

void Biu04UtilityTest::capacityBiasIsWrittenAndReadBack()
{
    Rig rig;
    // The box's bias is read at startup through p4 and is what the dialog proposes.
    rig.box.setCapacityBias(3.25f);
    QVERIFY(rig.open());
    QVERIFY(rig.waitPolls(1));
    double proposed = 0.0;
    int decimals = 0;
    rig.modal.answerNext([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        proposed = input->doubleValue();
        decimals = input->doubleDecimals();
        input->setDoubleValue(12.5);
        input->accept();
    });
    rig.menuAction(QStringLiteral("Change capacity bias..."))->trigger();
    QVERIFY(rig.modal.waitAllAnswered());
    QCOMPARE(rig.modal.seen(), QStringList{"Capacity bias|Capacity bias"});
    QCOMPARE(proposed, 3.25);
    QCOMPARE(decimals, 2);
    // Then the bias is read again, and measurements go on.
    QTRY_COMPARE(requestsAfter(rig.box, QStringLiteral("p4=00 00 48 41")), (QStringList{"p4", "p0"}));

    // The second opening proposes 12.5, so the value read back from the box is what the dialog
    // holds; rejecting leaves it unanswered.
    rig.modal.answerNext([&](QWidget* w) {
        proposed = qobject_cast<QInputDialog*>(w)->doubleValue();
        qobject_cast<QDialog*>(w)->reject();
    });
    rig.menuAction(QStringLiteral("Change capacity bias..."))->trigger();
    QVERIFY(rig.modal.waitAllAnswered());
    QCOMPARE(proposed, 12.5);
}

void Biu04UtilityTest::switchesSendTheirParameter()
{
    Rig rig(false);
    QVERIFY(rig.open());
    const QList<QPushButton*> buttons = rig.dialog->findChildren<QPushButton*>();
    QStringList texts;
    for (QPushButton* button : buttons) {
        texts << button->text();
        button->click();
    }
    // Two pairs of buttons, in child order; each pair drives one parameter.
    QCOMPARE(texts, (QStringList{"On", "Off", "On", "Off"}));
    QTRY_COMPARE(rig.box.framesTo(N, 0xA0).size(), size_t(4));
    QStringList sent;
    for (const BoxFrame& frame : rig.box.framesTo(N, 0xA0))
        sent << requestText(frame);
    // Parameter 10 for the first pair, 11 for the second, each sent as 1 or 0 in a little-endian
    // u16; the pulse test below drives parameter 11 too.
    QCOMPARE(sent, (QStringList{"p10=01 00", "p10=00 00", "p11=01 00", "p11=00 00"}));
}

// On 500 ms, off 1000 ms, to the poll step; measurements go on between.
void Biu04UtilityTest::pulseTestAlternatesWithItsTimes()
{
    Rig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.waitPolls(1));
    const auto pulses = [&] {
        QStringList sent;
        for (const BoxFrame& frame : rig.box.serviceFrames(11))
            sent << requestText(frame);
        return sent;
    };
    rig.menuAction(QStringLiteral("Pulse test..."))->trigger();
    auto* pulseTest = rig.dialog->findChild<Biu04TestDlg::PulseTestDlg*>();
    QVERIFY(pulseTest && pulseTest->isVisible());
    QCOMPARE(pulseTest->windowTitle(), QStringLiteral("Pulse test"));
    QCOMPARE(pulseTest->onDial()->value(), 500);
    QCOMPARE(pulseTest->offDial()->value(), 1000);
    // The pulse test switches on as soon as it opens.
    QTRY_COMPARE(pulses(), QStringList{"p11=01 00"});
    QList<QLabel*> labels = pulseTest->findChildren<QLabel*>();
    QCOMPARE(labels.at(0)->text(), QStringLiteral("<b>[ON]</b>"));
    QCOMPARE(labels.at(1)->text(), QStringLiteral("OFF"));

    // Polls before and after advancing 499 ms give the dialog time to act; no switch comes until
    // the full 500 ms has passed.
    QVERIFY(rig.waitPolls(3));
    rig.clock->advanceMs(499);
    QVERIFY(rig.waitPolls(3));
    QCOMPARE(pulses().size(), 1);
    rig.clock->advanceMs(1);
    QTRY_COMPARE(pulses().size(), 2);
    QCOMPARE(pulses().last(), QStringLiteral("p11=00 00"));
    QCOMPARE(labels.at(0)->text(), QStringLiteral("ON"));
    QCOMPARE(labels.at(1)->text(), QStringLiteral("<b>[OFF]</b>"));
    rig.clock->advanceMs(999);
    QVERIFY(rig.waitPolls(3));
    QCOMPARE(pulses().size(), 2);
    rig.clock->advanceMs(1);
    QTRY_COMPARE(pulses().size(), 3);
    QCOMPARE(pulses().last(), QStringLiteral("p11=01 00"));

    // The spin box and the dial follow each other; the new time counts from the next switch.
    pulseTest->findChildren<QSpinBox*>().at(0)->setValue(50);
    QCOMPARE(pulseTest->onDial()->value(), 50);
    // Triggering the menu again while the pulse test is open makes no second dialog.
    rig.menuAction(QStringLiteral("Pulse test..."))->trigger();
    QCOMPARE(rig.dialog->findChildren<Biu04TestDlg::PulseTestDlg*>().size(), 1);

    // Closed, the test stops where it was: nothing more is sent.
    pulseTest->close();
    QTRY_VERIFY(rig.dialog->findChildren<Biu04TestDlg::PulseTestDlg*>().isEmpty());
    // Five seconds cover several on and off periods, yet nothing more is sent after the close.
    rig.clock->advanceMs(5000);
    QVERIFY(rig.waitPolls(3));
    QCOMPARE(pulses().size(), 3);
}

// Two measurements give y = 0.002 × code − 1; Write sends them to the block.
void Biu04UtilityTest::calibrationWritesTheFittedCoefficients()
{
    Rig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.waitPolls(1));
    Biu04TestParam* voltage = rig.dialog->channel(1);
    QString formula;
    // The calibration dialog's own questions come while it is answered: a second answerer takes them.
    ModalAnswerer inner;
    rig.modal.answerNext([&](QWidget* w) {
        // When the modal is not a CalibrateDlg, the guard still rejects it and formula stays
        // empty, so the comparison below fails.
        auto* dialog = qobject_cast<Biu04TestDlg::CalibrateDlg*>(static_cast<QDialog*>(w));
        const auto close = qScopeGuard([w] { static_cast<QDialog*>(w)->reject(); });
        if (!dialog)
            return;
        const auto click = [dialog](const QString& text) {
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
                if (button->text() == text)
                    button->click();
        };
        for (const char* measured : {"1.0", "3.0"}) {
            // inner answers the input dialog that each Add opens, with the meter readings 1.0 and
            // 3.0.
            inner.acceptNextInput(QString::fromLatin1(measured));
            click(QStringLiteral("&Add..."));
        }
        // The operator types the codes the meter readings belong to.
        voltage->measurements()->item(0, 0)->setText(QStringLiteral("1000.0"));
        voltage->measurements()->item(1, 0)->setText(QStringLiteral("2000.0"));
        click(QStringLiteral("Ca&lculate"));
        formula = dialog->findChildren<QLabel*>().at(1)->text();
        dialog->writeButton->click();
        dialog->readButton->click();
    });
    rig.calibrateButton(1)->click();
    QVERIFY(rig.modal.waitAllAnswered());
    QCOMPARE(rig.modal.seen().first(), QStringLiteral("Voltage calibration"));
    QCOMPARE(formula, QStringLiteral("y = 2.0000E-03 × ADC + -1.0000E+00 (V)"));

    const auto written = [&] {
        // Index of the first parameter-1 frame with a payload beyond the number, i.e. the write;
        // with none it equals the frame count, so the wait below holds only once the write and a
        // later frame exist.
        const std::vector<BoxFrame> frames = rig.box.serviceFrames(1);
        return std::find_if(frames.begin(), frames.end(), [](const BoxFrame& f) { return f.payload.size() > 2; })
            - frames.begin();
    };
    QTRY_VERIFY(written() + 1 < qsizetype(rig.box.serviceFrames(1).size()));
    const std::vector<BoxFrame> frames = rig.box.serviceFrames(1);
    // After 01 00 for parameter 1 come 0.002f as 6F 12 03 3B and −1.0f as 00 00 80 BF, both
    // little-endian float32.
    QCOMPARE(frames[written()].bytes.toHex(' ').toUpper(), QByteArray("4E 46 A0 0A 01 00 6F 12 03 3B 00 00 80 BF D9"));
    QCOMPARE(frames[written()].lead.toHex(' ').toUpper(), QByteArray("FF FF FF"));
    // The frame after the write is the read that Read asked for.
    QCOMPARE(requestText(frames[written() + 1]), QStringLiteral("p1"));
    // The block answers the read with what it was given, as float32.
    QTRY_COMPARE(voltage->slope(), double(0.002f));
    QCOMPARE(voltage->offset(), -1.0);
}

void Biu04UtilityTest::csvOfAFreshWindowHoldsZeros()
{
    Rig rig(false);
    QVERIFY(rig.open());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fresh.csv"));
    // With no block the serial is 0, so the proposed name is biu04-0000.csv.
    QCOMPARE(rig.exportTo(QStringLiteral("Export to &CSV-file..."), path), QStringLiteral("biu04-0000.csv"));
    QCOMPARE(rig.modal.seen().first(), QStringLiteral("Export to CSV"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // A header, 200 rows and an empty entry after the final newline.
    QCOMPARE(lines.size(), 202);
    QCOMPARE(lines.first(), QByteArray("Voltage;Current;Pressure"));
    for (int i = 1; i <= 200; ++i)
        QCOMPARE(lines[i], QByteArray("0.0000;0.0000;0.0000"));
    QCOMPARE(lines.last(), QByteArray());

    // A file that cannot be written is passed over without a message.
    rig.modal.chooseNextFile(dir.filePath(QStringLiteral("missing/folder.csv")));
    rig.chartAction(QStringLiteral("Export to &CSV-file..."))->trigger();
    QVERIFY(rig.modal.waitAllAnswered());
    // Only the two file dialogs were seen, so the failed write brought no message box, and the
    // missing folder was not created.
    QCOMPARE(rig.modal.seen().size(), 2);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

void Biu04UtilityTest::pdfIsOneA4Page()
{
    Rig rig;
    QVERIFY(rig.open());
    QTRY_VERIFY(rig.dialog->serialLabel()->text().startsWith(QStringLiteral("Serial: #0042")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    QCOMPARE(rig.exportTo(QStringLiteral("Export to &PDF..."), path), QStringLiteral("biu04-0042.pdf"));
    QCOMPARE(rig.modal.seen().first(), QStringLiteral("Export to PDF"));

    const QMap<QString, QString> info = testsupport::pdfInfo(path);
    // pdfInfo returns an empty map when the pdfinfo tool did not run, which this reports
    // separately from a wrong page.
    QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) did not run");
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Tool Power"));
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Velmora"));
    QVERIFY2(info.value(QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
             qPrintable(info.value(QStringLiteral("Page size"))));
}

VELMORA_TEST_MAIN(Biu04UtilityTest)
#include "tst_biu04_utility.moc"
