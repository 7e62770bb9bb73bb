/*
 * Tests the two resistivity calibration editors that the tool registry builds: the Korvet table of
 * per-channel bias and offset, and the WPR settings form. The helpers build an editor from a
 * registry key and JSON text, reach into its table model and named buttons, and read numbers back
 * out of parameters(). Each dialog the editor opens blocks inside the click, so the ModalAnswerer
 * is given its answers (a file choice, a message-box button, a rejection) before the click, and
 * waitAllAnswered confirms afterwards that each answer was used. The checks cover display
 * rounding, exact survival of untouched values, edits, INI ".cal" files, failures that leave
 * parameters unchanged, and resets.
 */
#include "downhole/AbstractBhcWidget.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::ModalAnswerer;

namespace {

// Expects key to name a registered tool that has a correction, because the lookup result is used
// directly; the caller owns the widget it gets back.
std::unique_ptr<tool::AbstractBhcWidget> editorOf(const char* key, const char* settings)
{
    // Text that is not a JSON object parses to a null document, whose object() is empty, so the
    // editor is then handed {}.
    const QJsonValue parameters = QJsonDocument::fromJson(settings).object();
    return std::unique_ptr<tool::AbstractBhcWidget>(
        tool::findToolByName(tool::toolRegistryInstance(), key)->correction->createWidget(parameters));
}

QJsonObject objectOf(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Uses the first QTableView under the editor; the cast yields null if the model is not a
// QStandardItemModel.
QStandardItemModel* tableOf(tool::AbstractBhcWidget& editor)
{
    return qobject_cast<QStandardItemModel*>(editor.findChild<QTableView*>()->model());
}

void setCell(tool::AbstractBhcWidget& editor, int row, int column, const QString& text)
{
    // Writes the item text straight into the model, as a finished user edit leaves it, without
    // going through the view's delegate.
    tableOf(editor)->item(row, column)->setText(text);
}

void click(tool::AbstractBhcWidget& editor, const char* button)
{
    // Buttons are found by objectName; these tests use "saveToFile", "loadFromFile" and
    // "resetToDefaults".
    editor.findChild<QPushButton*>(QLatin1String(button))->click();
}

double channel(const QJsonValue& parameters, const char* name, const char* field)
{
    // A missing channel or field reads as -1, not 0, so a channel the editor leaves out cannot
    // pass for a zero.
    return parameters[QLatin1String(name)][QLatin1String(field)].toDouble(-1);
}

// A ".cal" file as another program writes it.
void writeCal(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Raw bytes are written without conversion, so each test fixes line endings and odd bytes
    // exactly.
    file.write(text);
}

// Only two of the eight channels are stored. P06H holds values below the display precision (4e-7
// shows as "0.000000", 0.004 as "0.00"), and A10L holds more digits than are shown; the other six
// channels come back as 0.
constexpr char kStored[] = R"({"P06H":{"bias":0.0000004,"offset":0.004},"A10L":{"bias":1.23456789,"offset":-7.125}})";

} // namespace

// The editors of the Korvet calibration and of the WPR settings, and the
// Korvet ".cal" files.
class TestDownholeResistivityEditors : public QObject {
    Q_OBJECT
private slots:
    // Eight rows run from P06H in row 0 to A10L in row 7. Biases show six decimals and offsets
    // two, so -7.125 shows as "-7.13", and the name column cannot be edited.
    void korvetTableShowsTheCalibration()
    {
        const auto editor = editorOf("res_korvet", kStored);
        const QStandardItemModel* table = tableOf(*editor);
        QCOMPARE(table->rowCount(), 8);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Bias"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("P06H"));
        QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("0.000000"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("0.00"));
        QCOMPARE(table->item(7, 0)->text(), QStringLiteral("A10L"));
        QCOMPARE(table->item(7, 1)->text(), QStringLiteral("1.234568"));
        QCOMPARE(table->item(7, 2)->text(), QStringLiteral("-7.13"));
    }

