// Depth tracking as an operator runs it: the receiver box's drawworks counter
// through the real link into the main window's session, "Depth Control"
// opened from the menu, the time-depth dump written when the program ends.
#include "base/Settings.h"
#include "base/Theme.h"
#include "app/vMainWnd.h"
#include "comm/Biu03Connection.h"
#include "comm/LinkClock.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "session/SessionManager.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <chrono>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr uint8_t kDepthLogging = 0x4D;

bool anyLineEndsWith(const QStringList& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.endsWith(text); });
}

// A box with a depth-logging unit at counter 11360, chosen as the line's port.
void setUpDepthUnit(FakeReceiverBox& box)
{
    box.addUnit(kDepthLogging, 0x010000, 0x010200);
    box.setCounterPayload(FakeReceiverBox::counterPayload(11360));
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
}

// The program's monotonic clock, the one the receiver link times its
// readings by, with the wall clock at 2024-05-01 12:00 UTC when it is made.
class SteadySessionClock : public SessionClock {
public:
    int64_t monotonicNanoseconds() const override { return steadyLinkClock()->nanoseconds(); }
    int64_t utcTicks() const override { return m_utcStart + (monotonicNanoseconds() - m_start) / 100; }

private:
    int64_t m_start = steadyLinkClock()->nanoseconds();
    int64_t m_utcStart = QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()
        * ticksPerMillisecond;
};

// What the operator saw while "Depth Control" was open.
struct Seen {
    bool bitSet = false;
    bool drilled = false;
    bool ropShown = false;
    QString drillingColour;
};

} // namespace

class DepthEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void drillingWithTheDepthDialog();
    void badCounterReadingsMoveNoDepth();
};

void DepthEndToEndTest::drillingWithTheDepthDialog()
{
    MainWindowFixture::resetHome();
    FakeReceiverBox box;
    QVERIFY(box.isValid());
    setUpDepthUnit(box);
    // The folder chosen with "Browse..." before; the dump is off.
    QTemporaryDir dumpFolder;
    setSettingValue("depth", QStringLiteral(R"({"dump":{"enable":false,"directory":"%1"}})").arg(dumpFolder.path()));
    // ROP is timed by the link's readings, on the program's own clock.
    const auto clock = std::make_shared<SteadySessionClock>();

    MainWindowFixture f(false);
    f.setSessionClock(clock);
    f.build();
    f.window().show();
    f.trigger("actionSerialToggle");
    QTRY_VERIFY_WITH_TIMEOUT(anyLineEndsWith(f.sessionLines(), QStringLiteral("Connected to ") + box.portPath()), 15000);
    depth::DepthController* controller = SessionManager::instance()->depthController();
    // The unit answers the link's next poll with it.
    const auto report = [&box](uint32_t counter) { box.setCounterPayload(FakeReceiverBox::counterPayload(counter)); };
    report(11360);
    QTRY_COMPARE_WITH_TIMEOUT(controller->blockPos(), 16.0, 15000);

    Seen seen;
    f.modal().answerNext([&](QWidget* dialog) {
        auto* bitField = child<QLineEdit>(dialog, "bitField");
        child<QDoubleSpinBox>(dialog, "bitSpin")->setValue(100.0);
        child<QPushButton>(dialog, "bitApply")->click();
        seen.bitSet = bitField->text() == QStringLiteral("100.00");
        child<QCheckBox>(dialog, "slipsInBox")->click();
        child<QCheckBox>(dialog, "dumpBox")->click();

        report(11275);
        seen.drilled = QTest::qWaitFor([&] { return bitField->text() == QStringLiteral("101.00"); }, 30000)
                    && child<QLineEdit>(dialog, "holeField")->text() == QStringLiteral("101.00");
        seen.drillingColour = bitField->styleSheet();
        report(11241);
        seen.ropShown = QTest::qWaitFor([&] { return bitField->text() == QStringLiteral("101.40"); }, 30000)
                     && controller->rop() > 0.0
                     && child<QLineEdit>(dialog, "ropField")->text() == QString::number(controller->rop(), 'f', 2);
        static_cast<QDialog*>(dialog)->accept();
    });
    f.trigger("actionDepthControl");
    QVERIFY(f.modal().waitAllAnswered(30000));
    QVERIFY(f.modal().seen().startsWith(QStringLiteral("Depth Control")));
    QVERIFY(seen.bitSet);
    QVERIFY(seen.drilled);
    QCOMPARE(seen.drillingColour,
             isDarkTheme().dark ? QStringLiteral("background-color: #64a050;") : QStringLiteral("background-color: #b4dc96;"));
    QVERIFY(seen.ropShown);
    QCOMPARE(controller->holeDepth(), 101.4);

    // Quit: the session writes the records it holds.
    f.modal().clickNext(QMessageBox::Yes);
    f.trigger("actionFileExit");
    QVERIFY(f.modal().waitAllAnswered());
    f.destroy();
    QFile dump(dumpFolder.filePath(QStringLiteral("depth-2024-05-01.csv")));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = dump.readAll().split('\n');
    // The second movement came within 5 s of the first: one record.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].isEmpty());
    static const QRegularExpression kLine(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z;101\.00;15\.00;-?\d+\.\d{4}\r$)"));
    QVERIFY2(kLine.match(QString::fromLatin1(lines[0])).hasMatch(), lines[0].constData());

    const QJsonObject stored = QJsonDocument::fromJson(settingValue("depth").toByteArray()).object();
    QCOMPARE(stored[QLatin1String("dump")][QLatin1String("directory")].toString(), dumpFolder.path());
    QCOMPARE(stored[QLatin1String("dump")][QLatin1String("enable")], QJsonValue(true));
    QCOMPARE(stored[QLatin1String("slips_in")], QJsonValue(false));
}

