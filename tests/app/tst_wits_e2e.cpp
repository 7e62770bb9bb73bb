// WITS from the operator's side: the main window's "WITS..." dialog chooses
// the transport and routes of the open well, packets reach a receiving
// system, and the settings travel with the project file.
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "session/WitsConnection.h"
#include "session/WitsDevice.h"
#include "session/WitsLogModel.h"
#include "session/WitsSettingsDlg.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/WitsReceiver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QtTest>

using testsupport::MainWindowFixture;
using testsupport::WitsReceiver;

namespace {

// A fixed UTC instant, so the date and time lines the sender puts in each packet can be compared
// literally: they show up as "240501" and "123456" below.
const QDateTime kSentAt(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc());

// Every test reaches the WITS output through the session singleton, so the connection seen here is
// the one the main window and its dialogs change.
WitsConnection* sessionWits()
{
    return SessionManager::instance()->witsConnection();
}

quint16 freePort()
{
    // Listening on port 0 lets the system pick an unused port. The probe closes when it goes out
    // of scope, so the number is free again for the WITS server or client to use.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Finds a dialog widget by its object name. A name that does not match gives null, and the callers
// dereference it without a check.
template <class T>
T* field(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

void choose(QWidget* dialog, const QString& transport)
{
    auto* combo = field<QComboBox>(dialog, "transport");
    // findText gives -1 for a transport text the combo does not list, and setCurrentIndex(-1) then
    // leaves nothing chosen.
    combo->setCurrentIndex(combo->findText(transport));
}

void press(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    field<QDialogButtonBox>(dialog, "buttons")->button(which)->click();
}

// The "wits" value the project file holds, read by the sqlite3 tool.
QJsonObject storedInFile(const QString& file)
{
    // Reading through the external sqlite3 tool checks what is really on disk, not what the
    // application holds in memory. Text that is not valid JSON gives an empty object, so every
    // later value() comparison fails.
    const QStringList lines = testsupport::sqliteCli(file, QStringLiteral("SELECT cfgValue FROM config WHERE cfgKey='wits'"));
    return QJsonDocument::fromJson(lines.join(QString()).toUtf8()).object();
}

} // namespace

// The tests drive a real main window through MainWindowFixture and check the packets at a
// WitsReceiver, which acts as the receiving system.
class WitsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function, so every test starts from the home state
    // resetHome leaves.
    void init() { MainWindowFixture::resetHome(); }
    void settingsFromTheMenuSendAndTravelWithTheFile();
    void statusLabelFollowsTheTransport();
    void packetsAStalledReceiverDropsShowOnTheLabelNotAsSent();
    void serverPortTakenIsToldInTheSessionLog_data();
    void serverPortTakenIsToldInTheSessionLog();
    void surveyTablesSendThroughTheSession();
};

void WitsEndToEndTest::settingsFromTheMenuSendAndTravelWithTheFile()
{
    QTemporaryDir dir;
    const QString wellFile = dir.filePath(QStringLiteral("well.db"));
    const QString otherFile = dir.filePath(QStringLiteral("other.db"));
    WitsReceiver receiver;
    QVERIFY(receiver.isValid());
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(wellFile, true));

    // UDP to the receiver, GR under 824, activity 2; Apply, then OK.
    f.modal().answerNext([&](QWidget* dialog) {
        // The answer is queued before the menu action is triggered because the dialog runs modally
        // and would block the test until it closes.
        QVERIFY(qobject_cast<WitsSettingsDlg*>(dialog));
        QVERIFY(dialog->property("myApplet").toBool());
        choose(dialog, QStringLiteral("UDP"));
        field<QLineEdit>(dialog, "remoteUdp")->setText(receiver.udpAddress());
        auto* activity = field<QComboBox>(dialog, "actCod");
        activity->setCurrentIndex(activity->findData(2));
        QStandardItemModel* routes = static_cast<WitsSettingsDlg*>(dialog)->routeModel();
        // Keeps only the first route row, which is then reused for GR. This needs the dialog to
        // offer at least one row.
        routes->removeRows(1, routes->rowCount() - 1);
        routes->item(0, WitsSettingsDlg::NameColumn)->setText(QStringLiteral("GR"));
        routes->item(0, WitsSettingsDlg::NameColumn)->setCheckState(Qt::Checked);
        routes->item(0, WitsSettingsDlg::CodeColumn)->setData(824, Qt::EditRole);
        // Apply comes before OK, and the file is checked only after both, so the stored settings
        // must survive both ways of accepting.
        press(dialog, QDialogButtonBox::Apply);
        press(dialog, QDialogButtonBox::Ok);
    });
    f.trigger("actionWITS");
    QVERIFY(f.modal().waitAllAnswered());
    const QJsonObject stored = storedInFile(wellFile);
    QCOMPARE(stored.value("ACTCOD").toInt(), 2);
    QCOMPARE(stored.value("device").toObject().value("transport").toString(), QStringLiteral("udp"));
    QCOMPARE(stored.value("device").toObject().value("remote_udp").toString(), receiver.udpAddress());
    // Only the single edited route is stored, since the other rows were removed.
    QCOMPARE(stored.value("route").toArray().size(), 1);