    // Untouched cells give back the stored numbers, not their rounded texts.
    void korvetUntouchedCellsKeepTheStoredNumbers()
    {
        // parameters() must return the stored doubles, not the texts parsed back; parsing
        // "0.000000" would lose P06H's 4e-7. All eight channels are always written, unstored ones
        // as 0.
        const auto editor = editorOf("res_korvet", kStored);
        const QJsonValue parameters = editor->parameters();
        QCOMPARE(channel(parameters, "P06H", "bias"), 0.0000004);
        QCOMPARE(channel(parameters, "P06H", "offset"), 0.004);
        QCOMPARE(channel(parameters, "A10L", "bias"), 1.23456789);
        QCOMPARE(channel(parameters, "A10L", "offset"), -7.125);
        QCOMPARE(channel(parameters, "P10H", "bias"), 0.0);
        QCOMPARE(parameters.toObject().size(), 8);
    }

    // Text that parses as a number replaces only that field, the other field of the row stays as
    // stored, and unparsable text keeps the stored value.
    void korvetEditedCells()
    {
        const auto editor = editorOf("res_korvet", kStored);
        setCell(*editor, 0, 1, "0.5");  // P06H bias
        setCell(*editor, 4, 2, "2");    // A06H offset
        setCell(*editor, 7, 1, "abc");  // A10L bias: no number, the stored one stays
        setCell(*editor, 7, 2, "1e-3"); // any decimal notation
        const QJsonValue parameters = editor->parameters();
        QCOMPARE(channel(parameters, "P06H", "bias"), 0.5);
        QCOMPARE(channel(parameters, "P06H", "offset"), 0.004);
        QCOMPARE(channel(parameters, "A06H", "offset"), 2.0);
        QCOMPARE(channel(parameters, "A10L", "bias"), 1.23456789);
        QCOMPARE(channel(parameters, "A10L", "offset"), 0.001);
    }

    // Biases survive a file exactly; offsets are not part of it.
    void korvetCalFileSavedAndLoaded()
    {
        // Only biases go into the file, under the INI group "zero" with the file's own key names:
        // table P06L is PH06L and A10L is ATT10L, eight keys in all. The seen() entries are
        // "title|text", so section 0 is the chooser's title.
        QTemporaryDir dir;
        const QString path = dir.filePath("tool.cal");
        ModalAnswerer answerer;
        const auto saving = editorOf("res_korvet", kStored);
        setCell(*saving, 1, 1, "-2.5"); // P06L
        answerer.chooseNextFile(path);
        click(*saving, "saveToFile");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.seen().first().section('|', 0, 0), QStringLiteral("Save File"));
        const QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value("zero/PH06L").toDouble(), -2.5);
        QCOMPARE(file.value("zero/ATT10L").toDouble(), 1.23456789);
        QCOMPARE(file.allKeys().size(), 8);

