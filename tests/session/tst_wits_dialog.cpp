/*
 * Drives WitsSettingsDlg through its child widgets, found by object name, and checks both the form
 * it fills from a connection's stored "wits" settings and what Apply, OK, Cancel and Restore
 * Defaults write back. Each test builds a DialogFixture, which stores a JSON object in a
 * RecordingLogger, builds a WitsConnection on that logger and opens the dialog on it. The logger
 * is therefore the store that is read back after a button click, while the connection's settings
 * show what was applied in memory. Route rows are checked through the dialog's route model cell by
 * cell. Modal message boxes are answered by a ModalAnswerer, whose recorded texts are compared as
 * whole strings.
 */
#include "session/WitsSettingsDlg.h"

#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "comm/SerialComboBox.h"
#include "session/WitsConnection.h"
#include "session/WitsLogModel.h"
#include "session/WitsPacket.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"
#include "tests/support/WidgetLookup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using testsupport::child;

namespace {

// The exact colour a marked route cell must carry under the fixture's theme; cells are compared by
// this colour, not just by having a background.
const QColor kLightError(198, 40, 40);

// Reads back the JSON last stored under the "wits" key, so a test can compare the store itself
// rather than the connection's in-memory settings.
QJsonObject storedSettings(RecordingLogger& logger)
{
    return jsonObjectOf(logger.value("wits", AbstractLogger::Json));
}

// A dialog on a connection whose well stores these settings (no transport is opened).
struct DialogFixture {
    // Order matters: the port lister is replaced before the dialog exists, so its serial combo
    // lists two fixed ports instead of the machine's, and the settings are stored before the
    // connection is built so it reads them when it is constructed.
    explicit DialogFixture(const QJsonObject& settings = {})
    {
        // listPorts is assigned through the class, so this replacement outlives the fixture and
        // holds for every later test in the run.
        SerialComboBox::listPorts = [] {
            std::vector<SerialPortInfo> ports(2);
            ports[0].portName = L"COM1";
            ports[1].portName = L"ttyUSB0";
            return ports;
        };
        logger->setValue("wits", QVariant::fromValue(settings), AbstractLogger::Json);
        wits = std::make_unique<WitsConnection>(logger);
        dialog = std::make_unique<WitsSettingsDlg>(wits.get());
    }
    // The model behind the "routes" view: one row per route, with NameColumn, CodeColumn and
    // DescriptionColumn as its columns.
    QStandardItemModel& routes() const { return *dialog->routeModel(); }
    // Clicks a standard button of the box named "buttons", running the same handler a user's click
    // would; tests read the results straight after it returns.
    void click(QDialogButtonBox::StandardButton which) const
    {
        child<QDialogButtonBox>(dialog.get(), "buttons")->button(which)->click();
    }
    // Edits the model cells directly, as a view editor would; the dialog reacts to these edits,
    // which is how tests below see descriptions and marks change.
    void setRoute(int row, const QString& name, int code) const
    {
        routes().item(row, WitsSettingsDlg::NameColumn)->setText(name);
        routes().item(row, WitsSettingsDlg::CodeColumn)->setData(code, Qt::EditRole);
    }

    // Members are destroyed in reverse order, so the dialog goes before the connection it points
    // at, and the connection before the logger it was given.
    testsupport::TempProject project;
    testsupport::ThemeChoice theme{false};
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<WitsConnection> wits;
    std::unique_ptr<WitsSettingsDlg> dialog;
};

// One stored route with auto set, in the JSON shape the dialog and connection read.
QJsonArray oneRoute(const QString& name, int code)
{
    return {QJsonObject{{"name", name}, {"code", code}, {"auto", true}}};
}

} // namespace

class WitsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void formShowsTheStoredSettings();
    void newRouteRowStartsEmptyAndMarked();
    void routeDescriptions_data();
    void routeDescriptions();
    void applyKeepsOnlySendableRoutes();
    void routesNamingOneColumnAreRefused_data();
    void routesNamingOneColumnAreRefused();
    void okStoresAndCloses();
    void restoreDefaultsThenCancelStoresNothing();
    void transportChoiceShowsItsWidgets_data();
    void transportChoiceShowsItsWidgets();
    void fieldsKeepTheirLimits();
    void logButtonShowsTheLog();
};

// Every stored key must reach its widget: survey_dir_only false selects the surveyAll radio
// button, and a route stored with auto false shows as an unchecked name cell.
void WitsDialogTest::formShowsTheStoredSettings()
{
    DialogFixture f({{"WELLID", "W-7"}, {"STKNUM", "2"}, {"ACTCOD", 25}, {"survey_dir_only", false}, {"append_eol", true},
                     {"device", QJsonObject{{"transport", "tcp"}, {"remote_tcp", "rig:7001"}, {"remote_udp", "rig:7002"},
                                            {"server_port", 10000}}},
                     {"route", QJsonArray{QJsonObject{{"name", "GR_API"}, {"code", 824}, {"auto", false}}}}});
    WitsSettingsDlg* d = f.dialog.get();
    QCOMPARE(d->windowTitle(), QStringLiteral("WITS Settings"));
    QCOMPARE(child<QComboBox>(d, "transport")->currentText(), QStringLiteral("TCP client"));
    QCOMPARE(child<QLineEdit>(d, "remoteTcp")->text(), QStringLiteral("rig:7001"));
    QCOMPARE(child<QLineEdit>(d, "remoteUdp")->text(), QStringLiteral("rig:7002"));
    QCOMPARE(child<QSpinBox>(d, "serverPort")->value(), 10000);
    QCOMPARE(child<QLineEdit>(d, "wellId")->text(), QStringLiteral("W-7"));
    QCOMPARE(child<QLineEdit>(d, "stkNum")->text(), QStringLiteral("2"));
    QCOMPARE(child<QComboBox>(d, "actCod")->currentText(), QStringLiteral("25 - Directional Work"));
    // The activity combo holds a fixed list of 35 entries; the stored code 25 is shown with its
    // text.
    QCOMPARE(child<QComboBox>(d, "actCod")->count(), 35);
    QVERIFY(child<QRadioButton>(d, "surveyAll")->isChecked());
    QVERIFY(child<QCheckBox>(d, "appendEol")->isChecked());
    QCOMPARE(f.routes().rowCount(), 1);
    QCOMPARE(f.routes().item(0, 0)->text(), QStringLiteral("GR_API"));
    QCOMPARE(f.routes().item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(f.routes().item(0, 1)->data(Qt::EditRole).toInt(), 824);
    // Unchanged, the form gives back what is stored.
    QCOMPARE(d->formSettings().toJson(), f.wits->settings().toJson());
}

// Inserting after row 0 gives a new row 1 with no name, code 999, a marked name cell and a
// read-only, empty description.
void WitsDialogTest::newRouteRowStartsEmptyAndMarked()
{
    DialogFixture f({{"route", oneRoute("GR_API", 824)}});
    auto* view = child<EditableTableView>(f.dialog.get(), "routes");
    // The insert action works from the view's current index, so row 0 is made current first.
    view->setCurrentIndex(f.routes().index(0, 0));
    view->rowActions()->insert->trigger();
    QCOMPARE(f.routes().rowCount(), 2);
    QStandardItem* name = f.routes().item(1, WitsSettingsDlg::NameColumn);
    QCOMPARE(name->text(), QString());
    QCOMPARE(name->checkState(), Qt::Unchecked);
    QCOMPARE(f.routes().item(1, WitsSettingsDlg::CodeColumn)->data(Qt::EditRole).toInt(), 999);
    QCOMPARE(name->background().color(), kLightError);
    QCOMPARE(f.routes().item(1, WitsSettingsDlg::DescriptionColumn)->text(), QString());
    QVERIFY(!(f.routes().item(1, WitsSettingsDlg::DescriptionColumn)->flags() & Qt::ItemIsEditable));

    // Naming it clears the mark and describes it.
    name->setText(QStringLiteral("GR_CPS"));
    // Naming the row removes the background entirely rather than setting another colour: the role
    // holds no value at all.
    QCOMPARE(name->data(Qt::BackgroundRole), QVariant());
    const QString description = f.routes().item(1, WitsSettingsDlg::DescriptionColumn)->text();
    QVERIFY2(description.endsWith(" [track: \"Gamma\"]"), qPrintable(description));
}

// Each row sets one route and checks its description and whether the code cell is marked. A code
// must be four digits, record 01 to 99 then item 09 to 99: 108 is item 08 and 99 is record 00, so
// both are marked, while 109 and 9999 pass and 12345 has five digits.
void WitsDialogTest::routeDescriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("codeMarked");
    QTest::newRow("table column") << "GR_API" << 824 << "Gamma Ray 1 reading [track: \"Gamma\"] [MD: 0821]" << false;
    QTest::newRow("any case") << "gr_api" << 1109 << "Gamma Ray 1 reading [track: \"Gamma\"]" << false;
    QTest::newRow("catalogue only") << "TFA" << 850 << "Survey Automatic Toolface" << false;
    // An unknown name gives only the depth part: 812 carries its depth at item 09 of record 08,
    // shown as 0809, while 809 is itself item 09 and gets no depth part.
    QTest::newRow("unknown name") << "Nothing" << 812 << " [MD: 0809]" << false;
    QTest::newRow("809 carries no depth") << "Nothing" << 809 << "" << false;
    QTest::newRow("header item 108") << "TFA" << 108 << "Survey Automatic Toolface" << true;
    QTest::newRow("no record") << "TFA" << 99 << "Survey Automatic Toolface" << true;
    QTest::newRow("109") << "TFA" << 109 << "Survey Automatic Toolface" << false;
    QTest::newRow("9999") << "TFA" << 9999 << "Survey Automatic Toolface" << false;
    QTest::newRow("five digits") << "TFA" << 12345 << "Survey Automatic Toolface" << true;
}

