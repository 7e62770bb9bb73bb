/*
 * Tests of the LAS file dialog in both directions: importing curves that LasImport read from
 * files, buffers or an endless device, and exporting project table columns through LasExport. Each
 * test opens a fresh temporary project in init() and drops it in cleanup(), and the "las" settings
 * group is cleared first so that values remembered earlier cannot shift the defaults compared
 * here. Every modal box, input dialog and file chooser is answered by a ModalAnswerer, whose
 * answers must be queued before the call that opens those modals; seen() then gives each modal's
 * title, followed by "|" and its text when it has one. The memory-dump tests put two scripted
 * tools into the global tool registry for their lifetime and steer them through the global
 * MemoryScript values.
 */
#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "logs/las/LasExport.h"
#include "logs/las/LasFileDialog.h"
#include "logs/las/LasImport.h"
#include "logs/las/MemoryImport.h"
#include "downhole/AbstractTool.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/ToolRegistry.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

using namespace testsupport;

namespace {

// What the project file says when a store is refused: the dialog passes it on.
const QString readOnlyReason =
    QStringLiteral("The project file cannot be written to: it, its folder or its disk is read-only "
                   "(SqlError: attempt to write a readonly database Unable to fetch row)");

// Reads a file under the test data folder logs/data, or gives an empty array when it cannot be
// opened, so a missing file shows up later as a failed read rather than here.
QByteArray dataBytes(const QString& name)
{
    QFile file(testDataPath(QStringLiteral("logs/data/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A LAS text whose data never ends, as a device that feeds without end: rows come as long
// as they are read.
class EndlessLas : public QIODevice {
public:
    // Opens itself read-only on construction, so a reader can use it at once without opening it.
    EndlessLas() { open(QIODevice::ReadOnly); }
    // Being sequential, the device cannot seek or report a size, so a reader has to keep reading
    // until the data ends, which it never does.
    bool isSequential() const override { return true; }
    // Always reports at least 1 MiB (1 << 20 bytes) waiting, on top of whatever Qt has buffered,
    // so a reader that waits for available bytes never blocks on this device.
    qint64 bytesAvailable() const override { return (qint64(1) << 20) + QIODevice::bytesAvailable(); }
    // Atomic because the dialog reads the device off the GUI thread, while the test reads this
    // count afterwards on its own thread.
    qint64 served() const { return m_served.load(); }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // The header declares two curves, DEPT and GR, and ends with the ~A marker; every position
        // past its end falls into the repeating data row.
        static const QByteArray head = "~V\nVERS. 2.0 :\nWRAP. NO :\n~C\nDEPT.M :\nGR.API :\n~A\n";
        static const QByteArray row = "1000.5 42.25\n";
        qint64 written = 0;
        for (; written < size; ++written) {
            // The position is absolute in the endless stream, so each read continues exactly where
            // the last one stopped. For example, with a 13-byte row, position head.size() + 14
            // gives row[1], the second byte of the second data row.
            const qint64 at = m_served + written;
            data[written] = at < head.size() ? head[at] : row[(at - head.size()) % row.size()];
        }
        // The count is advanced only after the whole request is filled, and it is the base for the
        // next call's positions.
        m_served += written;
        return written;
    }
    // Writes are refused with -1, the QIODevice error value.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::atomic<qint64> m_served{0};
};

// Takes the bytes by value because QBuffer needs a QByteArray it can point at. Both the buffer and
// the copy go away on return, so only what read() kept in the import remains.
void readInto(las::LasImport& import, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A failing QVERIFY2 returns only from this helper, not from the calling test, which then goes
    // on with an unread import; the reader's error text goes into the test log.
    QVERIFY2(import.read(buffer), qPrintable(import.errorText()));
}

// Builds a minimal unwrapped LAS text with curves C0 to C{n-1}, unit U, and one data line of all
// 1s; it has no version line and no depth curve. Example: wideFile(2) gives "~V\nWRAP. NO
// :\n~C\nC0.U :\nC1.U :\n~A\n1 1 \n".
QByteArray wideFile(int curves)
{
    QByteArray text = "~V\nWRAP. NO :\n~C\n";
    for (int i = 0; i < curves; ++i)
        text += "C" + QByteArray::number(i) + ".U :\n";
    return text + "~A\n" + QByteArray("1 ").repeated(curves) + "\n";
}

// Finds the curve table by its object name; the helpers below assume it exists and do not check
// for null.
EditableTableView* curveView(QWidget& dialog)
{
    return dialog.findChild<EditableTableView*>(QStringLiteral("curves"));
}

// qobject_cast yields null if the view's model is not a QStandardItemModel.
QStandardItemModel* curveModel(QWidget& dialog)
{
    return qobject_cast<QStandardItemModel*>(curveView(dialog)->model());
}

// Sets the current index in column 0; the row actions' enabled states checked by the tests follow
// this current row.
void selectRow(QWidget& dialog, int row)
{
    curveView(dialog)->setCurrentIndex(curveModel(dialog)->index(row, 0));
}

// A column of a table of one row, for an export that has data to write.
std::vector<MwdParam> oneRowColumn()
{
    // Adds a Gamma table with one GR curve and one row at depth 1200 with GR 80. Header column 3
    // is the same index the range tests below use for the first curve.
    MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR")});
    appendRows(table, {{1200.0, 80.0}});
    return {tableColumn(table, table->header().columnName(3))};
}

// True when the item's decoration is the picture of that resource file.
bool showsIcon(const QModelIndex& index, const QString& path)
{
    // Both images are converted to one premultiplied format, so the comparison is pixel by pixel
    // whatever format the resource was stored in.
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // A resource that cannot be loaded gives a null image and false, so an empty decoration can
    // never match an empty image.
    return !expected.isNull()
           && icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
}

// The number of track headers in the project tables singleton; the tests compare it before and
// after an import to show that exactly one table, or none, was stored.
int tableCount()
{
    return int(MwdTables::instance()->headers().size());
}

// What a scripted memory reader answers: its score for any dump, and whether
// its conversion succeeds, with the message it leaves for the operator.
struct MemoryScript {
    // Returned by probe() whatever the dump holds.
    float score = 0;
    // When false, convert() returns false before writing any LAS text, but only after leaving its
    // message.
    bool converts = true;
    // Copied into the reader's message on every conversion, whether it succeeds or fails.
    std::string message;
    double gamma = 0; // the GR value of the LAS text it writes
};

// Globals with static storage, because ScriptedTool takes its script as a template reference
// argument; each data row assigns them before the import runs.
MemoryScript scriptA;
MemoryScript scriptB;

// Keeps a reference, not a copy, so a value assigned to scriptA or scriptB after a tool is built
// is still what probe() and convert() see.
class ScriptedMemory : public tool::ToolLasMemory {
public:
    explicit ScriptedMemory(const MemoryScript& script) : m_script(script) {}
    float probe(tool::MemoryFileReader& reader) override
    {
        reader.readLine();
        return m_script.score;
    }
    bool convert(tool::MemoryFileReader& reader, QIODevice& out) override
    {
        // The message is set before the check on converts, so a failed conversion still leaves its
        // text for the critical box in the "failed conversion" row.
        reader.message = m_script.message;
        if (!m_script.converts)
            return false;
        // One row at depth 1000 with GR equal to gamma: the stored GR tells which tool converted
        // the dump, 11 for A and 22 for B as assigned in memoryDumpReaderChoiceAndMessages.
        out.write("~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nNULL. -9999 :\n~C\nDEPT.M :\nGR.API :\n~A\n1000 "
                  + QByteArray::number(m_script.gamma) + "\n");
        return true;
    }

private:
    const MemoryScript& m_script;
};

// Templated on a reference to a global script, so A and B are distinct types, each with its own
// static Desc and its own script.
template <const MemoryScript& Script>
class ScriptedTool : public tool::AbstractTool {
public:
    static const tool::ToolDesc Desc;
    const tool::ToolDesc& info() const override { return Desc; }
    // Each call returns a fresh memory reader bound to this tool's script.
    std::unique_ptr<tool::ToolLasMemory> createMemory() override { return std::make_unique<ScriptedMemory>(Script); }
};
// The two descriptors differ in key, shown name and last string; the keys "scripted_a" and
// "scripted_b" are what ~ScriptedToolRows matches, and the names are what the manufacturer
// question lists.
template <>
const tool::ToolDesc ScriptedTool<scriptA>::Desc{200, "scripted_a", "Scripted A", "scra22"};
template <>
const tool::ToolDesc ScriptedTool<scriptB>::Desc{200, "scripted_b", "Scripted B", "scrb22"};

// The two scripted tools in the registry (A before B, after the built-in ones) while it lives.
struct ScriptedToolRows {
    // Appended under the registry mutex, after any entries already there, so A comes before B in
    // registry order; the equal-scores row relies on that order.
    ScriptedToolRows()
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        const std::lock_guard lock(registry.mutex);
        registry.entries.push_back({ScriptedTool<scriptA>::Desc, [] { return std::make_unique<ScriptedTool<scriptA>>(); }});
        registry.entries.push_back({ScriptedTool<scriptB>::Desc, [] { return std::make_unique<ScriptedTool<scriptB>>(); }});
    }
    // Removes both entries and also any cached tool instances whose info().key is one of the
    // scripted keys, so later tests find the registry without them.
    ~ScriptedToolRows()
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        const std::lock_guard lock(registry.mutex);
        const auto scripted = [](std::string_view key) { return key == "scripted_a" || key == "scripted_b"; };
        std::erase_if(registry.entries, [&](const tool::ToolEntry& e) { return scripted(e.desc.key); });
        std::erase_if(registry.cache, [&](const auto& t) { return scripted(t->info().key); });
    }
};

// Linear search through the headers by name; gives the first match's table, or null when no header
// has that name.
MwdTable* tableNamed(const QString& name)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.name == name)
            return MwdTables::instance()->table(header.trackId);
    }
    return nullptr;
}

} // namespace