        // A load replaces every channel: the stored P10L bias of 9 and the typed 77 are both lost,
        // and each offset becomes 0 because the file holds none.
        const auto loading = editorOf("res_korvet", R"({"P10L":{"bias":9,"offset":3}})");
        setCell(*loading, 0, 1, "77"); // dropped by the load
        answerer.chooseNextFile(path);
        click(*loading, "loadFromFile");
        QVERIFY(answerer.waitAllAnswered());
        const QJsonValue parameters = loading->parameters();
        QCOMPARE(channel(parameters, "P06H", "bias"), 0.0000004);
        QCOMPARE(channel(parameters, "P06L", "bias"), -2.5);
        QCOMPARE(channel(parameters, "A10L", "bias"), 1.23456789);
        QCOMPARE(channel(parameters, "P10L", "bias"), 0.0);
        for (const QString& name : parameters.toObject().keys())
            QCOMPARE(parameters[name]["offset"].toDouble(-1), 0.0);
    }

    // Only the zero group counts. QSettings treats keys under [General] as top-level, so
    // "zero/PH10L" lands in it, while [other] is ignored. CRLF endings, spaces around '=', a
    // quoted value, an exponent and a leading '+' are all accepted. Keys the file lacks become 0,
    // even A10L, whose stored 1.23456789 is not kept.
    void korvetCalFileOfAnotherProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.cal");
        writeCal(path, "[General]\nzero/PH10L=4.5\n; a comment\n[zero]\nPH06H=1.5E-2\r\nATT10H = \"2.5\"\nPH06L=+1.25\n"
                       "ATT06H=-0.5\n[other]\nPH10H=4\n");
        ModalAnswerer answerer;
        const auto editor = editorOf("res_korvet", kStored);
        answerer.chooseNextFile(path);
        click(*editor, "loadFromFile");
        QVERIFY(answerer.waitAllAnswered());
        const QJsonValue parameters = editor->parameters();
        QCOMPARE(channel(parameters, "P06H", "bias"), 0.015);
        QCOMPARE(channel(parameters, "P10L", "bias"), 4.5);
        QCOMPARE(channel(parameters, "P06L", "bias"), 1.25); // a sign before it, as people write one
        QCOMPARE(channel(parameters, "A06H", "bias"), -0.5);
        QCOMPARE(channel(parameters, "A06L", "bias"), 0.0); // missing key
        QCOMPARE(channel(parameters, "A10H", "bias"), 2.5);
        QCOMPARE(channel(parameters, "P10H", "bias"), 0.0); // missing key
        QCOMPARE(channel(parameters, "A10L", "bias"), 0.0);
    }

    // Each row gives a file name, optional content, whether to save rather than load, and a piece
    // of the message text that is expected.
    void korvetCalFileFailures_data()
    {
        QTest::addColumn<QString>("file");     // below a temporary folder
        QTest::addColumn<QByteArray>("text");  // written there first, unless null
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing file") << "none.cal" << QByteArray() << false
                                      << "cannot be read: No such file or directory";
        QTest::newRow("a folder") << "folder.cal" << QByteArray() << false << "cannot be read: It is a folder, not a file.";
        QTest::newRow("no group zero") << "plain.cal" << QByteArray("[one]\nPH06H=3\n") << false
                                       << "holds no calibration";
        QTest::newRow("not INI at all") << "binary.cal" << QByteArray("\x01\x02\xff", 3) << false
                                        << "holds no calibration";
        // 2 << 20 is 2 MiB of spaces after a valid header, so the size alone rejects the file
        // before it is parsed.
        QTest::newRow("far too large") << "large.cal" << QByteArray("[zero]\nPH06H=1\n") + QByteArray(2 << 20, ' ')
                                       << false << "cannot be read: The file is larger than 1 MiB.";
        // A bias that is no number once read as 0 without a word; a serialized value is never decoded.
        QTest::newRow("a bias no number") << "words.cal" << QByteArray("[zero]\nPH06H=1.5\r\nATT06H=abc\n") << false
                                          << "Line 3: \"abc\" is no number for ATT06H";
        QTest::newRow("a bias a number with more after it")
            << "more.cal" << QByteArray("[zero]\nPH06H=1.5x\n") << false << "Line 2: \"1.5x\" is no number for PH06H";
        // The whole file is 7 + 6 + 1,000,000 + 2 = 1,000,015 bytes, under the 1 MiB limit, so
        // parsing is reached and the message quotes only the first 40 characters, followed by an
        // ellipsis.
        QTest::newRow("a bias of a megabyte")
            << "long.cal" << "[zero]\nPH06H=" + QByteArray(1000000, '7') + "x\n" << false
            << "Line 2: \"" + QString(40, '7') + QChar(0x2026) + "\" is no number for PH06H";
        QTest::newRow("a serialized value")
            << "variant.cal" << QByteArray("[zero]\rATT06L=@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xff)\r") << false
            << "Line 2: \"@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xff)\" is no number for ATT06L";
        QTest::newRow("save onto a folder") << "folder.cal" << QByteArray() << true
                                            << "Cannot write the calibration file";
    }
    // Every failure must show a message box titled "Resistivity calibration" and leave
    // parameters() exactly as before. Two answers are queued: the file choice, then Ok for the
    // message.
    void korvetCalFileFailures()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(bool, save);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // Names beginning with "folder" get a directory made at that path, so reading or writing
        // meets a folder.
        if (file.startsWith("folder"))
            QVERIFY(QDir(dir.path()).mkdir(file));
        // QByteArray() is null, which means no file is written at all; it is distinct from empty
        // content.
        if (!text.isNull())
            writeCal(path, text);
        const auto editor = editorOf("res_korvet", kStored);
        const QJsonValue before = editor->parameters();
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        answerer.clickNext(QMessageBox::Ok);
        click(*editor, save ? "saveToFile" : "loadFromFile");
        QVERIFY(answerer.waitAllAnswered());
        QFETCH(QString, shown);
        QVERIFY2(answerer.lastSeenText().startsWith("Resistivity calibration|")
                     && answerer.lastSeenText().contains(shown),
                 qPrintable(answerer.lastSeenText()));
        QCOMPARE(editor->parameters(), before);
    }

    // Rejecting both choosers leaves the parameters unchanged and writes nothing to the temporary
    // folder.
    void korvetCancelledDialogsChangeNothing()
    {
        QTemporaryDir dir;
        const auto editor = editorOf("res_korvet", kStored);
        const QJsonValue before = editor->parameters();
        ModalAnswerer answerer;
        answerer.rejectNext();
        click(*editor, "saveToFile");
        answerer.rejectNext();
        click(*editor, "loadFromFile");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(editor->parameters(), before);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Reset asks a Yes/No question. No keeps everything, and Yes zeroes the fields, as A10L's
    // stored 1.23456789 and -7.125 show.
    void korvetResetToDefaults()
    {
        const auto editor = editorOf("res_korvet", kStored);
        const QJsonValue before = editor->parameters();
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::No);
        click(*editor, "resetToDefaults");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.lastSeenText(),
                 QStringLiteral("Resistivity calibration|Reset calibration coefficients to default values?"));
        QCOMPARE(editor->parameters(), before);
        answerer.clickNext(QMessageBox::Yes);
        click(*editor, "resetToDefaults");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(channel(editor->parameters(), "A10L", "bias"), 0.0);
        QCOMPARE(channel(editor->parameters(), "A10L", "offset"), 0.0);
    }

    // The collar combo shows 4.906 though 8 is stored; it is disabled and offers five sizes. Hole
    // size is stored in inches and shown in millimetres, 8.5 × 25.4 = 215.9, and mud is shown with
    // four decimals, 0.12345 → 0.1235.
    void wprEditorShowsTheSettings()
    {
        const auto editor = editorOf("res_wpr", R"({"collarSize":8,"holeSize":8.5,"mud":0.12345})");
        const auto* collar = editor->findChild<QComboBox*>("collarSize");
        QCOMPARE(collar->currentText(), QStringLiteral("4.906")); // whatever is stored
        QVERIFY(!collar->isEnabled());
        QCOMPARE(collar->count(), 5);
        QCOMPARE(editor->findChild<QDoubleSpinBox*>("holeSize")->value(), 215.9);
        QCOMPARE(editor->findChild<QDoubleSpinBox*>("mud")->value(), 0.1235);
    }

    // An editor nobody touched gives back the stored numbers, though it shows them rounded.
    void wprUntouchedEditorKeepsTheStoredNumbers_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QJsonObject>("parameters");
        QTest::newRow("defaults") << QByteArray("{}") << objectOf(R"({"mud":0.828,"collarSize":4.906,"holeSize":6.125})");
        QTest::newRow("stored") << QByteArray(R"({"collarSize":8,"holeSize":8.5001,"mud":0.12345})")
                                << objectOf(R"({"mud":0.12345,"collarSize":8,"holeSize":8.5001})");
        QTest::newRow("beyond the boxes") << QByteArray(R"({"holeSize":0.1,"mud":20000})")
                                          << objectOf(R"({"mud":20000,"collarSize":4.906,"holeSize":0.1})");
    }
    void wprUntouchedEditorKeepsTheStoredNumbers()
    {
        QFETCH(QByteArray, settings);
        const auto editor = editorOf("res_wpr", settings.constData());
        // QTEST compares against the "parameters" column of the current data row.
        QTEST(editor->parameters().toObject(), "parameters");
    }

    // Edited boxes are converted back: 254 mm / 25.4 = 10 inches. The mud box clamps 12345 to its
    // top of 9999, and the collar stays at the stored 8.
    void wprEditedValues()
    {
        const auto editor = editorOf("res_wpr", R"({"collarSize":8})");
        editor->findChild<QDoubleSpinBox*>("holeSize")->setValue(254);
        auto* mud = editor->findChild<QDoubleSpinBox*>("mud");
        mud->setValue(12345); // held at the box's top
        const QJsonValue parameters = editor->parameters();
        QCOMPARE(parameters["holeSize"].toDouble(), 10.0);
        QCOMPARE(parameters["mud"].toDouble(), 9999.0);
        QCOMPARE(parameters["collarSize"].toDouble(), 8.0);
    }
};

// The test class is declared in this .cpp, so its moc output is included below.
VELMORA_TEST_MAIN(TestDownholeResistivityEditors)
#include "tst_downhole_resistivity_editors.moc"