// The unit's counter jumps, wraps at 2^31 and comes back while the bit is at
// 1000 m: bit and hole depth stay, the session view says once that the
// readings are ignored and once that depth follows again, and it does.
void DepthEndToEndTest::badCounterReadingsMoveNoDepth()
{
    MainWindowFixture::resetHome();
    FakeReceiverBox box;
    QVERIFY(box.isValid());
    setUpDepthUnit(box);
    // Still: every report comes as soon after the last as the link reads them.
    MainWindowFixture f(false);
    f.setSessionClock(manualSessionClock());
    f.build();
    f.trigger("actionSerialToggle");
    QTRY_VERIFY_WITH_TIMEOUT(anyLineEndsWith(f.sessionLines(), QStringLiteral("Connected to ") + box.portPath()), 15000);
    depth::DepthController* controller = SessionManager::instance()->depthController();
    const auto report = [&](uint32_t counter) {
        box.setCounterPayload(FakeReceiverBox::counterPayload(counter));
        return QTest::qWaitFor([&] { return controller->drawworks()->lastCounter() == counter; }, 15000);
    };
    QVERIFY(report(11360));
    QCOMPARE(controller->blockPos(), 16.0);
    controller->setBitDepth(1000.0);
    controller->setSlipsIn(false);
    QVERIFY(report(11275));
    QCOMPARE(controller->bitDepth(), 1001.0);

    for (const uint32_t bad : {13586u, 0x7FFFFFFFu, 0x80000000u}) {
        QVERIFY(report(bad));
        QCOMPARE(controller->bitDepth(), 1001.0);
        QCOMPARE(controller->holeDepth(), 1001.0);
    }
    QVERIFY(report(11275));
    QVERIFY(report(11190));
    QCOMPARE(controller->bitDepth(), 1002.0);
    QCOMPARE(controller->holeDepth(), 1002.0);

    f.processEvents();
    const QStringList lines = f.sessionLines();
    QCOMPARE(lines.filter(QStringLiteral("ignored")).size(), 1);
    QVERIFY2(anyLineEndsWith(lines, QStringLiteral("Drawworks counter 13586 ignored: the block would have jumped from "
                                                   "15.00 m to 40.00 m, faster than 5 m/s. Depth stands still until "
                                                   "the counter reads sane again.")),
             qPrintable(lines.join('\n')));
    QVERIFY(anyLineEndsWith(lines, QStringLiteral("Depth follows the drawworks again from counter 11275, the block at 15.00 m")));
    f.trigger("actionSerialToggle");
}

VELMORA_TEST_MAIN(DepthEndToEndTest)
#include "tst_depth_e2e.moc"