// A valid route is stored first so that row 0 exists; it is then edited. The tooltip explains the
// mark and is empty whenever the code is not marked.
void WitsDialogTest::routeDescriptions()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, description);
    QFETCH(bool, codeMarked);
    DialogFixture f({{"route", oneRoute("x", 150)}});
    f.setRoute(0, name, code);
    QCOMPARE(f.routes().item(0, WitsSettingsDlg::DescriptionColumn)->text(), description);
    const QVariant background = f.routes().item(0, WitsSettingsDlg::CodeColumn)->data(Qt::BackgroundRole);
    QCOMPARE(background.isValid(), codeMarked);
    if (codeMarked)
        QCOMPARE(background.value<QBrush>().color(), kLightError);
    QCOMPARE(f.routes().item(0, WitsSettingsDlg::CodeColumn)->toolTip(),
             codeMarked ? QStringLiteral("Not kept: a WITS code is four digits, record 01 to 99 and item 09 to 99") : QString());
}

// After the edits, row 0 has code 108, row 2 has no name and row 4 has five digits, so Apply keeps
// only B and C. B was stored without auto and comes back with auto true, while C keeps its false.
void WitsDialogTest::applyKeepsOnlySendableRoutes()
{
    DialogFixture f({{"route", QJsonArray{QJsonObject{{"name", "A"}, {"code", 150}}, QJsonObject{{"name", "B"}, {"code", 109}},
                                          QJsonObject{{"name", ""}, {"code", 150}}, QJsonObject{{"name", "C"}, {"code", 824}, {"auto", false}},
                                          QJsonObject{{"name", "D"}, {"code", 825}}}}});
    QCOMPARE(f.routes().rowCount(), 5);
    f.setRoute(0, "A", 108);
    f.setRoute(4, "D", 10000); // five digits
    QVERIFY(f.routes().item(4, WitsSettingsDlg::CodeColumn)->data(Qt::BackgroundRole).isValid());
    // Created just before Apply, so only emissions caused by reapplying the transport are counted.
    QSignalSpy states(f.wits.get(), &WitsConnection::stateChanged);
    f.click(QDialogButtonBox::Apply);
    const QList<WitsRoute> kept{{"B", 109, true}, {"C", 824, false}};
    QCOMPARE(f.wits->settings().routes, kept);
    QCOMPARE(WitsSettings::fromJson(storedSettings(*f.logger)).routes, kept);
    QVERIFY(!states.isEmpty()); // the transport was applied again
}

