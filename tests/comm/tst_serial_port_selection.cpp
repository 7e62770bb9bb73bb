/*
 * Checks serial port listing and selection against a fake sysfs tree built once in a temporary
 * directory. initTestCase builds the tree and points SerialComboBox::listPorts at a lambda that
 * enumerates it, unless m_fakePorts holds a list; tests fill that list just before clicking
 * refresh and clear it right after. enumerateSerialPorts is checked directly, then the combo box's
 * lookup, display and refresh, then what SerialSettingsDlg hands back on OK. cleanupTestCase
 * points listPorts back at the real system's enumeration.
 */
#include "comm/SerialComboBox.h"
#include "comm/SerialPortEnumerator.h"
#include "comm/SerialSettingsDlg.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Parent directories are created first, so callers can name a file at any depth of the tree.
void writeFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of the statement, so the file is closed and
    // complete before the next step reads or links it.
    std::ofstream(file) << text;
}

void link(const fs::path& from, const fs::path& to)
{
    fs::create_directories(from.parent_path());
    // The target is made relative to the link's own directory, so links resolve inside the
    // temporary root: root/class/tty/tty0 points to ../../devices/virtual/tty/tty0.
    fs::create_directory_symlink(fs::relative(to, from.parent_path()), from);
}

// A small sysfs: a CP2102 on USB (ttyUSB0), an ACM modem whose interface
// names it (ttyACM0), two on-board UARTs of which one has no hardware
// (ttyS0 present, ttyS1 type 0), a far port (ttyS10) and a virtual console.
class FakeSysfs {
public:
    explicit FakeSysfs(const fs::path& root) : m_root(root)
    {
        const fs::path usb = root / "devices/pci0000:00/0000:00:14.0/usb1";
        addUsbDevice(usb / "1-2", {"10c4", "ea60", "Silicon Labs", "CP2102 USB to UART Bridge Controller", "0001"});
        addTty("ttyUSB0", usb / "1-2/1-2:1.0/ttyUSB0", root / "bus/usb-serial/drivers/cp210x");
        addUsbDevice(usb / "1-3", {"2E8A", "000a", "Raspberry Pi", "Pico", ""});
        // Unlike ttyUSB0, the ACM port's device is the USB interface directory itself, so its tty
        // directory becomes 1-3:1.0/tty/ttyACM0.
        addTty("ttyACM0", usb / "1-3/1-3:1.0", root / "bus/usb/drivers/cdc_acm");

        const fs::path uarts = root / "devices/platform/serial8250";
        // All three UARTs share one device directory; the driver link is made by the first call
        // only, through the exists check in addTty.
        addTty("ttyS0", uarts, root / "bus/platform/drivers/serial8250", "4");
        addTty("ttyS1", uarts, root / "bus/platform/drivers/serial8250", "0");
        addTty("ttyS10", uarts, root / "bus/platform/drivers/serial8250", "4");

        const fs::path console = root / "devices/virtual/tty/tty0";
        fs::create_directories(console);
        link(root / "class/tty/tty0", console);
    }

private:
    struct UsbAttributes {
        std::string idVendor, idProduct, manufacturer, product, serial;
    };

    static void addUsbDevice(const fs::path& device, const UsbAttributes& a)
    {
        writeFile(device / "idVendor", a.idVendor + "\n");
        writeFile(device / "idProduct", a.idProduct + "\n");
        writeFile(device / "manufacturer", a.manufacturer + "\n");
        writeFile(device / "product", a.product + "\n");
        // An empty serial writes no file at all, which the listing test expects to read back as an
        // empty serial number.
        if (!a.serial.empty())
            writeFile(device / "serial", a.serial + "\n");
    }

    // Builds device/tty/name with a device link back to the device, a driver link on the device
    // and an entry under class/tty; the type file is written only when a type is given, so the USB
    // ports have none.
    void addTty(const std::string& name, const fs::path& device, const fs::path& driver, const std::string& type = {})
    {
        const fs::path ttyDir = device / "tty" / name;
        fs::create_directories(ttyDir);
        fs::create_directories(driver);
        // create_directory_symlink throws if the link already exists, so ports sharing a device
        // must not link its driver twice.
        if (!fs::exists(device / "driver"))
            link(device / "driver", driver);
        link(ttyDir / "device", device);
        if (!type.empty())
            writeFile(ttyDir / "type", type + "\n");
        link(m_root / "class/tty" / name, ttyDir);
    }

    fs::path m_root;
};

} // namespace

class SerialPortSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsTheSystemsSerialDevices();
    void missingSysfsGivesAnEmptyList();
    void comboBoxListsPorts();
    void comboBoxMatchesNamesInAnyCase_data();
    void comboBoxMatchesNamesInAnyCase();
    void comboBoxCanHideDescriptions();
    void refreshListsAgain();
    void refreshKeepsTheChosenPort_data();
    void refreshKeepsTheChosenPort();
    void dialogPreselectsTheFirstPortForAStaleOne();
    void dialogWithoutPortsStaysOpenOnOk();

