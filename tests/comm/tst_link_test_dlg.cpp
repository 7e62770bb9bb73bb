/*
 * Drives ToolLinkTestDlg on a link to a fake box and reads its widgets by object name. Rig builds
 * the box, optionally with an answering unit at N, starts the link and only then creates the
 * dialog. The tests cover the unit list, a passing run of 100 identity requests, and a silent unit
 * whose every request counts as an error in a theme-dependent colour. They also cover looping
 * until Stop, and check that only the chosen unit's answer to command 0 advances the count.
 */
#include "comm/ToolLinkTestDlg.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using testsupport::LinkOnBox;
using testsupport::ThemeChoice;

namespace {

constexpr uint8_t N = 0x4E;
constexpr uint8_t Rdp = 0x40;
// Where the unit answers, an answer ends each wait; on a loaded machine it may take long.
constexpr int patient = 5000;
// Upper bound for each QTRY wait, far above the time of a full 100-request pass.
constexpr int waitMs = 60000;

// The dialog on a link to the fake box, which holds an answering interface block.
struct Rig {
    // With blockAnswers false the box holds no unit, so nothing answers unless a test sends frames
    // itself.
    explicit Rig(bool blockAnswers = true)
    {
        if (blockAnswers)
            on.box.addUnit(N, 0x010000, 0x010000);
        started = on.start();
        dialog = std::make_unique<ToolLinkTestDlg>(nullptr, &on.link);
    }

    template <class Widget>
    Widget* child(const char* name) const
    {
        return dialog->findChild<Widget*>(QString::fromLatin1(name));
    }

    // Selects the entry whose item data equals the unit address, since the combo stores the
    // addresses there.
    void choose(uint8_t unit) { child<QComboBox>("cbDevice")->setCurrentIndex(child<QComboBox>("cbDevice")->findData(uint(unit))); }
    void clickStartStop() { child<QPushButton>("btnStartStop")->click(); }
    // The button reads Stop only while a run is going; when idle it reads Start or &Start.
    bool running() const { return child<QPushButton>("btnStartStop")->text() == "Stop"; }
    // A log ending with a newline yields a trailing empty string, which the comparisons below
    // expect.
    QStringList lines() const { return child<QTextEdit>("log")->toPlainText().split('\n'); }

    LinkOnBox on;
    bool started = false;
    std::unique_ptr<ToolLinkTestDlg> dialog;
};

} // namespace

class TestLinkTestDlg : public QObject {
    Q_OBJECT
private slots:
    void offersTheThreeUnits();
    void answeringUnitPassesOnceAndCloses();
    void silentUnitCountsEveryRequestAsAnError_data();
    void silentUnitCountsEveryRequestAsAnError();
    void loopRepeatsPassesUntilStop();
    void onlyTheUnitsIdentityAnswerCounts_data();
    void onlyTheUnitsIdentityAnswerCounts();
};

void TestLinkTestDlg::offersTheThreeUnits()
{
    Rig rig(false);
    const QComboBox* units = rig.child<QComboBox>("cbDevice");
    QStringList texts;
    QList<uint> addresses;
    for (int i = 0; i < units->count(); ++i) {
        texts << units->itemText(i);
        addresses << units->itemData(i).toUInt();
    }
    QCOMPARE(texts, (QStringList{"PSB - Interface block", "RDP - Remote Display Processor", "ICC - Depth Logging"}));
    // Item data holds each unit's address, in the same order as the texts.
    QCOMPARE(addresses, (QList<uint>{0x4E, 0x40, 0x4D}));
    QCOMPARE(rig.dialog->windowTitle(), "Communication test");
    QCOMPARE(rig.child<QPushButton>("btnStartStop")->text(), "&Start");
}

void TestLinkTestDlg::answeringUnitPassesOnceAndCloses()
{
    Rig rig;
    QVERIFY(rig.started);
    rig.dialog->setReplyTimeout(patient);
    rig.dialog->show();
    QSignalSpy finished(rig.dialog.get(), &QDialog::finished);

    rig.clickStartStop();
    QVERIFY(rig.running());
    QVERIFY(!rig.child<QComboBox>("cbDevice")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.running(), waitMs);

    // One pass sends 100 requests, all answered, and the log ends with a newline.
    QCOMPARE(rig.lines(), (QStringList{"1. (PSB) Transmit 100 packets (errors: 0)", ""}));
    QCOMPARE(rig.child<QProgressBar>("pb")->value(), 100);
    QCOMPARE(rig.child<QPushButton>("btnStartStop")->text(), "Start");
    QVERIFY(rig.child<QComboBox>("cbDevice")->isEnabled());
    // The box must have received exactly 100 frames to N with command 0, one per request.
    QCOMPARE(rig.on.box.framesTo(N, 0).size(), size_t(100));

    rig.child<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Close)->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
}

void TestLinkTestDlg::silentUnitCountsEveryRequestAsAnError_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("colour");
    QTest::newRow("light theme") << false << "#c62828";
    QTest::newRow("dark theme") << true << "#ef5350";
}