    MwdTrackHeader gamma;
    gamma.kind = MwdTrackHeader::Logging;
    MwdParam gr;
    gr.name = gr.las_name = QStringLiteral("GR");
    gamma.setColumns({gr});
    MwdRecord row;
    row.setDateTime(kSentAt);
    // values[1] is set apart from the GR column; its 1234.5 appears twice in the expected packet.
    row.values[1] = 1234.5;
    row.values[size_t(gamma.indexOf(QStringLiteral("GR")))] = 55.5;
    // The track is routed because its GR column matches the checked route named GR.
    QVERIFY(sessionWits()->isRouted(gamma));
    QVERIFY(sessionWits()->sendRecord(gamma, row, true));
    QVERIFY(receiver.waitForUdp(1));
    // Packets are framed by "&&" and "!!" lines ending in CRLF. The route's code 824 leads the
    // line carrying 55.5, written with two decimals.
    QCOMPARE(receiver.udpPackets().value(0),
             QByteArray("&&\r\n08010000\r\n080200\r\n08038\r\n08040\r\n0805240501\r\n0806123456\r\n08072\r\n"
                        "08081234.50\r\n08211234.50\r\n082455.50\r\n!!\r\n"));

    // Now a TCP server for any number of stations.
    const quint16 port = freePort();
    // The second dialog changes only the transport and the port. The activity and the route set
    // the first time must still be there when the file is reopened.
    f.modal().answerNext([&](QWidget* dialog) {
        choose(dialog, QStringLiteral("TCP server"));
        field<QSpinBox>(dialog, "serverPort")->setValue(port);
        press(dialog, QDialogButtonBox::Ok);
    });
    f.trigger("actionWITS");
    QVERIFY(f.modal().waitAllAnswered());
    // connectStation gives a station index, or a negative number when the connection fails.
    const int first = receiver.connectStation(port);
    const int second = receiver.connectStation(port);
    QVERIFY(first >= 0 && second >= 0);
    const auto logged = [] {
        QStringList texts;
        for (const WitsLogModel::Row& r : sessionWits()->logModel()->rows())
            texts << r.text;
        return texts;
    };
    // The server accepts connections asynchronously. QTRY keeps the event loop running for up to
    // 15 s until both connections are logged.
    QTRY_COMPARE_WITH_TIMEOUT(logged().count(QStringLiteral("station(127.0.0.1) connected")), 2, 15000);
    SurveyStation station;
    station.time = kSentAt;
    station.values[SurveyParam::MD] = 1500;
    station.values[SurveyParam::Inc] = 12.5;
    station.values[SurveyParam::AZwrk] = 45;
    // A single sendSurvey call must reach every connected station, so each of the two gets exactly
    // one packet.
    QVERIFY(sessionWits()->sendSurvey(station));
    QVERIFY(receiver.waitForStation(first, 1));
    QVERIFY(receiver.waitForStation(second, 1));
    for (int index : {first, second}) {
        const QList<QByteArray> packets = receiver.stationPackets(index);
        QCOMPARE(packets.size(), 1);
        QCOMPARE(testsupport::witsLines(packets[0]),
                 (QStringList{"&&", "07010000", "070200", "07037", "07040", "0705240501", "0706123456", "07072",
                              "07081500.00", "0712MWD", "071312.50", "071545.00", "!!"}));
    }
    // The log shows only the first four characters of the packet's first data line, followed by
    // "...".
    QVERIFY(logged().contains(QStringLiteral("send WITS \"0701...\"")));
    QVERIFY(logged().contains(QStringLiteral("server listen port #%1").arg(port)));