private:
    QTemporaryDir m_dir;
    fs::path m_root;
    // When non-empty, replaces the sysfs listing for the combo boxes built or refreshed while it
    // is set.
    std::vector<SerialPortInfo> m_fakePorts;
};

void SerialPortSelectionTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = fs::path(m_dir.path().toStdString()) / "sys";
    FakeSysfs fake(m_root);
    // The lambda captures this, so it stays valid only while the test object, and with it the
    // temporary directory, lives.
    SerialComboBox::listPorts = [this] { return m_fakePorts.empty() ? enumerateSerialPorts(m_root) : m_fakePorts; };
}

void SerialPortSelectionTest::cleanupTestCase()
{
    SerialComboBox::listPorts = [] { return enumerateSerialPorts(); };
}

void SerialPortSelectionTest::listsTheSystemsSerialDevices()
{
    const std::vector<SerialPortInfo> ports = enumerateSerialPorts(m_root);
    QStringList names;
    for (const SerialPortInfo& port : ports)
        names << QString::fromStdWString(port.portName);
    // Names are expected in sorted order; ttyS1 with type 0 and the virtual console tty0 are
    // expected to be absent.
    QCOMPARE(names, (QStringList{"ttyACM0", "ttyS0", "ttyS10", "ttyUSB0"}));

    // Index 3 is ttyUSB0 in the order above; the IDs are parsed as hex text, and the uppercase
    // 2E8A of the ACM device gives the same value as lowercase would.
    const SerialPortInfo& usb = ports[3];
    QCOMPARE(usb.description, std::wstring(L"CP2102 USB to UART Bridge Controller"));
    QCOMPARE(usb.manufacturer, std::wstring(L"Silicon Labs"));
    QCOMPARE(usb.serialNumber, std::wstring(L"0001"));
    QCOMPARE(usb.vendorId, uint16_t(0x10C4));
    QCOMPARE(usb.productId, uint16_t(0xEA60));

    const SerialPortInfo& acm = ports[0];
    QCOMPARE(acm.description, std::wstring(L"Pico"));
    QCOMPARE(acm.vendorId, uint16_t(0x2E8A));
    QCOMPARE(acm.productId, uint16_t(0x000A));
    QCOMPARE(acm.serialNumber, std::wstring());

    const SerialPortInfo& uart = ports[1];
    // A UART without a USB parent is expected to take its description from the driver's name and
    // leave the USB fields empty or zero.
    QCOMPARE(uart.description, std::wstring(L"serial8250"));
    QCOMPARE(uart.manufacturer, std::wstring());
    QCOMPARE(uart.vendorId, uint16_t(0));
    QCOMPARE(uart.productId, uint16_t(0));
}

void SerialPortSelectionTest::missingSysfsGivesAnEmptyList()
{
    QVERIFY(enumerateSerialPorts(m_root / "nothing-here").empty());
}

void SerialPortSelectionTest::comboBoxListsPorts()
{
    SerialComboBox box;
    auto* combo = box.findChild<QComboBox*>();
    QVERIFY(combo);
    // Item text is the name with its description in brackets, item data is the bare name, and the
    // first item is current by default.
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(3), QStringLiteral("ttyUSB0 (CP2102 USB to UART Bridge Controller)"));
    QCOMPARE(combo->itemData(3, Qt::UserRole).toString(), QStringLiteral("ttyUSB0"));
    QCOMPARE(box.currentPort(), QStringLiteral("ttyACM0"));
}

void SerialPortSelectionTest::comboBoxMatchesNamesInAnyCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("found");
    QTest::newRow("exact") << "ttyS10" << "ttyS10" << 2;
    QTest::newRow("other case") << "TTYUSB0" << "ttyUSB0" << 3;
    // An unlisted name gives -1 and moves the selection to the first port; a prefix such as ttyS1
    // of ttyS10, or a pattern, is not accepted as a match.
    QTest::newRow("not listed: first port") << "ttyS7" << "ttyACM0" << -1;
    QTest::newRow("a prefix is no match") << "ttyS1" << "ttyACM0" << -1;
    QTest::newRow("a pattern is no match") << "tty*" << "ttyACM0" << -1;
}

void SerialPortSelectionTest::comboBoxMatchesNamesInAnyCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, current);
    QFETCH(int, found);
    SerialComboBox box;
    QCOMPARE(box.findPort(asked), found);
    // Choosing ttyS0 first shows that an unmatched name resets to the first port rather than
    // leaving the previous choice in place.
    box.setCurrentPort(QStringLiteral("ttyS0"));
    box.setCurrentPort(asked);
    QCOMPARE(box.currentPort(), current);
}

