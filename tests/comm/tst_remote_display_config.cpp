/*
 * Drives the remote display configuration dialog over a link to a fake receiver box and checks the
 * frames each control makes the link send. Rig starts the link, builds the dialog on it and finds
 * a button or menu action by its text. commandsSent queues a sentinel display-text frame and waits
 * until the box has it, so every frame sent earlier is there too. ModalAnswerer queues answers for
 * the dialog's input and message boxes before the control is used. The show checkboxes write
 * process-wide flags, which SavedFlags puts back after each test.
 */
#include "comm/BiuUnitCommands.h"
#include "comm/RemoteDisplayFlags.h"
#include "comm/ToolRdpConfigDlg.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using testsupport::BoxFrame;
using testsupport::LinkOnBox;
using testsupport::ModalAnswerer;

namespace {

// Destination values that commandsSent keeps: every frame to Rdp, and only the counter-settings
// command to Icc.
constexpr uint8_t Rdp = 0x40;
constexpr uint8_t Icc = 0x4D;
// How long commandsSent waits for the sentinel before giving up.
constexpr int waitMs = 10000;
// Text of the last frame each collection sends; no control under test sends it, so its arrival
// marks the end.
const QByteArray sentinel = "end of test";

// The dialog on a link to the fake box.
struct Rig {
    // Unconnected, the link has never had its port open.
    explicit Rig(bool connected = true)
    {
        // Unconnected, start() is never called and started stays false.
        started = connected && on.start();
        // The dialog keeps a pointer to on.link. Because dialog is declared after on, it is
        // destroyed first.
        dialog = std::make_unique<ToolRdpConfigDlg>(nullptr, &on.link);
    }

    void use(const QString& control)
    {
        // Push buttons are searched first, then the actions of the tool button's menu. The first
        // match by text, & mnemonic included, is clicked or triggered, and the search ends there.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == control)
                return button->click();
        for (QAction* action : dialog->findChild<QToolButton*>()->menu()->actions())
            if (action->text() == control)
                return action->trigger();
        // QFAIL records the failure and returns from use only; the calling test goes on to its
        // next check.
        QFAIL(qPrintable("no control " + control));
    }

    // What the dialog made the link send to the display and the depth-logging
    // unit, as whole frames, up to a last frame the test queues itself.
    QList<QByteArray> commandsSent()
    {
        on.link.sendDisplayText(sentinel.toStdString());
        const QByteArray last = QByteArray::fromStdString(buildDisplayTextFrame(sentinel.toStdString()));
        QList<QByteArray> frames;
        // The box's frames are collected again on each poll until they include the sentinel or
        // waitMs passes.
        const bool arrived = QTest::qWaitFor([&] {
            frames.clear();
            for (const BoxFrame& frame : on.box.frames())
                if (frame.destination == Rdp || (frame.destination == Icc && frame.command == kBiuCounterSettingsCommand))
                    frames << frame.bytes;
            return frames.contains(last);
        }, waitMs);
        // The sentinel is removed, so an expected empty list means the dialog sent nothing.
        frames.removeAll(last);
        // A time-out adds a marker entry, so the compare fails with a visible reason instead of a
        // silently short list.
        if (!arrived)
            frames << "(the line stopped)";
        return frames;
    }

    LinkOnBox on;
    bool started = false;
    std::unique_ptr<ToolRdpConfigDlg> dialog;
};

QByteArray frameOf(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes);
}

QByteArray displayText(const char* text)
{
    return frameOf(buildDisplayTextFrame(text));
}

// The flags as the process holds them, put back after the test.
struct SavedFlags {
    ~SavedFlags()
    {
        remoteDisplayShowAzimuth = azimuth;
        remoteDisplayShowInclination = inclination;
    }
    // These members copy the globals when the object is made, so it must be declared before the
    // test changes the flags.
    bool azimuth = remoteDisplayShowAzimuth;
    bool inclination = remoteDisplayShowInclination;
};

} // namespace

class TestRemoteDisplayConfig : public QObject {
    Q_OBJECT
private slots:
    void controlSendsItsCommand_data();
    void controlSendsItsCommand();
    void toolfaceIsAskedFirst_data();
    void toolfaceIsAskedFirst();
    void showChecksSetTheProcessFlags_data();
    void showChecksSetTheProcessFlags();
    void commandWithoutAnOpenLineIsToldNotSent_data();
    void commandWithoutAnOpenLineIsToldNotSent();
};

void TestRemoteDisplayConfig::controlSendsItsCommand_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("brightness");   // put on the slider first
    QTest::addColumn<QByteArray>("frame");

    // A brightness of 0 leaves the slider as the dialog opens it, where Set sends ~B4. Other
    // values are put on the slider, which clamps them to 1..8 before Set reads it: 12 gives ~B8
    // and -3 gives ~B1.
    QTest::newRow("brightness as opened") << "&Set" << 0 << displayText("~B4");
    QTest::newRow("brightest") << "&Set" << 8 << displayText("~B8");
    QTest::newRow("slider stops at 8") << "&Set" << 12 << displayText("~B8");
    QTest::newRow("slider stops at 1") << "&Set" << -3 << displayText("~B1");
    QTest::newRow("encoder on") << "&Enable" << 0 << displayText("~D1");
    QTest::newRow("encoder off") << "&Disable" << 0 << displayText("~D0");
    // The clock frame carries the injected time 07:05:09 as two digits each for hours, minutes and
    // seconds.
    QTest::newRow("clock") << "&Set device clock" << 0 << displayText("~T070509");
    QTest::newRow("reset") << "&Reset device" << 0 << displayText("~RST");
    QTest::newRow("counter inverse on") << "&ICC inverse ON" << 0 << frameOf(buildIccInverseFrame(true));
    QTest::newRow("counter inverse off") << "&ICC inverse OFF" << 0 << frameOf(buildIccInverseFrame(false));
}