    // Another well has its own settings; this one's come back with it.
    QVERIFY(f.window().openDatabase(otherFile, true));
    // Opening another project replaces the session's WITS settings with that file's own. A new
    // file has no transport and activity 0.
    QVERIFY(!sessionWits()->hasTransport());
    QCOMPARE(sessionWits()->settings().actCod, 0);
    QVERIFY(f.window().openDatabase(wellFile, false));
    QCOMPARE(sessionWits()->settings().device.transport, WitsTransport::TcpServer);
    QCOMPARE(sessionWits()->settings().device.serverPort, int(port));
    QCOMPARE(sessionWits()->settings().actCod, 2);
    QCOMPARE(sessionWits()->settings().routes, (QList<WitsRoute>{{"GR", 824, true}}));
    // Reopening the file also restarts the output, so the state is 1 again, the same value the
    // stalled test waits for once a TCP client is up.
    QCOMPARE(sessionWits()->state(), 1);
}

void WitsEndToEndTest::statusLabelFollowsTheTransport()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true));
    // With no transport the label is plain text.
    QCOMPARE(f.statusLabel("witsLabel")->text(), QStringLiteral("WITS"));
    // A TCP client with no server to take it: the label warns.
    sessionWits()->setSettings(QJsonObject{{"device", QJsonObject{{"transport", "tcp"},
                                                          {"remote_tcp", QStringLiteral("127.0.0.1:%1").arg(freePort())}}}});
    // An unreachable TCP server puts font markup in the label, while its plain text stays "WITS".
    QVERIFY(f.statusLabel("witsLabel")->text().contains(QStringLiteral("<font")));
    QCOMPARE(f.statusText("witsLabel"), QStringLiteral("WITS"));
    sessionWits()->setSettings(QJsonObject{{"device", QJsonObject{{"transport", "none"}}}});
    QCOMPARE(f.statusLabel("witsLabel")->text(), QStringLiteral("WITS"));
}

// "Directional" sends the selected surveys through the session's WITS output.
// A receiver that stops reading: what the bound drops is not logged as sent,
// the label turns amber while it lasts and keeps the count in its tool tip.
void WitsEndToEndTest::packetsAStalledReceiverDropsShowOnTheLabelNotAsSent()
{
    WitsReceiver receiver;
    QTemporaryDir dir;
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true));
    sessionWits()->setSettings(
        QJsonObject{{"device", QJsonObject{{"transport", "tcp"}, {"remote_tcp", receiver.tcpAddress()}}}});
    QTRY_COMPARE_WITH_TIMEOUT(sessionWits()->state(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.acceptedConnections(), 1, 15000);
    receiver.stallTcp(true);

    WitsDevice* device = sessionWits()->device();
    // Each packet carries 64 KiB of payload, so the socket and the device's bound fill after only
    // a few sends.
    const QByteArray packet = "&&\r\n0101" + QByteArray(64 * 1024, '7') + "\r\n!!\r\n";
    int sent = 0;
    QDeadlineTimer deadline(60000);
    // Sends until the device refuses one. processEvents lets the socket write, and the 60 s
    // deadline stops the loop if the bound is never reached.
    while (device->send(packet) && !deadline.hasExpired()) {
        ++sent;
        QCoreApplication::processEvents();
    }
    QVERIFY(!deadline.hasExpired());
    const int dropped = 5;
    // The refused send that ended the loop is the first drop. Four more refusals here bring the
    // count to 5, which is why i starts at 1.
    for (int i = 1; i < dropped; ++i)
        QVERIFY(!device->send(packet));
    const QList<WitsLogModel::Row>& rows = sessionWits()->logModel()->rows();
    // A dropped packet must not leave a "send WITS" line as the last log entry.
    QVERIFY2(!rows.constLast().text.startsWith(QStringLiteral("send WITS")), qPrintable(rows.constLast().text));
    QCOMPARE(f.statusText("witsLabel"), QStringLiteral("WITS"));
    QVERIFY(f.statusLabel("witsLabel")->text().contains(QStringLiteral("#ff8f00")));
    QCOMPARE(f.statusLabel("witsLabel")->toolTip(),
             QStringLiteral("WITS packets are being dropped: the receiver does not take them.\n"
                            "Packets not sent so far: %1").arg(dropped));

    // It reads again: the next packet goes, the label is plain and the count stays.
    receiver.stallTcp(false);
    // Waits until the receiver has read every packet the device accepted, so the queue is empty
    // before the next send.
    QVERIFY(receiver.waitForTcp(sent, 30000));
    QVERIFY(device->send(packet));
    // rows is a reference to the model's list, so it also sees the entry added by this send.
    QCOMPARE(rows.constLast().text, QStringLiteral("send WITS \"0101...\""));
    QCOMPARE(f.statusLabel("witsLabel")->text(), QStringLiteral("WITS"));
    // After recovery the amber colour is gone, but the tool tip still counts the 5 dropped
    // packets.
    QCOMPARE(f.statusLabel("witsLabel")->toolTip(), QStringLiteral("WITS packets not sent so far: %1").arg(dropped));
}

