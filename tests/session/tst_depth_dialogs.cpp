/*
 * Qt Test cases that drive the depth-control dialog and the drawworks calibration dialog through
 * their named child widgets, then check the controller's state, the widgets' text and colours, and
 * the JSON stored under the "depth" setting. DialogFixture builds a DepthController with no link
 * on a manual session clock, a ModalAnswerer that answers modal dialogs, and the DepthDlg over
 * that controller. Small helpers read and edit the calibration table's item model cell by cell, so
 * a table can be set up and read back as numbers. init wipes QSettings and the theme flag before
 * every case, so no stored value carries from one case to the next. The last case runs a whole
 * SessionManager over a real link against a FakeReceiverBox and waits for it with timeouts of up
 * to 15 s.
 */
#include "session/DepthDlg.h"

#include "base/EditableTableView.h"
#include "base/NullValue.h"
#include "base/TableRowActions.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "comm/Biu03Connection.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "session/DrawworksLayersEditDlg.h"
#include "session/SessionManager.h"
#include "tests/support/DrawworksLayerPrinter.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <chrono>

using depth::DepthController;
using depth::DepthDlg;
using depth::DrawworksLayer;
using depth::drawworks::LayersEditDlg;
using namespace std::chrono_literals;
using testsupport::child;

namespace {

// Address given to the fake box's unit and to the link's device map, and used to pick out the
// frames the box received for that unit.
constexpr uint8_t kDepthLogging = 0x4D;

QJsonObject storedDepthSettings()
{
    // An absent or unparsable "depth" value gives an empty object, so a lookup on it yields an
    // undefined QJsonValue instead of failing.
    return QJsonDocument::fromJson(settingValue("depth").toByteArray()).object();
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    // Gives empty bytes when the file cannot be opened, so a file that was never written counts
    // zero lines.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dialog on a controller without a receiver box, on a manual clock.
struct DialogFixture {
    // The same clock is handed to the controller, so a test can move the controller's time with
    // advance().
    std::shared_ptr<testsupport::ManualSessionClock> clock = testsupport::manualSessionClock();
    DepthController depth{nullptr, std::make_shared<RecordingLogger>(), clock};
    // Members are built in declaration order: the controller exists before the dialog that is
    // given its address, and the dialog is destroyed first.
    testsupport::ModalAnswerer modal;
    std::unique_ptr<DepthDlg> dialog = std::make_unique<DepthDlg>(&depth);

    QLineEdit* field(const char* name) const { return child<QLineEdit>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(dialog.get(), name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(dialog.get(), name); }
    QDoubleSpinBox* spin(const char* name) const { return child<QDoubleSpinBox>(dialog.get(), name); }
    // Apply is the only path the tests use to give the bit depth an absolute value; bitAdd instead
    // adds the spin value to the current depth.
    void setBitDepth(double value)
    {
        spin("bitSpin")->setValue(value);
        button("bitApply")->click();
    }
};

// The calibration dialog's table as numbers.
QList<DrawworksLayer> tableRows(const LayersEditDlg& dialog)
{
    // Relies on the view's model being a QStandardItemModel; column 0 holds the counter and column
    // 1 the height, both read through EditRole.
    auto* model = qobject_cast<QStandardItemModel*>(child<EditableTableView>(&dialog, "layersView")->model());
    QList<DrawworksLayer> rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append({model->item(row, 0)->data(Qt::EditRole).toInt(), model->item(row, 1)->data(Qt::EditRole).toDouble()});
    return rows;
}

// Writes through EditRole straight into the model, without the view's editor; the row must already
// exist.
void setCell(LayersEditDlg& dialog, int row, int column, const QVariant& value)
{
    auto* model = qobject_cast<QStandardItemModel*>(child<EditableTableView>(&dialog, "layersView")->model());
    model->item(row, column)->setData(value, Qt::EditRole);
}

// A cell counts as marked when it has any background at all. Only the two data columns are
// scanned, and each cell is returned as (column, row) to match the "marked" column of the
// calibration data.
QList<QPoint> markedCells(const LayersEditDlg& dialog)
{
    auto* model = qobject_cast<QStandardItemModel*>(child<EditableTableView>(&dialog, "layersView")->model());
    QList<QPoint> cells;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (model->item(row, column)->data(Qt::BackgroundRole).isValid())
                cells.append({column, row});
    return cells;
}

QPushButton* dialogButton(const QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // Takes the first QDialogButtonBox found among the dialog's children.
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

} // namespace

class DepthDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every case: stored settings go back to defaults, and the shared theme flag
        // is reset because bitFieldColoursByStateAndTheme changes it.
        QSettings().clear();
        isDarkTheme().dark = false;
    }

    void bitDepthIsSetWithTheArrowOnly();
    void bitFieldColoursByStateAndTheme_data();
    void bitFieldColoursByStateAndTheme();
    void slipsRecolourWithoutSaving();
    void relogAndHoleDepth();
    void dumpSwitchAndFolder();
    void missingDumpFolderFallsBackToDocuments();
    void spinValuesAreKept_data();
    void spinValuesAreKept();
    void timerShowsTheBlockAndTheCounter();
    void ropSettings();
    void calibrationRefusesTablesThatDoNotRise_data();
    void calibrationRefusesTablesThatDoNotRise();
    void calibrationSavesTheAppliedTable();
    void calibrationLoadsFromAFile();
    void calibrationWithTheReceiverBox();
};

void DepthDialogsTest::bitDepthIsSetWithTheArrowOnly()
{
    DialogFixture f;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Depth Control"));
    QVERIFY(f.field("bitField")->text().isEmpty());
    QVERIFY(f.field("bitField")->styleSheet().isEmpty());
    // No bit depth is set yet, so Add on 5 leaves the depth at MwdNullValue and the field empty.
    f.spin("bitSpin")->setValue(5.0);
    f.button("bitAdd")->click();
    QCOMPARE(f.depth.bitDepth(), MwdNullValue);
    QVERIFY(f.field("bitField")->text().isEmpty());

    // Apply on 100 sets the bit depth, shows it with two decimals, lets the hole depth follow it,
    // and gives the field a colour.
    f.setBitDepth(100.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QCOMPARE(f.field("bitField")->text(), QStringLiteral("100.00"));
    QCOMPARE(f.field("holeField")->text(), QStringLiteral("100.00"));
    QVERIFY(!f.field("bitField")->styleSheet().isEmpty());
    // Adding 0.25 to 100 gives 100.25, and the hole depth follows it again.
    f.spin("bitSpin")->setValue(0.25);
    f.button("bitAdd")->click();
    QCOMPARE(f.depth.bitDepth(), 100.25);
    QCOMPARE(f.field("holeField")->text(), QStringLiteral("100.25"));
    QVERIFY(f.field("ropField")->text().isEmpty());
}

void DepthDialogsTest::bitFieldColoursByStateAndTheme_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("colour");
    // Each state maps to one colour in the dark theme and another in the light theme; the field's
    // whole style sheet is compared, not just the colour.
    QTest::newRow("slips in, dark") << "slips" << true << "#a05aa0";
    QTest::newRow("slips in, light") << "slips" << false << "#f0b4f0";
    QTest::newRow("drilling, dark") << "drilling" << true << "#64a050";
    QTest::newRow("drilling, light") << "drilling" << false << "#b4dc96";
    QTest::newRow("off bottom, dark") << "off" << true << "#aaa050";
    QTest::newRow("off bottom, light") << "off" << false << "#f5eb96";
}

void DepthDialogsTest::bitFieldColoursByStateAndTheme()
{
    QFETCH(QString, state);
    QFETCH(bool, dark);
    QFETCH(QString, colour);
    isDarkTheme().dark = dark;
    DialogFixture f;
    // The block is put at 16 m before the bit depth is set. Slips start in, so the "slips" rows
    // make no further change.
    f.depth.onBlockPosChanged(16.0);
    f.setBitDepth(100.0);
    // With the slips taken out, moving the block from 16 m to 15 m gives the drilling colour, and
    // moving it to 17 m gives the off-bottom colour.
    if (state != QStringLiteral("slips")) {
        f.box("slipsInBox")->click();
        f.depth.onBlockPosChanged(state == QStringLiteral("drilling") ? 15.0 : 17.0);
    }
    QCOMPARE(f.field("bitField")->styleSheet(), QStringLiteral("background-color: %1;").arg(colour));
}

void DepthDialogsTest::slipsRecolourWithoutSaving()
{
    DialogFixture f;
    f.setBitDepth(100.0);
    const QString slipsColour = f.field("bitField")->styleSheet();
    QVERIFY(f.box("slipsInBox")->isChecked());
    f.box("slipsInBox")->click();
    QVERIFY(!f.depth.slipsIn());
    QVERIFY(f.field("bitField")->styleSheet() != slipsColour);
    // Toggling the slips recolours the field but stores no "depth" setting.
    QVERIFY(!settingValue("depth").isValid());
    // A change made elsewhere shows in the box, and runs no action.
    f.depth.setSlipsIn(true);
    QVERIFY(f.box("slipsInBox")->isChecked());
    // Once the slips are back in, the colour returns to the one taken before the click.
    QCOMPARE(f.field("bitField")->styleSheet(), slipsColour);
}

void DepthDialogsTest::relogAndHoleDepth()
{
    DialogFixture f;
    QVERIFY(f.box("relogBox")->isChecked());
    // Relog starts on; unchecking it stores false under "relog" at once.
    f.box("relogBox")->click();
    QVERIFY(!f.depth.relog());
    QCOMPARE(storedDepthSettings()[QLatin1String("relog")], QJsonValue(false));

    f.setBitDepth(100.0);
    // A hole depth of 90 m, shallower than the 100 m bit, is kept as given, and the bit depth is
    // left alone.
    f.spin("holeSpin")->setValue(90.0);
    f.button("holeApply")->click();
    QCOMPARE(f.depth.holeDepth(), 90.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QCOMPARE(f.field("holeField")->text(), QStringLiteral("90.00"));
}

void DepthDialogsTest::dumpSwitchAndFolder()
{
    QTemporaryDir folder;
    DialogFixture f;
    QVERIFY(f.button("browseButton")->isEnabled());
    // The folder dialog that Browse opens is answered with the temporary folder.
    f.modal.chooseNextFile(folder.path());
    f.button("browseButton")->click();
    QVERIFY(f.modal.waitAllAnswered());
    QCOMPARE(f.depth.dump().directory(), folder.path());
    QVERIFY(!settingValue("depth").isValid()); // saved with the next change

    // Turning dumping on stores both the switch and the folder, and disables Browse while dumping
    // runs.
    f.box("dumpBox")->click();
    QVERIFY(f.depth.dump().enabled());
    QVERIFY(!f.button("browseButton")->isEnabled());
    QCOMPARE(storedDepthSettings()[QLatin1String("dump")].toObject(),
             (QJsonObject{{"enable", true}, {"directory", folder.path()}}));

    f.setBitDepth(100.0);
    f.box("slipsInBox")->click();
    // With the slips out, the block goes to -1, -2, -3 and -4 m, 5 s apart on the manual clock.
    // The test expects four lines in the file.
    for (int i = 0; i < 4; ++i) {
        f.depth.onBlockPosChanged(-1.0 - i);
        f.clock->advance(5s);
    }
    const QString file = folder.filePath(QStringLiteral("depth-2024-05-01.csv"));
    // Nothing is written while dumping stays on; turning it off writes the file.
    QVERIFY(!QFile::exists(file));
    f.box("dumpBox")->click();
    QCOMPARE(fileText(file).count("\r\n"), 4);
    QVERIFY(f.button("browseButton")->isEnabled());
    QCOMPARE(storedDepthSettings()[QLatin1String("dump")][QLatin1String("enable")], QJsonValue(false));
}

void DepthDialogsTest::missingDumpFolderFallsBackToDocuments()
{
    // A stored dump folder that does not exist is replaced by the Documents folder when the
    // controller loads its settings.
    setSettingValue("depth", QStringLiteral(R"({"dump":{"enable":false,"directory":"/nonexistent/dump"}})"));
    DialogFixture f;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(f.depth.dump().directory(), documents);
    QCOMPARE(f.box("dumpBox")->toolTip(), QDir::toNativeSeparators(documents));
    // The folder dialog starts there.
    QString shown;
    // The folder dialog is checked for its start folder and then rejected, so the dump folder must
    // stay Documents.
    f.modal.answerNext([&shown](QWidget* dialog) {
        shown = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    f.button("browseButton")->click();
    QVERIFY(f.modal.waitAllAnswered());
    QCOMPARE(shown, QDir(documents).absolutePath());
    QCOMPARE(f.depth.dump().directory(), documents);
}

void DepthDialogsTest::spinValuesAreKept_data()
{
    QTest::addColumn<QVariant>("storedBit");
    QTest::addColumn<double>("shownBit");
    // Both no stored value and the stored null value show 0 in the spin box; a real depth is shown
    // as stored.
    QTest::newRow("nothing stored") << QVariant() << 0.0;
    QTest::newRow("the absent value") << QVariant(MwdNullValue) << 0.0;
    QTest::newRow("a depth") << QVariant(1234.56) << 1234.56;
}

void DepthDialogsTest::spinValuesAreKept()
{
    QFETCH(QVariant, storedBit);
    QFETCH(double, shownBit);
    if (storedBit.isValid())
        setSettingValue("gui/depth/userBitDepth", storedBit);
    setSettingValue("gui/depth/userHoleDepth", 50.5);
    {
        DialogFixture f;
        QCOMPARE(f.spin("bitSpin")->value(), shownBit);
        QCOMPARE(f.spin("holeSpin")->value(), 50.5);
        QCOMPARE(f.spin("blockSpin")->value(), 0.0);
        QCOMPARE(f.spin("bitSpin")->minimum(), -1e6);
        QCOMPARE(f.spin("bitSpin")->maximum(), 1e6);
        f.spin("blockSpin")->setValue(-7.25);
    }
    // A null value shown as 0 is stored back as 0.
    QCOMPARE(settingValue("gui/depth/userBitDepth").toDouble(), shownBit);
    QCOMPARE(settingValue("gui/depth/userBlockPos").toDouble(), -7.25);
    QVERIFY(settingValue("gui/depth/geometry").isValid());
}

// With the slips in a block movement changes no depth: the timer shows it.
void DepthDialogsTest::timerShowsTheBlockAndTheCounter()
{
    DialogFixture f;
    QSignalSpy counters(f.dialog.get(), &DepthDlg::encodedChanged);
    // Counter 11360 maps to 16.00 m in the default calibration, the same pair that appears as a
    // row of the expected table in the receiver-box case.
    f.depth.drawworks()->onCounterChanged(11360);
    QTRY_COMPARE_WITH_TIMEOUT(f.field("blockField")->text(), QStringLiteral("16.00"), 15000);
    // encodedChanged carries the raw counter, so its last emission must be 11360.
    QTRY_VERIFY_WITH_TIMEOUT(!counters.isEmpty() && counters.last().first().toUInt() == 11360u, 15000);
}

void DepthDialogsTest::ropSettings()
{
    DialogFixture f;
    QCOMPARE(child<QToolButton>(f.dialog.get(), "ropButton")->toolTip(), QStringLiteral("ROP Settings"));
    // Rejecting the ROP dialog stores nothing.
    f.modal.rejectNext();
    child<QToolButton>(f.dialog.get(), "ropButton")->click();
    QVERIFY(f.modal.waitAllAnswered());
    QVERIFY(!settingValue("depth").isValid());

    double shownDistance = 0.0;
    // Reads the default distance of 0.4, then accepts a distance of 1000, which ends up as 100,
    // with saving turned off; both values are stored under "rop".
    f.modal.answerNext([&shownDistance](QWidget* dialog) {
        auto* distance = child<QDoubleSpinBox>(dialog, "distanceBox");
        shownDistance = distance->value();
        distance->setValue(1000.0); // beyond the range: 100
        child<QCheckBox>(dialog, "saveBox")->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
    });
    child<QToolButton>(f.dialog.get(), "ropButton")->click();
    QVERIFY(f.modal.waitAllAnswered());
    QCOMPARE(shownDistance, 0.4);
    QCOMPARE(f.depth.ropDistance(), 100.0);
    QVERIFY(!f.depth.ropSave());
    QCOMPARE(storedDepthSettings()[QLatin1String("rop")].toObject(), (QJsonObject{{"distance", 100.0}, {"save", false}}));
}

void DepthDialogsTest::calibrationRefusesTablesThatDoNotRise_data()
{
    QTest::addColumn<QList<DrawworksLayer>>("rows");
    QTest::addColumn<QList<QPoint>>("marked"); // (column, row)
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("told"); // a refusal without a cell to mark is said
    // Heights must rise from row to row. With 5.0, 4.0, 4.0, rows 1 and 2 are both marked, so a
    // height equal to the one above it is refused as well.
    QTest::newRow("rising") << QList<DrawworksLayer>{{100, 0.0}, {200, 1.0}} << QList<QPoint>{} << true << QString();
    QTest::newRow("equal counters") << QList<DrawworksLayer>{{100, 0.0}, {100, 1.0}, {300, 2.0}}
                                    << QList<QPoint>{{0, 1}} << false << QString();
    QTest::newRow("falling heights") << QList<DrawworksLayer>{{100, 5.0}, {200, 4.0}, {300, 4.0}}
                                     << QList<QPoint>{{1, 1}, {1, 2}} << false << QString();
    QTest::newRow("both") << QList<DrawworksLayer>{{100, 5.0}, {50, 5.0}} << QList<QPoint>{{0, 1}, {1, 1}} << false
                          << QString();
    // A single row leaves no cell to mark, so the refusal comes as a message, seen as title and
    // text joined by "|".
    QTest::newRow("one row") << QList<DrawworksLayer>{{100, 5.0}} << QList<QPoint>{} << false
                             << QStringLiteral("Calibrate Drawworks|A calibration needs at least two layers: add a row.");
}

void DepthDialogsTest::calibrationRefusesTablesThatDoNotRise()
{
    QFETCH(QList<DrawworksLayer>, rows);
    QFETCH(QList<QPoint>, marked);
    QFETCH(bool, applied);
    QFETCH(QString, told);
    // In the dark theme a marked cell's background must be QColor(66, 26, 26).
    isDarkTheme().dark = true;
    LayersEditDlg dialog(nullptr, depth::DrawworksLayers::defaultTable().toJson());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Calibrate Drawworks"));
    QCOMPARE(tableRows(dialog), depth::DrawworksLayers::defaultTable().layers());
    QSignalSpy changes(&dialog, &LayersEditDlg::settingsChanged);
    auto* model = qobject_cast<QStandardItemModel*>(child<EditableTableView>(&dialog, "layersView")->model());
    // Trims the default table down to the case's row count; the default table must hold at least
    // that many rows.
    model->removeRows(rows.size(), model->rowCount() - rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        setCell(dialog, row, 0, int(rows[row].counter));
        setCell(dialog, row, 1, rows[row].height);
    }
    dialog.show();
    testsupport::ModalAnswerer modal;
    // Any modal the case does not expect is rejected and shows up in seen(), which must then match
    // told.
    modal.rejectUnexpected();
    if (!told.isEmpty())
        modal.clickNext(QMessageBox::Ok);
    dialogButton(dialog, QDialogButtonBox::Ok)->click();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(modal.seen(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(markedCells(dialog), marked);
    for (const QPoint& cell : marked)
        QCOMPARE(model->item(cell.y(), cell.x())->background().color(), QColor(66, 26, 26));
    // An accepted table emits settingsChanged once and closes the dialog. A refused one emits
    // nothing, stays open, and keeps the default table in layers().
    QCOMPARE(changes.size(), applied ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !applied);
    if (applied)
        QCOMPARE(depth::DrawworksLayers::fromJson(changes.first().first().value<QJsonValue>()).layers(), rows);
    else
        QCOMPARE(dialog.layers(), depth::DrawworksLayers::defaultTable());
}

// Save writes the table as last applied, never unapplied or refused edits.
void DepthDialogsTest::calibrationSavesTheAppliedTable()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("dwks.txt"));
    testsupport::ModalAnswerer modal;
    LayersEditDlg dialog(nullptr, depth::DrawworksLayers({{0, 0.0}, {1000, 10.5}}).toJson());
    dialog.show();
    const auto save = [&] {
        modal.chooseNextFile(file);
        child<QToolButton>(&dialog, "saveButton")->click();
        QVERIFY(modal.waitAllAnswered());
    };
    // An edit that is not applied is not saved: the file still shows 10.5.
    setCell(dialog, 1, 1, 20.0);
    save();
    // The file holds one "counter;height" row per line, with heights printed without trailing
    // zeros.
    QCOMPARE(fileText(file), QByteArray("0;0\n1000;10.5\n"));
    // Making counter 1 equal to counter 0 is refused on Apply, so a save still writes the earlier
    // table.
    setCell(dialog, 1, 0, 0); // equal counters: refused
    dialogButton(dialog, QDialogButtonBox::Apply)->click();
    save();
    QCOMPARE(fileText(file), QByteArray("0;0\n1000;10.5\n"));
    // Counter 2000 is accepted, and Apply also takes the pending height of 20 that was entered
    // before.
    setCell(dialog, 1, 0, 2000);
    dialogButton(dialog, QDialogButtonBox::Apply)->click();
    QVERIFY(markedCells(dialog).isEmpty());
    save();
    QCOMPARE(fileText(file), QByteArray("0;0\n2000;20\n"));

    // A file that cannot be written is told.
    modal.chooseNextFile(folder.filePath(QStringLiteral("missing/dwks.txt")));
    modal.clickNext(QMessageBox::Ok);
    child<QToolButton>(&dialog, "saveButton")->click();
    QVERIFY(modal.waitAllAnswered());
    QVERIFY(modal.lastSeenText().contains(QStringLiteral("missing/dwks.txt")));
}

// A file is loaded whole or not at all: one that does not open, or holds a line
// that is no layer, is told with the line's number, and the table stays as it was.
void DepthDialogsTest::calibrationLoadsFromAFile()
{
    QTemporaryDir folder;
    // Open failures are ignored here, so the path is returned either way.
    const auto fileWith = [&folder](const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    };
    // The second line is not a layer, and the lines end in CRLF.
    const QString refused = fileWith("refused.txt", "5000;2.5\r\na;b\r\n9000;7\r\n");
    // A byte order mark and bare CR line ends must still read as two layers.
    const QString good = fileWith("good.txt", "\xEF\xBB\xBF" "5000;2.5\r9000;7\r");
    testsupport::ModalAnswerer modal;
    modal.rejectUnexpected();
    // An empty value gives the default table, as the check after the first load shows.
    LayersEditDlg dialog(nullptr, QJsonValue());
    QSignalSpy changes(&dialog, &LayersEditDlg::settingsChanged);
    dialog.show();
    // When told is true, a message box is expected and answered with OK.
    const auto load = [&](const QString& path, bool told) {
        modal.chooseNextFile(path);
        if (told)
            modal.clickNext(QMessageBox::Ok);
        child<QToolButton>(&dialog, "loadButton")->click();
        QVERIFY(modal.waitAllAnswered());
    };
    load(folder.filePath(QStringLiteral("none.txt")), true);
    QVERIFY2(modal.lastSeenText().startsWith(QStringLiteral("Open File|Cannot read ") + folder.filePath("none.txt")),
             qPrintable(modal.lastSeenText()));
    QCOMPARE(tableRows(dialog), depth::DrawworksLayers::defaultTable().layers());

    load(refused, true);
    QCOMPARE(modal.lastSeenText(),
             QStringLiteral("Open File|Cannot read %1:\nLine 2: \"a;b\" is no layer: a line holds the counter, "
                            "\";\" and the block height in metres")
                 .arg(refused));
    QCOMPARE(tableRows(dialog), depth::DrawworksLayers::defaultTable().layers());

    // Loading fills the table but emits nothing, and layers() stays at the default until Apply.
    load(good, false);
    QCOMPARE(tableRows(dialog), (QList<DrawworksLayer>{{5000, 2.5}, {9000, 7.0}}));
    QVERIFY(changes.isEmpty());
    QCOMPARE(dialog.layers(), depth::DrawworksLayers::defaultTable());
    dialogButton(dialog, QDialogButtonBox::Apply)->click();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(dialog.layers().layers(), (QList<DrawworksLayer>{{5000, 2.5}, {9000, 7.0}}));
}

// From "Depth Control" on a session with the receiver box: the live counter,
// Reset loading 10000 into the unit, a new row holding the live counter, and
// OK giving the drawworks the new table, which is saved.
void DepthDialogsTest::calibrationWithTheReceiverBox()
{
    setSettingValue("qbus_network", QByteArray(R"({"mode":0})"));
    testsupport::FakeReceiverBox box;
    // The unit is registered on the box under two addresses, and the same pair goes into the
    // link's device map once the link is up.
    box.addUnit(kDepthLogging, 0x010000, 0x010200);
    box.setCounterPayload(testsupport::FakeReceiverBox::counterPayload(14000));
    SessionManager session(std::make_shared<RecordingLogger>());
    DepthController* controller = session.depthController();
    Biu03Connection& link = *session.biuConnection();
    // Queued to this thread: the link emits it from its own.
    bool connected = false;
    QObject::connect(&link, &Biu03Connection::stateChanged, &session, [&connected](bool on) { connected = on; });
    link.start(box.portPath());
    QTRY_VERIFY_WITH_TIMEOUT(connected, 15000);
    link.devices()[kDepthLogging] = {0x010000, 0x010200};
    // The link's first poll searches for the unit 5 s into the run.
    QTRY_COMPARE_WITH_TIMEOUT(controller->drawworks()->lastCounter(), 14000u, 15000);

    testsupport::ModalAnswerer modal;
    DepthDlg dialog(controller);
    dialog.show();
    bool sawCounter = false;
    bool resetSent = false;
    // Any modal that is not the calibration dialog is rejected, so the flow goes on. Inside the
    // calibration dialog the handler waits up to 15 s for the live counter, then waits for a frame
    // with command 0x02 to reach the unit after Reset.
    modal.answerNext([&](QWidget* widget) {
        auto* calibration = qobject_cast<LayersEditDlg*>(widget);
        if (!calibration) {
            static_cast<QDialog*>(widget)->reject();
            return;
        }
        sawCounter = QTest::qWaitFor(
            [&] { return child<QLineEdit>(calibration, "counterField")->text() == QStringLiteral("14000"); }, 15000);
        child<QPushButton>(calibration, "resetButton")->click();
        resetSent = QTest::qWaitFor([&] { return !box.framesTo(kDepthLogging, 0x02).empty(); }, 15000);
        auto* view = child<EditableTableView>(calibration, "layersView");
        // Row 3 is made current, so the inserted row becomes row 4, whose height is then set to
        // 50.
        view->setCurrentIndex(view->model()->index(3, 0));
        view->rowActions()->insert->trigger();
        setCell(*calibration, 4, 1, 50.0);
        dialogButton(*calibration, QDialogButtonBox::Ok)->click();
        // If OK was refused the dialog is still open; rejecting it lets waitAllAnswered return
        // instead of waiting out its timeout.
        if (calibration->isVisible())
            calibration->reject();
    });
    child<QPushButton>(&dialog, "calibrateButton")->click();
    QVERIFY(modal.waitAllAnswered(15000));
    QVERIFY(sawCounter);
    QVERIFY(resetSent);
    QCOMPARE(box.framesTo(kDepthLogging, 0x02).front().payload, QByteArray::fromHex("0010270000"));
    // The expected table is four earlier rows followed by the inserted row at 14000 and 50 m. It
    // must match both the drawworks' table and the one stored under "drawworks".
    const depth::DrawworksLayers expected({{10000, 0.0}, {11360, 16.0}, {12530, 29.0}, {13586, 40.0}, {14000, 50.0}});
    QCOMPARE(controller->drawworks()->layers(), expected);
    QCOMPARE(depth::DrawworksLayers::fromJson(storedDepthSettings()[QLatin1String("drawworks")]), expected);
    // Stops the link before the session and the box go out of scope.
    link.stop();
}

VELMORA_TEST_MAIN(DepthDialogsTest)
#include "tst_depth_dialogs.moc"