// told is the exact box text expected, or empty when the rows must be accepted; currentRow is the
// zero-based row the view must select after a refusal.
void WitsDialogTest::routesNamingOneColumnAreRefused_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("told"); // empty: taken as it stands
    QTest::addColumn<int>("currentRow");
    const QString twins = QStringLiteral("WITS Settings|Rows %1 and %2 name one column: \"%3\" and \"%4\" differ at most in "
                                         "the case of A to Z, by which columns are found. Rename one of them.");
    QTest::newRow("names differing in case") << QStringList{"GR", "ROP", "gr"} << QList<int>{824, 113, 825}
                                             << twins.arg(1).arg(3).arg("GR", "gr") << 2;
    QTest::newRow("one name twice") << QStringList{"ROP", "ROP"} << QList<int>{113, 114} << twins.arg(1).arg(2).arg("ROP", "ROP") << 1;
    // Two clashes here, but only the first is reported: TFA and Tfa at rows 1 and 3, since row
    // index 2 is the earliest row repeating an earlier name; GR and gr come later.
    QTest::newRow("the earliest later twin") << QStringList{"TFA", "GR", "Tfa", "gr"} << QList<int>{1109, 824, 1110, 825}
                                             << twins.arg(1).arg(3).arg("TFA", "Tfa") << 2;
    // Rows that are no route are not kept, so they clash with nothing.
    QTest::newRow("a twin without a code") << QStringList{"GR", "gr"} << QList<int>{824, 108} << QString() << -1;
    QTest::newRow("twins without a name") << QStringList{"", "", "GR"} << QList<int>{824, 825, 826} << QString() << -1;
    // Case is folded for A to Z alone: these are columns of their own.
    QTest::newRow("Cyrillic of two cases") << QStringList{"ГК", "гк"} << QList<int>{824, 825} << QString() << -1;
}