void WitsEndToEndTest::serverPortTakenIsToldInTheSessionLog_data()
{
    // Both rows check the same message: one with the port set while the program runs, one with the
    // port read from a project reopened when the window is built.
    QTest::addColumn<bool>("atStart");
    QTest::newRow("chosen while running") << false;
    QTest::newRow("stored in the project opened at start") << true;
}

// Not only a red label and a line in the WITS window's log: the reason in red
// where the operator reads the session.
void WitsEndToEndTest::serverPortTakenIsToldInTheSessionLog()
{
    QFETCH(bool, atStart);
    QTcpServer taken;
    // This listener holds the port, so the WITS server cannot bind to it.
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    const QJsonObject server{{"device", QJsonObject{{"transport", "server"}, {"server_port", int(taken.serverPort())}}}};
    QTemporaryDir dir;
    const QString wellFile = dir.filePath(QStringLiteral("well.db"));
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(wellFile, true));
    sessionWits()->setSettings(server);
    if (atStart) {
        // The next start of the program opens that project again.
        QSettings().setValue(QStringLiteral("database/recent"), QStringList{wellFile});
        f.build();
        QCOMPARE(MwdDatabase::instance()->fileName(), wellFile);
    }
    f.processEvents();
    // State 0 is what the connection reports after the server failed to listen.
    QCOMPARE(sessionWits()->state(), 0);
    const QStringList lines = f.sessionLines();
    const QString expected = QStringLiteral("The WITS server cannot listen on port %1: ").arg(taken.serverPort());
    // Each session line is compared after skipping its first nine characters.
    const auto told = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.mid(9).startsWith(expected); });
    QVERIFY2(told != lines.end(), qPrintable(lines.join(u'\n')));
    // The line must be longer than the expected prefix, so that a reason follows the colon.
    QVERIFY(told->size() > 9 + expected.size()); // with the reason
    // The line's position in sessionLines is used as the model row, so both must list the session
    // in the same order.
    QCOMPARE(f.sessionView()->model()->index(int(told - lines.begin()), 0).data(Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::red));
}

void WitsEndToEndTest::surveyTablesSendThroughTheSession()
{
    QTemporaryDir dir;
    WitsReceiver receiver;
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true));
    f.trigger("actionMwdSurveys");
    auto* window = qobject_cast<wpMainWindow*>(findTopLevelWindow("wpMainWindow"));
    QVERIFY(window);
    auto* view = window->findChild<wpSurveyTableView*>();
    QVERIFY(view && view->track());
    SurveyStation station;
    station.flags = SurveyFlag::Valid;
    station.time = kSentAt;
    station.values[SurveyParam::MD] = 250;
    station.values[SurveyParam::Inc] = 3;
    station.values[SurveyParam::AZwrk] = 40;
    view->track()->appendStation(station);
    view->selectRow(0);
    // The survey table cannot send yet because the session has no transport.
    QVERIFY(!view->canSendByWits());

    sessionWits()->setSettings(QJsonObject{{"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}}});
    // Setting a UDP transport through the session alone is enough for the table to allow sending.
    QVERIFY(view->canSendByWits());
    view->sendByWits();
    QVERIFY(receiver.waitForUdp(1));
    const QStringList lines = testsupport::witsLines(receiver.udpPackets().value(0));
    // The survey values of 250, 3 and 40 must appear with two decimals on the same line prefixes
    // as in the TCP survey packet.
    QVERIFY2(lines.contains("0708250.00") && lines.contains("07133.00") && lines.contains("071540.00"), qPrintable(lines.join('|')));
}

VELMORA_TEST_MAIN(WitsEndToEndTest)
#include "tst_wits_e2e.moc"
