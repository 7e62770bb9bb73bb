/*
 * Drives the QBus network settings dialog through its widgets and checks both its form and its
 * effect on a QBusNetwork. The helpers find the mode box, address field, port box and button box
 * by type with findChild, which returns the first child of that type. Most tests set up a
 * QBusNetwork first and then open the dialog without passing it. They expect the dialog to show
 * that network's settings and to change its state. Apply and Ok push the form into the network,
 * while Restore Defaults and Cancel leave it unchanged.
 */
#include "BusTestPeers.h"
#include "comm/QBusNetwork.h"
#include "comm/QBusNetworkDlg.h"
#include "comm/UvrTcpServer.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// The pointers belong to the dialog and are only valid while it lives.
struct DialogParts {
    QComboBox* mode;
    QLineEdit* address;
    QSpinBox* port;
    QDialogButtonBox* buttons;
};

// A field is null when the dialog has no child of that type, so a test would crash on it rather
// than fail cleanly.
DialogParts partsOf(QBusNetworkDlg& dialog)
{
    return {dialog.findChild<QComboBox*>(), dialog.findChild<QLineEdit*>(), dialog.findChild<QSpinBox*>(),
            dialog.findChild<QDialogButtonBox*>()};
}

void click(const DialogParts& parts, QDialogButtonBox::StandardButton which)
{
    // button() returns null for a standard button the box does not hold.
    QTest::mouseClick(parts.buttons->button(which), Qt::LeftButton);
}

} // namespace

class TestQBusNetworkDlg : public QObject {
    Q_OBJECT
private slots:
    void form();
    void fieldsFollowMode_data();
    void fieldsFollowMode();
    void loadsNetworkSettings();
    void restoreDefaultsDoesNotApply();
    void applyAndOkChangeTheNetwork();
    void opensThroughMetaObject();
};

void TestQBusNetworkDlg::form()
{
    QBusNetworkDlg dialog;
    const DialogParts parts = partsOf(dialog);
    QCOMPARE(dialog.windowTitle(), QString("QBus Network"));
    QCOMPARE(parts.mode->count(), 3);
    const QStringList items{"None", "TCP server", "TCP client"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(parts.mode->itemText(i), items[i]);
        // Each item's data equals its row, so a mode number stored in the settings maps straight
        // to a combo row.
        QCOMPARE(parts.mode->itemData(i).toInt(), i);
    }
    QCOMPARE(parts.port->minimum(), 1);
    QCOMPARE(parts.port->maximum(), 65535);
    for (auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Apply,
                        QDialogButtonBox::RestoreDefaults})
        QVERIFY(parts.buttons->button(button));
}

// Only client mode shows the address field, and only server mode shows the port.
void TestQBusNetworkDlg::fieldsFollowMode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("addressShown");
    QTest::addColumn<bool>("portShown");
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("server") << 1 << false << true;
    QTest::newRow("client") << 2 << true << false;
}

void TestQBusNetworkDlg::fieldsFollowMode()
{
    QBusNetworkDlg dialog;
    // isVisible() is false for every child of a hidden window, so the dialog must be shown before
    // the visibility checks.
    dialog.show();
    const DialogParts parts = partsOf(dialog);
    QFETCH(int, index);
    parts.mode->setCurrentIndex(index);
    QTEST(parts.address->isVisible(), "addressShown");
    QTEST(parts.port->isVisible(), "portShown");
}

void TestQBusNetworkDlg::loadsNetworkSettings()
{
    QBusNetwork network(nullptr);
    network.setSettings({{"mode", 0}, {"remote_server", "rig-pc:9100"}, {"local_server", 0}});
    QBusNetworkDlg dialog;
    const DialogParts parts = partsOf(dialog);
    QCOMPARE(parts.mode->currentText(), QString("None"));
    QCOMPARE(parts.address->text(), QString("rig-pc:9100"));
    // A stored port 0 means the default port.
    QCOMPARE(parts.port->value(), 9020);

    // Mode 7 has no item, so the box ends with no selection instead of falling back to a valid
    // mode.
    dialog.loadSettings({{"mode", 7}});
    QCOMPARE(parts.mode->currentIndex(), -1);
}

void TestQBusNetworkDlg::restoreDefaultsDoesNotApply()
{
    QBusNetwork network(nullptr);
    network.setSettings({{"mode", 2}, {"remote_server", ""}});
    QBusNetworkDlg dialog;
    dialog.show();
    const DialogParts parts = partsOf(dialog);
    QCOMPARE(parts.mode->currentText(), QString("TCP client"));

    // Restore Defaults resets only the form, to server mode on 9020 with the address
    // localhost:9020. The checks below show that the network still holds client mode and an empty
    // remote server.
    click(parts, QDialogButtonBox::RestoreDefaults);
    QCOMPARE(parts.mode->currentText(), QString("TCP server"));
    QCOMPARE(parts.port->value(), 9020);
    QCOMPARE(parts.address->text(), QString("localhost:9020"));
    QVERIFY(parts.port->isVisible());
    QVERIFY(!parts.address->isVisible());
    QCOMPARE(network.mode(), 2);
    QCOMPARE(network.settings().value("remote_server").toString(), QString());

    // Cancel rejects the dialog and leaves the network in client mode.
    click(parts, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(network.mode(), 2);
}

void TestQBusNetworkDlg::applyAndOkChangeTheNetwork()
{
    // A free port lets the server start listening without clashing with anything else on the
    // machine.
    const quint16 port = freeTcpPort();
    QBusNetwork network(nullptr);
    network.setSettings({{"mode", 0}});
    QBusNetworkDlg dialog;
    dialog.show();
    const DialogParts parts = partsOf(dialog);

    parts.mode->setCurrentIndex(1);
    parts.port->setValue(port);
    // Apply starts a listening server on the chosen port and keeps the dialog open.
    click(parts, QDialogButtonBox::Apply);
    QCOMPARE(network.mode(), 1);
    QVERIFY(network.server() && network.server()->isListening());
    QCOMPARE(network.server()->serverPort(), port);
    QVERIFY(dialog.isVisible());

    parts.mode->setCurrentIndex(0);
    // Ok with mode None stops the server and accepts the dialog. The local_server setting still
    // keeps the port typed earlier, even though that field is hidden in this mode.
    click(parts, QDialogButtonBox::Ok);
    QCOMPARE(network.mode(), 0);
    QVERIFY(!network.server());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(network.settings().value("local_server").toInt(), int(port));
}

void TestQBusNetworkDlg::opensThroughMetaObject()
{
    QWidget parent;
    // newInstance only finds a constructor marked Q_INVOKABLE whose argument matches QWidget*. The
    // parent then owns the new dialog and deletes it at scope end.
    QObject* created = QBusNetworkDlg::staticMetaObject.newInstance(Q_ARG(QWidget*, &parent));
    QVERIFY(qobject_cast<QBusNetworkDlg*>(created));
    QCOMPARE(static_cast<QWidget*>(created)->parentWidget(), &parent);
}

VELMORA_TEST_MAIN(TestQBusNetworkDlg)
#include "tst_qbus_network_dlg.moc"