// A route sends the column of its name: two routes naming one column are refused
// as two such columns are, by Apply and by OK alike, and nothing is stored.
void WitsDialogTest::routesNamingOneColumnAreRefused()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, codes);
    QFETCH(QString, told);
    QFETCH(int, currentRow);
    // The stored routes get distinct names and valid codes, so the dialog opens without any clash;
    // the names under test are typed in afterwards, which is what Apply and OK must catch.
    QJsonArray placeholders;
    for (qsizetype row = 0; row < names.size(); ++row)
        placeholders.append(QJsonObject{{"name", QStringLiteral("R%1").arg(row)}, {"code", 1109 + int(row)}});
    const QJsonObject stored{{"route", placeholders}};
    DialogFixture f(stored);
    const WitsSettings before = f.wits->settings();
    for (qsizetype row = 0; row < names.size(); ++row)
        f.setRoute(int(row), names[row], codes[row]);
    // Shown, so that isVisible can prove a refused OK leaves the dialog open.
    f.dialog->show();
    auto* view = child<EditableTableView>(f.dialog.get(), "routes");
    testsupport::ModalAnswerer modal;
    modal.rejectUnexpected();
    if (told.isEmpty()) {
        f.click(QDialogButtonBox::Apply);
        QList<WitsRoute> kept;
        for (qsizetype row = 0; row < names.size(); ++row) {
            // Expected routes follow the dialog's rule: a named row with a sendable code is kept,
            // and auto stays true because the placeholders stored no auto.
            if (!names[row].isEmpty() && wits::isSendableCode(codes[row]))
                kept.append({names[row], codes[row], true});
        }
        QCOMPARE(f.wits->settings().routes, kept);
        QCOMPARE(WitsSettings::fromJson(storedSettings(*f.logger)).routes, kept);
        QVERIFY(modal.seen().isEmpty());
        return;
    }
    // Both buttons must refuse alike; row 0 is made current each time, so the move to the twin's
    // name cell is seen anew.
    for (const auto button : {QDialogButtonBox::Apply, QDialogButtonBox::Ok}) {
        view->setCurrentIndex(f.routes().index(0, WitsSettingsDlg::CodeColumn));
        // The answer is queued before the click because the box is modal and would otherwise block
        // inside it.
        modal.clickNext(QMessageBox::Ok);
        f.click(button);
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen().last(), told);
        QCOMPARE(view->currentIndex(), f.routes().index(currentRow, WitsSettingsDlg::NameColumn));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.wits->settings(), before);
        QCOMPARE(storedSettings(*f.logger), stored);
    }
    // Exactly one box per button, and none for any other reason.
    QCOMPARE(modal.seen().size(), 2);
}

// Spaces around the well id and stack number are trimmed on OK; the activity is chosen by its item
// data, not its text.
void WitsDialogTest::okStoresAndCloses()
{
    DialogFixture f;
    f.dialog->show();
    child<QLineEdit>(f.dialog.get(), "wellId")->setText(QStringLiteral("  W-7  "));
    child<QLineEdit>(f.dialog.get(), "stkNum")->setText(QStringLiteral(" 3"));
    auto* activity = child<QComboBox>(f.dialog.get(), "actCod");
    activity->setCurrentIndex(activity->findData(2));
    child<QRadioButton>(f.dialog.get(), "surveyAll")->setChecked(true);
    auto* transport = child<QComboBox>(f.dialog.get(), "transport");
    transport->setCurrentIndex(transport->findText(QStringLiteral("Serial")));
    // ttyUSB0 is one of the two ports the fixture's lister offers.
    child<SerialComboBox>(f.dialog.get(), "serialPort")->setCurrentPort(QStringLiteral("ttyUSB0"));
    f.click(QDialogButtonBox::Ok);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    const WitsSettings stored = WitsSettings::fromJson(storedSettings(*f.logger));
    QCOMPARE(stored.wellId, QStringLiteral("W-7"));
    QCOMPARE(stored.stkNum, QStringLiteral("3"));
    QCOMPARE(stored.actCod, 2);
    QCOMPARE(stored.surveyDirOnly, false);
    QCOMPARE(stored.device.transport, WitsTransport::Serial);
    QCOMPARE(stored.device.serialName, QStringLiteral("ttyUSB0"));
    QCOMPARE(stored, f.wits->settings());
}

// Restore Defaults asks first; Yes resets only the form, and Cancel then leaves both the store and
// the connection as they were.
void WitsDialogTest::restoreDefaultsThenCancelStoresNothing()
{
    const QJsonObject stored{{"WELLID", "W-7"}, {"route", oneRoute("TFA", 1109)}};
    DialogFixture f(stored);
    f.dialog->show();
    testsupport::ModalAnswerer modal;
    modal.clickNext(QMessageBox::Yes);
    f.click(QDialogButtonBox::RestoreDefaults);
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(modal.seen().value(0), QStringLiteral("WITS|Reset settings to default values?"));
    // The defaults give the well id 0000 and the default routes list.
    QCOMPARE(child<QLineEdit>(f.dialog.get(), "wellId")->text(), QStringLiteral("0000"));
    QCOMPARE(f.routes().rowCount(), WitsSettings::defaultRoutes().size());
    f.click(QDialogButtonBox::Cancel);
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(storedSettings(*f.logger), stored);
    QCOMPARE(f.wits->settings().wellId, QStringLiteral("W-7"));

    // No leaves the form as it was.
    DialogFixture g(stored);
    modal.clickNext(QMessageBox::No);
    g.click(QDialogButtonBox::RestoreDefaults);
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(child<QLineEdit>(g.dialog.get(), "wellId")->text(), QStringLiteral("W-7"));
}