void SerialPortSelectionTest::comboBoxCanHideDescriptions()
{
    SerialComboBox box;
    box.setShowDescription(false);
    auto* combo = box.findChild<QComboBox*>();
    QCOMPARE(combo->itemText(3), QStringLiteral("ttyUSB0"));
    box.setShowDescription(true);
    QCOMPARE(combo->itemText(3), QStringLiteral("ttyUSB0 (CP2102 USB to UART Bridge Controller)"));
}

void SerialPortSelectionTest::refreshListsAgain()
{
    SerialComboBox box;
    box.setCurrentPort(QStringLiteral("ttyUSB0"));
    // The replacement list is seen only by the refresh click; clearing it straight after lets
    // later tests read the fake sysfs again.
    m_fakePorts = {SerialPortInfo{L"COM3", L"Bluetooth link", {}, {}, 0, 0}};
    box.findChild<QToolButton*>()->click();
    m_fakePorts.clear();
    auto* combo = box.findChild<QComboBox*>();
    QCOMPARE(combo->itemText(0), QStringLiteral("COM3 (Bluetooth link)"));
    // A lowercase request selects the port under its listed spelling.
    box.setCurrentPort(QStringLiteral("com3"));
    QCOMPARE(box.currentPort(), QStringLiteral("COM3"));
}

void SerialPortSelectionTest::refreshKeepsTheChosenPort_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("stillListed");
    QTest::addColumn<QStringList>("listedAfter");
    const QStringList all{"ttyACM0", "ttyS0", "ttyS10", "ttyUSB0"};
    QTest::newRow("listed, not the first") << "" << "ttyS10" << true << all;
    QTest::newRow("listed, the last") << "" << "ttyUSB0" << true << all;
    // A kept port is appended after the listed ones and stays there across a refresh, whether or
    // not it is the one chosen.
    QTest::newRow("kept, not listed") << "ttyUSB7" << "ttyUSB7" << true << (all + QStringList{"ttyUSB7"});
    QTest::newRow("listed beside a kept one") << "ttyUSB7" << "ttyS0" << true << (all + QStringList{"ttyUSB7"});
    // A chosen port missing from the new list is appended after it, shown with a not-found mark,
    // and stays current.
    QTest::newRow("no longer listed") << "" << "ttyUSB0" << false << QStringList{"COM3", "ttyUSB0"};
}

// Zuberan's Tool dialog stored the first port after Refresh, OK.
void SerialPortSelectionTest::refreshKeepsTheChosenPort()
{
    QFETCH(QString, kept);
    QFETCH(QString, chosen);
    QFETCH(bool, stillListed);
    QFETCH(QStringList, listedAfter);
    SerialComboBox box;
    if (!kept.isEmpty())
        box.keepPort(kept);
    box.setCurrentPort(chosen);
    QCOMPARE(box.currentPort(), chosen);
    if (!stillListed)
        m_fakePorts = {SerialPortInfo{L"COM3", L"Bluetooth link", {}, {}, 0, 0}};
    box.findChild<QToolButton*>()->click();
    m_fakePorts.clear();
    QCOMPARE(box.currentPort(), chosen);
    auto* combo = box.findChild<QComboBox*>();
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemData(i, Qt::UserRole).toString();
    QCOMPARE(listed, listedAfter);
    if (!stillListed)
        QCOMPARE(combo->currentText(), QStringLiteral("ttyUSB0 (not found)"));
}

void SerialPortSelectionTest::dialogPreselectsTheFirstPortForAStaleOne()
{
    // A listed port name passed to the dialog is the one it reports.
    SerialSettingsDlg known(nullptr, QStringLiteral("ttyUSB0"));
    QCOMPARE(known.port(), QStringLiteral("ttyUSB0"));

    // COM1 is not listed, so accepting the dialog reports the first port, ttyACM0.
    SerialSettingsDlg dialog(nullptr, QStringLiteral("COM1"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Serial port settings"));
    dialog.show();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.port(), QStringLiteral("ttyACM0"));
}

void SerialPortSelectionTest::dialogWithoutPortsStaysOpenOnOk()
{
    const auto saved = SerialComboBox::listPorts;
    // The empty list is in force only while the dialog is built, and the saved function is
    // restored straight after.
    SerialComboBox::listPorts = [] { return std::vector<SerialPortInfo>{}; };
    SerialSettingsDlg dialog(nullptr, QStringLiteral("COM1"));
    SerialComboBox::listPorts = saved;
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    buttons->button(QDialogButtonBox::Ok)->click();
    // With no port to choose, OK leaves the dialog open with an empty port; only Cancel closes it,
    // as rejected.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.port(), QString());
    buttons->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

VELMORA_TEST_MAIN(SerialPortSelectionTest)
#include "tst_serial_port_selection.moc"