void TestRemoteDisplayConfig::controlSendsItsCommand()
{
    QFETCH(QString, control);
    QFETCH(int, brightness);
    QFETCH(QByteArray, frame);
    Rig rig;
    QVERIFY(rig.started);
    // The clock source is replaced so the clock frame does not depend on the real time.
    rig.dialog->setClock([] { return QTime(7, 5, 9); });
    // 0 means keep the opening value, since setting 0 would clamp to 1.
    if (brightness != 0)
        rig.dialog->findChild<QSlider*>()->setValue(brightness);

    rig.use(control);
    // One control must send exactly one frame.
    QCOMPARE(rig.commandsSent(), QList<QByteArray>{frame});
}

void TestRemoteDisplayConfig::toolfaceIsAskedFirst_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("360") << true;
    QTest::newRow("cancelled") << false;
}

void TestRemoteDisplayConfig::toolfaceIsAskedFirst()
{
    QFETCH(bool, accepted);
    Rig rig;
    QVERIFY(rig.started);
    // Answers are queued before use(), because the dialog's modal input runs inside that call.
    ModalAnswerer answerer;
    if (accepted)
        answerer.acceptNextInput("360");
    else
        answerer.rejectNext();

    rig.use("&Set toolface...");
    QVERIFY(answerer.waitAllAnswered());
    // seen() records each answered dialog as title|text; section takes the title.
    QCOMPARE(answerer.seen().value(0).section('|', 0, 0), "Set toolface");
    // Accepting 360 sends the frame buildDisplayValueFrame makes from 7 and 360.0; cancelling
    // sends nothing.
    const QList<QByteArray> expected = accepted ? QList<QByteArray>{frameOf(buildDisplayValueFrame(7, 360.0))}
                                                : QList<QByteArray>{};
    QCOMPARE(rig.commandsSent(), expected);
}

void TestRemoteDisplayConfig::showChecksSetTheProcessFlags_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("checked");       // as opened, with azimuth off and inclination on
    QTest::addColumn<bool>("azimuth");       // the flags after one click
    QTest::addColumn<bool>("inclination");
    QTest::newRow("azimuth") << "Show &Azimuth" << false << true << true;
    QTest::newRow("inclination") << "Show &Inclination" << true << false << false;
}

void TestRemoteDisplayConfig::showChecksSetTheProcessFlags()
{
    QFETCH(QString, check);
    QFETCH(bool, checked);
    QFETCH(bool, azimuth);
    QFETCH(bool, inclination);
    // Because it is made before the flags change, the destructor puts back the values from before
    // the test, also when a check fails and returns early.
    const SavedFlags saved;
    // The flags are set before the rig is built so the dialog opens with checks that match them.
    remoteDisplayShowAzimuth = false;
    remoteDisplayShowInclination = true;
    Rig rig;
    QVERIFY(rig.started);
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : rig.dialog->findChildren<QCheckBox*>())
        if (candidate->text() == check)
            box = candidate;
    QVERIFY(box);
    QCOMPARE(box->isChecked(), checked);

    box->click();
    QCOMPARE(remoteDisplayShowAzimuth, azimuth);
    QCOMPARE(remoteDisplayShowInclination, inclination);
    // A second click brings back the starting flags, so each check writes its flag both ways.
    box->click();
    QCOMPARE(remoteDisplayShowAzimuth, false);
    QCOMPARE(remoteDisplayShowInclination, true);
    // Only the choice changes: nothing goes to the display.
    QCOMPARE(rig.commandsSent(), QList<QByteArray>{});
}

void TestRemoteDisplayConfig::commandWithoutAnOpenLineIsToldNotSent_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("afterDisconnect"); // else the line was never opened
    for (const char* control : {"&Set", "&Enable", "&Disable", "&Set device clock", "&Reset device",
                                "&ICC inverse ON", "&ICC inverse OFF", "&Set toolface..."})
        QTest::newRow(control) << QString::fromLatin1(control) << false;
    // One row opens the line and then stops it, so a line that was open earlier must also refuse.
    QTest::newRow("&ICC inverse ON after Disconnect") << "&ICC inverse ON" << true;
}

// The link drops a command while no run has its port open: the operator is
// told it was not sent, and nothing reaches the box at the next Connect.
void TestRemoteDisplayConfig::commandWithoutAnOpenLineIsToldNotSent()
{
    QFETCH(QString, control);
    QFETCH(bool, afterDisconnect);
    // Rig(false) never starts the link; with afterDisconnect it is started and then stopped.
    Rig rig(afterDisconnect);
    if (afterDisconnect) {
        QVERIFY(rig.started);
        rig.on.link.stop();
    }
    ModalAnswerer answerer;
    // Set toolface... asks for its value before trying to send, so it needs an input answer ahead
    // of the message box.
    if (control == "&Set toolface...")
        answerer.acceptNextInput("90");
    answerer.clickNext(QMessageBox::Ok);
    answerer.rejectUnexpected();

    rig.use(control);
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(answerer.seen().last(), QStringLiteral("Remote display config|Not sent: the receiver box is not connected."));
    // Starting the line only now shows the dropped command was not kept for a later Connect:
    // commandsSent must be empty.
    QVERIFY(rig.on.start());
    QCOMPARE(rig.commandsSent(), QList<QByteArray>{});
}

VELMORA_TEST_MAIN(TestRemoteDisplayConfig)
#include "tst_remote_display_config.moc"