void TestLinkTestDlg::silentUnitCountsEveryRequestAsAnError()
{
    QFETCH(bool, dark);
    QFETCH(QString, colour);
    const ThemeChoice theme(dark);
    Rig rig;
    QVERIFY(rig.started);
    // With a 5 ms timeout, RDP chosen and no RDP unit in the box, every request times out.
    rig.dialog->setReplyTimeout(5);
    rig.choose(Rdp);
    // So narrow that the status line wraps: it is still rewritten as one line.
    rig.dialog->setMinimumSize(0, 0);
    rig.dialog->resize(120, 300);
    rig.dialog->show();
    QStringList shown;
    // Records each new non-empty first line, tracing how the status line is rewritten after every
    // request.
    connect(rig.child<QTextEdit>("log")->document(), &QTextDocument::contentsChanged, rig.dialog.get(), [&] {
        const QString line = rig.lines().constFirst();
        if (!line.isEmpty() && (shown.isEmpty() || shown.last() != line))
            shown << line;
    });

    rig.clickStartStop();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.running(), waitMs);

    // That gives 101 lines: the starting 0-packet line, plus one line for each of the 100
    // requests.
    QCOMPARE(shown.size(), 101);
    QCOMPARE(shown.value(1), "1. (RDP) Transmit 1 packets (errors: 1)");
    QCOMPARE(shown.last(), "1. (RDP) Transmit 100 packets (errors: 100)");
    QCOMPARE(rig.lines(), (QStringList{shown.last(), ""}));
    // The error count must be drawn in the colour of the chosen theme.
    QVERIFY(rig.child<QTextEdit>("log")->toHtml().contains("color:" + colour));
}

void TestLinkTestDlg::loopRepeatsPassesUntilStop()
{
    Rig rig;
    QVERIFY(rig.started);
    rig.dialog->setReplyTimeout(patient);
    rig.child<QCheckBox>("cbLoop")->setChecked(true);

    rig.clickStartStop();
    // Waits until the second pass has begun on a second line.
    QTRY_VERIFY_WITH_TIMEOUT(rig.lines().size() == 2 && rig.lines().last().startsWith("2. "), waitMs);
    rig.clickStartStop();
    QVERIFY(!rig.running());
    const QStringList stopped = rig.lines();
    QCOMPARE(stopped.value(0), "1. (PSB) Transmit 100 packets (errors: 0)");
    QVERIFY2(stopped.value(1).startsWith("2. (PSB) Transmit "), qPrintable(stopped.value(1)));
    QCOMPARE(stopped.value(2), "");
    QCOMPARE(stopped.size(), 3);

    // A late answer to the last request changes nothing; Start begins again at pass 1 on a new line.
    QTest::qWait(50);
    QCOMPARE(rig.lines(), stopped);
    rig.child<QCheckBox>("cbLoop")->setChecked(false);
    rig.clickStartStop();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.running(), waitMs);
    // With loop off, Start appends a single new pass, numbered 1, after the earlier lines.
    QCOMPARE(rig.lines(), (QStringList{stopped.value(0), stopped.value(1), "1. (PSB) Transmit 100 packets (errors: 0)", ""}));
}

void TestLinkTestDlg::onlyTheUnitsIdentityAnswerCounts_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("shown");   // after that frame and then one answer of the unit
    QTest::newRow("other unit") << int(Rdp) << 0 << "1. (PSB) Transmit 1 packets (errors: 0)";
    QTest::newRow("other command") << int(N) << 5 << "1. (PSB) Transmit 1 packets (errors: 0)";
    QTest::newRow("the unit's answer") << int(N) << 0 << "1. (PSB) Transmit 2 packets (errors: 0)";
}

void TestLinkTestDlg::onlyTheUnitsIdentityAnswerCounts()
{
    QFETCH(int, source);
    QFETCH(int, command);
    QFETCH(QString, shown);
    Rig rig(false);   // nothing answers by itself
    QVERIFY(rig.started);
    // The long timeout keeps any request from failing on its own, so only the frames sent below
    // can change the count.
    rig.dialog->setReplyTimeout(waitMs);
    rig.clickStartStop();
    QCOMPARE(rig.lines(), QStringList{"1. (PSB) Transmit 0 packets (errors: 0)"});

    const QByteArray identity = QByteArray::fromHex("000000010000010000");
    rig.on.box.sendFrame(uint8_t(source), uint8_t(command), identity);
    // The unit's own answer always follows, so the count moves at least once; a count of 2 packets
    // means the first frame counted too.
    rig.on.box.sendFrame(N, 0, identity);
    QTRY_VERIFY_WITH_TIMEOUT(rig.lines().constFirst() != "1. (PSB) Transmit 0 packets (errors: 0)", waitMs);
    // An extra wait, so that a late change would still show before the final check.
    QTest::qWait(50);
    QCOMPARE(rig.lines(), QStringList{shown});
}

VELMORA_TEST_MAIN(TestLinkTestDlg)
#include "tst_link_test_dlg.moc"