// The LAS file dialog over a real reader or writer and a real project file;
// modal questions and file choices are answered by ModalAnswerer.
class LasFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the organization and application names, so that QSettings here and in the dialog
    // address one store.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    }

    void init()
    {
        // Drops the "las" group so that values remembered by an earlier dialog cannot change the
        // defaults the tests compare against.
        QSettings().remove(QStringLiteral("las"));
        // A fresh temporary project for each test, so that tables added by one test never reach
        // the next.
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    // Destroying the TempProject ends the project that init() opened.
    void cleanup() { m_project.reset(); }

    // The file gives three fixed rows and then QQQ. No fixed row can be removed or moved up, QQQ's
    // name cell cannot be edited, and QQQ can be removed but not moved up.
    void importRowsKeyedAndEditingRules()
    {
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("dept_qqq_time.las")));
        las::LasFileDialog dialog(import, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import from LAS-file"));
        QStandardItemModel* model = curveModel(dialog);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->item(3, 0)->text(), QStringLiteral("QQQ"));
        QCOMPARE(model->item(3, 2)->text(), QStringLiteral("XYZ"));
        QVERIFY(!(model->item(3, 0)->flags() & Qt::ItemIsEditable));
        TableRowActions* actions = curveView(dialog)->rowActions();
        for (int row = 0; row < 3; ++row) {
            selectRow(dialog, row);
            QVERIFY2(!actions->remove->isEnabled() && !actions->up->isEnabled(), qPrintable(QString::number(row)));
        }
        selectRow(dialog, 3);
        QVERIFY(actions->remove->isEnabled());
        QVERIFY(!actions->up->isEnabled()); // nothing moves above the fixed rows
    }

    // The fixed rows carry the key, no other row does; column 1 of every row, the
    // inserted one too, shows whether the values come in from the file or go out to it.
    void curveTableIcons_data()
    {
        // reader picks an import or an export dialog; keyed is the number of leading rows that
        // carry the key icon; arrow is the direction icon expected in column 1.
        QTest::addColumn<bool>("reader");
        QTest::addColumn<int>("keyed");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("import: Date, MD, TVD") << true << 3 << ":/icons/arrow-180-medium.png";
        QTest::newRow("export: MD") << false << 1 << ":/icons/arrow-000-medium.png";
    }

    void curveTableIcons()
    {
        QFETCH(bool, reader);
        QFETCH(int, keyed);
        QFETCH(QString, arrow);
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("las20_wrapped.las")));
        las::LasExport exporter({}, {});
        // The cast to LasBase gives both branches of the conditional one type, so one dialog
        // constructor takes either the reader or the writer.
        las::LasFileDialog dialog(reader ? static_cast<las::LasBase&>(import) : exporter, nullptr);
        QStandardItemModel* model = curveModel(dialog);
        // Inserting after the last row adds a row with no curve behind it; the check that follows
        // needs at least one unkeyed row besides the inserted one.
        selectRow(dialog, model->rowCount() - 1);
        curveView(dialog)->rowActions()->insert->trigger();
        QVERIFY(model->rowCount() > keyed + 1);
        const QString key = QStringLiteral(":/icons/key-solid.png");
        for (int row = 0; row < model->rowCount(); ++row) {
            const QByteArray where = "row " + QByteArray::number(row);
            // The key icon sits only on the first keyed rows, and the arrow on every row, the
            // inserted one included.
            QVERIFY2(showsIcon(model->index(row, 0), key) == (row < keyed), where);
            QVERIFY2(showsIcon(model->index(row, 1), arrow), where);
        }
    }

    void insertStopsAtTheRowLimit_data()
    {
        QTest::addColumn<bool>("reader");
        QTest::addColumn<int>("limit");
        // The limits are 55 rows on import, where a logging table row holds 55 values, and 1000
        // rows on export.
        QTest::newRow("import") << true << 55;
        QTest::newRow("export") << false << 1000;
    }

    void insertStopsAtTheRowLimit()
    {
        QFETCH(bool, reader);
        QFETCH(int, limit);
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("las20_wrapped.las")));
        las::LasExport exporter({}, {});
        las::LasFileDialog dialog(reader ? static_cast<las::LasBase&>(import) : exporter, nullptr);
        QStandardItemModel* model = curveModel(dialog);
        TableRowActions* actions = curveView(dialog)->rowActions();
        selectRow(dialog, model->rowCount() - 1);
        // Blank rows are appended straight to the model rather than through the actions, so the
        // limit has to follow the model's row count and not a count of inserts.
        while (model->rowCount() < limit - 1)
            model->appendRow(new QStandardItem);
        selectRow(dialog, model->rowCount() - 1);
        QVERIFY(actions->insert->isEnabled());
        actions->insert->trigger();
        QCOMPARE(model->rowCount(), limit);
        // After the insert that reaches the limit, insert is disabled.
        QVERIFY(!actions->insert->isEnabled());
    }

    void insertedEmptyRowIsNamedByIndexAndWellTextsIgnored()
    {
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("las20_wrapped.las"))); // Date MD TVD GR RT
        las::LasFileDialog dialog(import, nullptr);
        // The well text and start are edited only to show that apply() on an import leaves
        // wellInfo alone: the well stays empty and start keeps 100.
        dialog.findChild<QLineEdit*>(QStringLiteral("well"))->setText(QStringLiteral("edited"));
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("start"))->setValue(5);
        selectRow(dialog, 4);
        // An empty row inserted after RT, the fifth of the file's five rows, makes six rows.
        curveView(dialog)->rowActions()->insert->trigger();
        QCOMPARE(curveModel(dialog)->rowCount(), 6);
        dialog.apply();
        QCOMPARE(import.importCurves.size(), std::size_t(6));
        // The inserted row is named after its index, 5, and its column -1 means that it maps to no
        // column of the file.
        QCOMPARE(import.importCurves[5].param.name, QStringLiteral("Item 5"));
        QCOMPARE(import.importCurves[5].column, -1);
        QCOMPARE(import.importCurves[4].column, 2);
        QCOMPARE(import.wellInfo.well, QString());
        QCOMPARE(import.wellInfo.start, 100.0);
    }

    // A logging table row holds 55 values; a longer list could not be stored.
    void okRefusedAboveFiftyFiveRows()
    {
        las::LasImport import;
        // 60 curves plus the fixed Date, MD and TVD rows make 63 rows; 63 - 55 = 8 rows too many.
        readInto(import, wideFile(60));
        ModalAnswerer modal;
        las::LasFileDialog dialog(import, nullptr);
        modal.clickNext(QMessageBox::Ok);
        // accept() runs the check; the box is answered with Ok, and the dialog stays unaccepted.
        dialog.accept();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.lastSeenText(), QStringLiteral("Import from LAS-file|63 columns, but a logging table holds at "
                                                      "most 55 columns: delete 8 rows before OK."));
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    // Said when the file is shown, so that the operator knows what to delete before pressing OK.
    void columnLimitShownAtReadTime()
    {
        las::LasImport import;
        readInto(import, wideFile(60)); // 60 curves and the Date, MD and TVD rows
        las::LasFileDialog dialog(import, nullptr);
        auto* limit = dialog.findChild<QLabel*>(QStringLiteral("columnLimit"));
        QVERIFY(limit);
        QVERIFY(limit->isVisibleTo(&dialog));
        QCOMPARE(limit->text(), QStringLiteral("63 columns, but a logging table holds at most 55 columns: "
                                               "delete 8 rows before OK."));
        // Removing rows 3 to 10 directly in the model leaves 55 rows, so the label follows the
        // model's signals and hides.
        curveModel(dialog)->removeRows(3, 8);
        QVERIFY(!limit->isVisibleTo(&dialog));

        las::LasImport narrow;
        // 52 curves plus the three fixed rows make exactly 55, so no label is shown.
        readInto(narrow, wideFile(52));
        las::LasFileDialog fits(narrow, nullptr);
        QVERIFY(!fits.findChild<QLabel*>(QStringLiteral("columnLimit"))->isVisibleTo(&fits));
    }

    void importFlowStoresOnlyWhenCompleted_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cancelAt"); // 0 dialog, 1 name, 2 empty name, -1 none
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        // Only the bad file fails to read; its row expects just the warning box and neither a
        // dialog nor a name question.
        QTest::newRow("stored") << "epoch_crlf.las" << -1 << true << "";
        QTest::newRow("dialog cancelled") << "epoch_crlf.las" << 0 << false << "";
        QTest::newRow("name cancelled") << "epoch_crlf.las" << 1 << false << "";
        QTest::newRow("empty name") << "epoch_crlf.las" << 2 << false << "";
        QTest::newRow("bad file") << "tab_separated.las" << -1 << false
                                  << "Line 8: values separated by tabs; LAS values are separated by blanks";
    }

    void importFlowStoresOnlyWhenCompleted()
    {
        QFETCH(QString, file);
        QFETCH(int, cancelAt);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        ModalAnswerer modal;
        const QString path = testDataPath(QStringLiteral("logs/data/") + file);
        QString offeredName;
        if (!message.isEmpty()) {
            modal.clickNext(QMessageBox::Ok);
        } else {
            // The answers are queued in the order the modals appear: first the curve dialog, then
            // the track name input.
            if (cancelAt == 0)
                modal.rejectNext();
            else
                modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
            if (cancelAt == 1)
                modal.rejectNext();
            else if (cancelAt != 0)
                modal.answerNext([&offeredName, cancelAt](QWidget* dialog) {
                    auto* input = qobject_cast<QInputDialog*>(dialog);
                    offeredName = input->textValue();
                    input->setTextValue(cancelAt == 2 ? QString() : QStringLiteral("T1"));
                    input->accept();
                });
        }
        const int before = tableCount();
        // Counts trackInserted signals, so a stored table is seen through the signal as well as in
        // the table count.
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QCOMPARE(las::LasFileDialog::importLasFile(nullptr, path), stored);
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(inserted.size(), stored ? 1 : 0);
        QCOMPARE(tableCount(), before + (stored ? 1 : 0));
        if (!message.isEmpty())
            QCOMPARE(modal.lastSeenText(), QStringLiteral("Import from LAS-file|") + message);
        if (stored)
            QCOMPARE(offeredName, QStringLiteral("epoch_crlf"));
    }

    // A LAS file is read off the GUI thread: a long read shows its progress, the program goes on
    // meanwhile, and Cancel ends it with nothing stored and nothing asked.
    void aLongReadShowsItsProgressAndCancels()
    {
        // The device never ends, so only Cancel on the progress dialog can finish the read.
        EndlessLas device;
        ModalAnswerer modal;
        QString label;
        // The predicate matches only a progress dialog; its answer records the label and presses
        // Cancel.
        modal.answerNext([](QWidget* w) { return qobject_cast<QProgressDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             auto* progress = qobject_cast<QProgressDialog*>(w);
                             label = progress->labelText();
                             progress->cancel();
                         });
        // Any other modal is rejected, and still appears in seen(), so the count of one below
        // catches a question asked after the cancel.
        modal.rejectUnexpected();
        const int before = tableCount();
        int ticks = 0;
        // A 10 ms timer on the GUI thread; its ticks can only be counted while importLas() keeps
        // the event loop running.
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(10);
        QVERIFY(!las::LasFileDialog::importLas(nullptr, device, QStringLiteral("endless")));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(label, QStringLiteral("Reading the LAS file..."));
        QCOMPARE(modal.seen().size(), 1); // nothing asked after the cancel
        QCOMPARE(tableCount(), before);
        QVERIFY(ticks > 0); // the GUI thread ran its timers while the file was read
        // The reader did consume the device before the cancel stopped it.
        QVERIFY(device.served() > 0);
    }

    void importLasNamesWithoutPathSeparators()
    {
        ModalAnswerer modal;
        QString offered;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.answerNext([&offered](QWidget* dialog) {
            offered = qobject_cast<QInputDialog*>(dialog)->textValue();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        // The curve dialog is accepted and the name question is rejected, so nothing is stored and
        // importLas() returns false.
        QByteArray bytes = dataBytes(QStringLiteral("null_9999.las"));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // In C++ this name is 15/9-F\12; both the slash and the backslash are offered as "_".
        QVERIFY(!las::LasFileDialog::importLas(nullptr, buffer, QStringLiteral("15/9-F\\12")));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(offered, QStringLiteral("15_9-F_12"));
    }

    void exportSuggestsFieldPadWell_data()
    {
        QTest::addColumn<QStringList>("texts"); // field, pad, well
        QTest::addColumn<QString>("suggested");
        // The suggestion is "field pad-well.las"; with all three texts empty only the blank, the
        // dash and the suffix remain, and slashes and quotes become "_".
        QTest::newRow("named") << QStringList{"North", "12", "345"} << "North 12-345.las";
        QTest::newRow("all empty") << QStringList{"", "", ""} << " -.las";
        QTest::newRow("separators") << QStringList{"N/S", "1", "15/9"} << "N_S 1-15_9.las";
        // The file dialog reads text in quotes as a list of names, and would keep "A" alone.
        QTest::newRow("quotes") << QStringList{"North", "\"A\"", "7"} << "North _A_-7.las";
    }

    void exportSuggestsFieldPadWell()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, suggested);
        QVERIFY(describeLogWell(texts[0], texts[1], texts[2], 0));
        las::LasExport exporter(oneRowColumn(), {});
        ModalAnswerer modal;
        QString offered;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.answerNext([&offered](QWidget* dialog) {
            // The chooser's first selected file is the suggestion; rejecting it writes no file and
            // makes exportLas() return false.
            offered = qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QVERIFY(!las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(QFileInfo(offered).fileName(), suggested);
    }

    // A file of no data would hold a row at no depth: the operator is told, and no
    // file is asked for.
    void exportWithoutDataIsRefused()
    {
        // A writer with no columns has no value to write.
        las::LasExport exporter({}, {});
        ModalAnswerer modal;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.clickNext(QMessageBox::Ok);
        QVERIFY(!las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        // Only the export dialog and the warning appear; no file chooser is opened.
        QCOMPARE(modal.seen(), (QStringList{QStringLiteral("Export to LAS-file"),
                                            QStringLiteral("Export to LAS-file|No curve holds a value: there is no data to write.")}));
    }

    // A range far beyond any well (an MD of 3e9 m among the rows) is refused with its
    // count before a file is asked for, and the dialog comes back for a longer step or
    // a shorter range. Its depth boxes go no deeper than 1,000,000 m, and one left
    // alone keeps the range the data gave.
    void farRangeRefusedBeforeAFileIsAsked()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR")});
        // With the default step of 0.1 m, 100 to 3e9 m gives (3e9 - 100) / 0.1 + 1 = 29999999001
        // rows, far over the 1,000,000 one file may hold.
        appendRows(table, {{100, 50}, {101, 60}, {3e9, 70}});
        las::LasExport exporter({tableColumn(table, table->header().columnName(3))}, {});
        ModalAnswerer modal;
        double stopShown = 0;
        double stopBound = 0;
        // The first dialog shows the stop box capped at its 1e6 maximum and is accepted untouched;
        // the second, after the warning, sets the step to 1e6.
        modal.answerNext([&](QWidget* dialog) {
            const auto* stop = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("stop"));
            stopShown = stop->value();
            stopBound = stop->maximum();
            qobject_cast<QDialog*>(dialog)->accept();
        });
        modal.clickNext(QMessageBox::Ok);
        modal.answerNext([](QWidget* dialog) {
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("step"))->setValue(1e6);
            qobject_cast<QDialog*>(dialog)->accept();
        });
        const QString file = m_project->path(QStringLiteral("far.las"));
        modal.chooseNextFile(file);
        QVERIFY(las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(stopBound, 1e6);
        QCOMPARE(stopShown, 1e6);
        // The counts are formatted with QLocale, so the expected text matches under any locale's
        // digit grouping.
        QCOMPARE(modal.seen().value(1),
                 QStringLiteral("Export to LAS-file|The depths from 100.00 to 3000000000.00 m every 0.10 m make about "
                                "%1 rows, more than the %2 one LAS file may hold: choose a longer step or a shorter "
                                "range.")
                     .arg(QLocale().toString(qint64(29999999001)), QLocale().toString(qint64(1000000))));
        // The stop box was never edited, so the stop stays at the data's 3e9 and not at the 1e6
        // the box showed.
        QCOMPARE(exporter.wellInfo.stop, 3e9);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly | QIODevice::Text));
        const QList<QByteArray> lines = written.readAll().split('\n');
        const qsizetype ascii = lines.indexOf("~Ascii");
        QVERIFY(ascii > 0);
        // Lines after "~Ascii" minus that header line and the empty piece after the final line
        // end; at step 1e6 the rows run from 100 to 100 + 2999 * 1e6 = 2999000100 m.
        QCOMPARE(lines.size() - ascii - 2, 3000); // 100 m, 1000100 m, ... 2999000100 m, and the last line end
        QVERIFY(lines[ascii + 1].trimmed().startsWith("100.00 "));
        QVERIFY(lines[ascii + 3000].trimmed().startsWith("2999000100.00 "));
    }

    // A start typed past the stop (102 to 100 over data at 100 to 102 m) once wrote a
    // file of STRT 102, STOP 100 and no data line, untold. It is refused before a file
    // is asked for, and the dialog comes back for another range; a range of one depth
    // is one row. The writer refuses it too, and makes no file.
    void reversedRangeRefusedBeforeAFileIsAsked()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR")});
        appendRows(table, {{100, 50}, {101, 60}, {102, 70}});
        las::LasExport exporter({tableColumn(table, table->header().columnName(3))}, {});
        ModalAnswerer modal;
        // Each call queues an answer for one export dialog, typing the given start and stop before
        // accepting it.
        const auto typeRange = [&modal](double start, double stop) {
            modal.answerNext([start, stop](QWidget* dialog) {
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("start"))->setValue(start);
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("stop"))->setValue(stop);
                qobject_cast<QDialog*>(dialog)->accept();
            });
        };
        typeRange(102, 100);
        modal.clickNext(QMessageBox::Ok);
        // After the warning the dialog comes back, and a range of 101 to 101 m gives exactly one
        // data row.
        typeRange(101, 101);
        const QString file = m_project->path(QStringLiteral("one.las"));
        modal.chooseNextFile(file);
        QVERIFY(las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen().value(1), QStringLiteral("Export to LAS-file|The start depth 102.00 m lies past the "
                                                       "stop depth 100.00 m: there is no row to write. Choose a "
                                                       "start at or before the stop."));
        QCOMPARE(readLasFile(file).value("rows").toArray().size(), 1);

        // The same reversed range set straight on the writer, without the dialog.
        exporter.wellInfo.start = 102;
        exporter.wellInfo.stop = 100;
        QVERIFY(exporter.hasReversedRange());
        QString error;
        const QString refused = m_project->path(QStringLiteral("reversed.las"));
        // writeFile() refuses it with the same text the dialog shows, and no file is created.
        QVERIFY(!exporter.writeFile(refused, &error));
        QCOMPARE(error, exporter.reversedRangeText());
        QVERIFY(!QFileInfo::exists(refused));
    }

    void exportRangeKeptUnlessCurvesChange_data()
    {
        QTest::addColumn<bool>("deleteRow");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        // Untouched curves keep the typed 1002 to 1003 m; deleting a row recomputes the range from
        // the data, 1000 to 1004 m. The typed step of 0.5 stays in both cases.
        QTest::newRow("curves untouched keep the typed range") << false << 1002.0 << 1003.0;
        QTest::newRow("a deleted row recomputes it") << true << 1000.0 << 1004.0;
    }

    void exportRangeKeptUnlessCurvesChange()
    {
        QFETCH(bool, deleteRow);
        QFETCH(double, start);
        QFETCH(double, stop);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR"), QStringLiteral("RT")});
        appendRows(table, {{1000, 50, 5}, {1002, 60, 6}, {1004, 70, 7}});
        const MwdTrackHeader& header = table->header();
        // Header columns 3 and 4 are GR and RT, in the order they were added.
        las::LasExport exporter(
            {tableColumn(table, header.columnName(3)), tableColumn(table, header.columnName(4))}, {});
        las::LasFileDialog dialog(exporter, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export to LAS-file"));
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("start"))->setValue(1002);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("stop"))->setValue(1003);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("step"))->setValue(0.5);
        if (deleteRow) {
            selectRow(dialog, curveModel(dialog)->rowCount() - 1);
            curveView(dialog)->rowActions()->remove->trigger();
        }
        dialog.apply();
        QCOMPARE(exporter.wellInfo.start, start);
        QCOMPARE(exporter.wellInfo.stop, stop);
        QCOMPARE(exporter.wellInfo.step, 0.5);
    }

    // The warning names the file and the system's reason, so that the operator knows what to mend.
    void unwritableExportFileWarns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // A file in a folder that does not exist, so opening it fails with the system's reason.
        QTest::newRow("missing folder") << "/nonexistent-folder/x.las" << "No such file or directory";
    }

    void unwritableExportFileWarns()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        las::LasExport exporter(oneRowColumn(), {});
        ModalAnswerer modal;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        // The chooser is answered with that path, and the warning that follows with Ok.
        modal.chooseNextFile(file);
        modal.clickNext(QMessageBox::Ok);
        QVERIFY(!las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        // The warning is the last modal shown.
        const QString warning = modal.seen().last();
        QVERIFY2(warning.startsWith(QStringLiteral("Export to LAS-file|The file ")), qPrintable(warning));
        QVERIFY2(warning.contains(QFileInfo(file).fileName() + QStringLiteral(" could not be written:\n")),
                 qPrintable(warning));
        QVERIFY2(warning.contains(reason), qPrintable(warning));
    }

    // A dump read by the scripted readers: the question only when no reader is sure,
    // listed best first; the chosen reader's text imported; its message shown.
    void memoryDumpReaderChoiceAndMessages_data()
    {
        // In these rows a best score of 0.9 or more takes its reader without a question; a lower
        // best score asks, listing the readers best first. Equal scores keep registry order, and
        // NaN ranks as 0.
        QTest::addColumn<float>("scoreA");
        QTest::addColumn<float>("scoreB");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("choose");         // the reader picked when asked
        QTest::addColumn<bool>("readOnly");          // the project file refuses writes
        QTest::addColumn<QStringList>("seen");       // every modal shown, in order
        QTest::addColumn<QStringList>("listedFirst"); // the scripted readers in the question's order
        QTest::addColumn<double>("stored");          // GR of the new table, NaN when none
        const QString ask = "Downhole memory file|Manufacturer";
        const QString dialog = "Import from LAS-file";
        const QString name = "New track|Enter new track name:";
        // A NaN in stored means that no table is expected.
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("best 0.5 asks, best first, best taken")
            << 0.3f << 0.5f << true << "" << "Scripted B" << false << QStringList{ask, dialog, name}
            << QStringList{"Scripted B", "Scripted A"} << 22.0;
        QTest::newRow("asked, the second one chosen")
            << 0.3f << 0.5f << true << "" << "Scripted A" << false << QStringList{ask, dialog, name}
            << QStringList{"Scripted B", "Scripted A"} << 11.0;
        QTest::newRow("equal scores in registry order")
            << 0.5f << 0.5f << true << "" << "Scripted A" << false << QStringList{ask, dialog, name}
            << QStringList{"Scripted A", "Scripted B"} << 11.0;
        QTest::newRow("NaN score counts as none")
            << std::numeric_limits<float>::quiet_NaN() << 0.5f << true << "" << "Scripted B" << false
            << QStringList{ask, dialog, name} << QStringList{"Scripted B", "Scripted A"} << 22.0;
        QTest::newRow("question cancelled stores nothing")
            << 0.3f << 0.5f << true << "" << "" << false << QStringList{ask} << QStringList{"Scripted B", "Scripted A"}
            << none;
        QTest::newRow("0.9 is sure, no question")
            << 0.9f << 0.95f << true << "" << "" << false << QStringList{dialog, name} << QStringList{} << 22.0;
        QTest::newRow("0.9 below the other reader's 0.5 is taken")
            << 0.9f << 0.5f << true << "" << "" << false << QStringList{dialog, name} << QStringList{} << 11.0;
        QTest::newRow("failed conversion, critical box with the reader's text")
            << 0.95f << 0.0f << false << "Record 3: bad time stamp" << "" << false
            << QStringList{"Downhole memory file|Record 3: bad time stamp"} << QStringList{} << none;
        QTest::newRow("skipped lines shown after the import")
            << 0.95f << 0.0f << true << "2 of 5 record lines skipped" << "" << false
            << QStringList{dialog, name, "Downhole memory file|2 of 5 record lines skipped"} << QStringList{} << 11.0;
        QTest::newRow("store refused by the project file warns, nothing else")
            << 0.95f << 0.0f << true << "2 of 5 record lines skipped" << "" << true
            << QStringList{dialog, name, "Import from LAS-file|The table M1 could not be stored.\n" + readOnlyReason} << QStringList{}
            << none;
    }

    void memoryDumpReaderChoiceAndMessages()
    {
        QFETCH(float, scoreA);
        QFETCH(float, scoreB);
        QFETCH(bool, converts);
        QFETCH(QString, message);
        QFETCH(QString, choose);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, listedFirst);
        QFETCH(double, stored);
        // The scripted tools are registered only for this test; the scripts are assigned
        // afterwards, and the tools read them through references when probing.
        ScriptedToolRows rows;
        // Gamma 11 for A and 22 for B, so the stored GR shows which reader converted the dump.
        scriptA = {scoreA, converts, message.toStdString(), 11};
        scriptB = {scoreB, converts, message.toStdString(), 22};
        if (readOnly)
            QVERIFY(sqlExec(QStringLiteral("PRAGMA query_only = ON")));

        ModalAnswerer modal;
        QStringList listed;
        // Each modal gets the answer its kind needs; one answer more than expected
        // closes a modal that should not have appeared, so it shows in seen().
        const auto answerAny = [&listed, choose](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
            } else if (auto* input = qobject_cast<QInputDialog*>(widget)) {
                if (!input->comboBoxItems().isEmpty()) {
                    listed = input->comboBoxItems();
                    if (choose.isEmpty()) {
                        input->reject();
                        return;
                    }
                    input->setTextValue(choose);
                } else {
                    input->setTextValue(QStringLiteral("M1"));
                }
                input->accept();
            } else {
                qobject_cast<QDialog*>(widget)->accept();
            }
        };
        // seen.size() + 1 answers are queued; pending() == 1 afterwards proves that no modal
        // beyond the expected ones appeared.
        for (int i = 0; i <= seen.size(); ++i)
            modal.answerNext(answerAny);

        const int before = tableCount();
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QByteArray dump("scripted dump\n");
        QBuffer device(&dump);
        device.open(QIODevice::ReadOnly);
        const bool result = las::importMemoryDump(nullptr, device, QStringLiteral("dump"));
        if (readOnly)
            QVERIFY(sqlExec(QStringLiteral("PRAGMA query_only = OFF")));

        QCOMPARE(modal.seen(), seen);
        QCOMPARE(modal.pending(), 1);
        // Keeps only the scripted readers, to compare their order with the expected one.
        QStringList scriptedListed = listed.filter(QStringLiteral("Scripted "));
        QCOMPARE(scriptedListed, listedFirst);
        if (!listed.isEmpty())
            QCOMPARE(listed.first(), listedFirst.first()); // best first
        if (std::isnan(scoreA)) // as a score of 0: after the built-in readers that know nothing of the dump
            QCOMPARE(listed.last(), QStringLiteral("Scripted A"));
        if (!listedFirst.isEmpty()) { // every reader is listed, the built-in ones after the scripted ones
            // The question lists every registered tool that has a memory reader, no more and no
            // fewer.
            const std::vector<tool::AbstractTool*> tools = tool::allToolInstances(tool::toolRegistryInstance());
            QCOMPARE(listed.size(), int(std::count_if(tools.begin(), tools.end(), [](tool::AbstractTool* t) {
                         return t->createMemory() != nullptr;
                     })));
        }
        QCOMPARE(result, !std::isnan(stored));
        QCOMPARE(inserted.size(), result ? 1 : 0);
        QCOMPARE(tableCount(), before + (result ? 1 : 0));
        MwdTables::instance()->clear(); // what follows is read back from the project file
        MwdTable* table = tableNamed(QStringLiteral("M1"));
        QCOMPARE(table != nullptr, result);
        if (table) {
            // One record, whose values[1] is the depth 1000 written by ScriptedMemory; the curve
            // GR.API is stored under the column named GR_API.
            QCOMPARE(table->copyOfRecords().size(), 1);
            QCOMPARE(table->copyOfRecords()[0].values[1], 1000.0);
            QCOMPARE(table->copyOfRecords()[0].values[size_t(table->header().indexOf(QStringLiteral("GR_API")))], stored);
        }
    }

    // The same refusal through a LAS file: a warning, no table, no signal.
    void storeRefusedByTheProjectFileWarns()
    {
        ModalAnswerer modal;
        // The curve dialog is accepted, the name T1 is given, and the warning is answered with Ok,
        // in the order they appear.
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.acceptNextInput(QStringLiteral("T1"));
        modal.clickNext(QMessageBox::Ok);
        QVERIFY(sqlExec(QStringLiteral("PRAGMA query_only = ON")));
        const int before = tableCount();
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        const bool stored = las::LasFileDialog::importLasFile(nullptr, testDataPath(QStringLiteral("logs/data/epoch_crlf.las")));
        QVERIFY(sqlExec(QStringLiteral("PRAGMA query_only = OFF")));
        QVERIFY(!stored);
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.lastSeenText(), "Import from LAS-file|The table T1 could not be stored.\n" + readOnlyReason);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(tableCount(), before);
        // Re-reading from the project file shows that no T1 was written to it.
        MwdTables::instance()->clear();
        QCOMPARE(tableCount(), before);
        QVERIFY(!tableNamed(QStringLiteral("T1")));
    }

private:
    // The temporary project opened by init() and ended by cleanup().
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(LasFileDialogTest)
#include "tst_las_file_dialog.moc"