// shown lists the widgets visible for each transport choice; stored is the name formSettings gives
// its transport.
void WitsDialogTest::transportChoiceShowsItsWidgets_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("none") << "None" << QStringList() << "none";
    QTest::newRow("serial") << "Serial" << QStringList{"serialPort"} << "serial";
    QTest::newRow("tcp client") << "TCP client" << QStringList{"remoteTcp"} << "tcp";
    QTest::newRow("tcp server") << "TCP server" << QStringList{"serverPort", "localAddress"} << "server";
    QTest::newRow("udp") << "UDP" << QStringList{"remoteUdp"} << "udp";
}

void WitsDialogTest::transportChoiceShowsItsWidgets()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, shown);
    QFETCH(QString, stored);
    DialogFixture f;
    auto* combo = child<QComboBox>(f.dialog.get(), "transport");
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->itemText(2), QStringLiteral("TCP client"));
    combo->setCurrentIndex(combo->findText(choice));
    // All five transport widgets must exist whatever the choice. isHidden is used because the
    // dialog is never shown, so isVisible would be false for all of them.
    for (const char* name : {"serialPort", "remoteTcp", "remoteUdp", "serverPort", "localAddress"}) {
        auto* widget = f.dialog->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(widget);
        QCOMPARE(!widget->isHidden(), shown.contains(QLatin1String(name)));
    }
    if (shown.contains("localAddress"))
        QVERIFY(child<QLabel>(f.dialog.get(), "localAddress")->text().startsWith(QStringLiteral("IP address: ")));
    // The choice reaches formSettings at once, without Apply.
    QCOMPARE(witsTransportName(f.dialog->formSettings().device.transport), stored);
}

// Setting 0 clamps to the minimum 1; the line edits cap what can be typed.
void WitsDialogTest::fieldsKeepTheirLimits()
{
    DialogFixture f;
    auto* port = child<QSpinBox>(f.dialog.get(), "serverPort");
    QCOMPARE(port->minimum(), 1);
    QCOMPARE(port->maximum(), 65535);
    port->setValue(0);
    QCOMPARE(port->value(), 1);
    QCOMPARE(child<QLineEdit>(f.dialog.get(), "wellId")->maxLength(), 16);
    QCOMPARE(child<QLineEdit>(f.dialog.get(), "stkNum")->maxLength(), 2);
}

// The log window is built on the first click only; its view shares the connection's log model, so
// an event appended before opening is already in row 0, column 1.
void WitsDialogTest::logButtonShowsTheLog()
{
    DialogFixture f;
    f.wits->logModel()->append(WitsLogModel::Event, QStringLiteral("server listen port #10000"));
    f.dialog->show();
    QVERIFY(!f.dialog->logWindow());
    child<QPushButton>(f.dialog.get(), "logButton")->click();
    QDialog* log = f.dialog->logWindow();
    QVERIFY(log && log->isVisible());
    QCOMPARE(log->windowTitle(), QStringLiteral("WITS Log"));
    auto* view = child<QTableView>(log, "log");
    QCOMPARE(view->model(), f.wits->logModel());
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("server listen port #10000"));
    // A second click brings back the same window rather than building another.
    child<QPushButton>(f.dialog.get(), "logButton")->click();
    QCOMPARE(f.dialog->logWindow(), log);
}

VELMORA_TEST_MAIN(WitsDialogTest)
#include "tst_wits_dialog.moc"
