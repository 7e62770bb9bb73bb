/*
 * Drives the MWD tool configuration dialog through its menus, widgets and modal boxes, against a
 * PressureDecoder that is built but never started, so a store to the receiver shows up as a
 * pending ToolConfiguration command. Each test builds an Editor, queues on a ModalAnswerer the
 * answers for the file dialogs and message boxes it expects, then triggers a menu entry found by
 * its title and text. Values reach the dialog in three ways: the tensor text kept in the decoder's
 * logger, files written into a temporary folder, and a scripted tool behind a fake transport. The
 * checks read back widgets found by their key as object name, the dialog's configuration maps, and
 * the titles and texts of the boxes shown.
 */
#include "base/myButtonLineEdit.h"
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixProgressDlg.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/gui/MwdToolConfigHelpers.h"
#include "decoder/PressureDecoder.h"

#include "tests/support/RecordingLogger.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace std::string_literals;
using testsupport::FakeToolTransport;
using testsupport::ModalAnswerer;
using testsupport::ScriptedMwdTool;

// Lets QMixValue be a QTest data column that QFETCH can read.
Q_DECLARE_METATYPE(QMixValue)

namespace {

// An editor on a decoder whose well holds `tensor`; the decoder thread does
// not run, so a stored configuration waits in its command queue.
struct Editor {
    // A non-empty tensor is written under the Raw key before the decoder is built on the same
    // logger, and the dialog gets the decoder only once it exists. An empty tensor leaves the
    // logger without the key.
    explicit Editor(const QByteArray& tensor = {})
    {
        if (!tensor.isEmpty())
            logger->setValue("tensor", tensor, AbstractLogger::Raw);
        decoder = std::make_unique<PressureDecoder>(logger);
        dialog = std::make_unique<MwdToolConfigDlg>();
        dialog->setDecoder(decoder.get());
    }

    // Matches the menu bar's titles, then their entries, by exact text with ampersands included.
    // Returns the first match, or null when either the title or the entry is absent.
    QAction* action(const QString& menuTitle, const QString& text) const
    {
        for (QAction* menuAction : dialog->findChild<QMenuBar*>()->actions())
            if (menuAction->text() == menuTitle)
                for (QAction* entry : menuAction->menu()->actions())
                    if (entry->text() == text)
                        return entry;
        return nullptr;
    }

    // The entry must exist, since the pointer from action() is triggered as it is.
    void trigger(const QString& menuTitle, const QString& text) const { action(menuTitle, text)->trigger(); }

    // Finds a child by object name. The tests use the configuration key as that name and get null
    // when no child of that type carries it.
    template <typename Widget>
    Widget* widget(const QString& key) const
    {
        return dialog->findChild<Widget*>(key);
    }

    // The configuration texts the decoder was handed and has not carried out yet.
    QStringList queuedConfigurations() const
    {
        QStringList texts;
        // Only ToolConfiguration commands count. Any other pending command is skipped, and each
        // argument is read as text.
        for (const DecoderCommand& command : decoder->pendingCommands())
            if (command.type == DecoderCommand::ToolConfiguration)
                texts << command.argument.toString();
        return texts;
    }

    // Reads every key of the default configuration back from its editor, plus ReSy under that
    // spelling, so two snapshots can be compared key by key.
    std::map<std::string, QMixValue> shownValues() const
    {
        std::map<std::string, QMixValue> values;
        for (const auto& [key, param] : mergeMwdDefaultConfig(""))
            values[key] = dialog->readWidgetValue(key);
        values["ReSy"] = dialog->readWidgetValue("ReSy");
        return values;
    }

    // Declared in this order so that the dialog, which holds the decoder's pointer, is destroyed
    // before the decoder, and the logger they share is released last.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<PressureDecoder> decoder;
    std::unique_ptr<MwdToolConfigDlg> dialog;
};

// Opens without Text mode, so CR LF pairs and NUL bytes reach the disk exactly as given. The path
// is returned whether or not the write happened.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// An unreadable file yields a marker text rather than empty data, so a later contains() or parse
// fails visibly.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestMwdToolConfigDlg : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test and sets the progress dialog's reply timeout to 200 for
    // every test in this class.
    void initTestCase() { QMixProgressDlg::setReplyTimeout(200); }

    // Each row names a key, the spin box class that edits it and its range. Whole-number boxes are
    // checked against the bounds cast to int, so 15.0 must equal a minimum of 15.
    void editorsAndTheirRanges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("TxDT") << "TxDT" << "QSpinBox" << 15.0 << 120.0;
        QTest::newRow("IncT") << "IncT" << "QDoubleSpinBox" << 0.0 << 45.0;
        QTest::newRow("NSyP") << "NSyP" << "QSpinBox" << 3.0 << 6.0;
        QTest::newRow("AqT2") << "AqT2" << "QSpinBox" << 5.0 << 50.0;
        QTest::newRow("TLT4") << "TLT4" << "QSpinBox" << 0.0 << 50.0;
        QTest::newRow("NDip") << "NDip" << "QDoubleSpinBox" << -90.0 << 90.0;
        QTest::newRow("NMag") << "NMag" << "QDoubleSpinBox" << 0.1 << 0.9;
        QTest::newRow("MDec") << "MDec" << "QDoubleSpinBox" << -180.0 << 180.0;
        QTest::newRow("BThr") << "BThr" << "QDoubleSpinBox" << 5.0 << 51.2;
        QTest::newRow("FEvT") << "FEvT" << "QSpinBox" << 1.0 << 240.0;
        QTest::newRow("Gsf") << "Gsf" << "QDoubleSpinBox" << 0.000001 << 1000000.0;
        QTest::newRow("DLTP") << "DLTP" << "QSpinBox" << 10.0 << 60.0;
    }

    void editorsAndTheirRanges()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(double, low);
        QFETCH(double, high);
        MwdToolConfigDlg dialog;
        // Looks the editor up by key through the common base class, so an editor of the wrong
        // class fails the class-name check below rather than the lookup.
        auto* box = dialog.findChild<QAbstractSpinBox*>(key);
        QVERIFY(box);
        QCOMPARE(box->metaObject()->className(), kind);
        if (auto* spin = qobject_cast<QSpinBox*>(box)) {
            QCOMPARE(spin->minimum(), int(low));
            QCOMPARE(spin->maximum(), int(high));
        } else {
            auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(box);
            QCOMPARE(doubleSpin->minimum(), low);
            QCOMPARE(doubleSpin->maximum(), high);
        }
        // The tooltip is the key in bold, a line break, then the parameter's description decoded
        // as UTF-8.
        QCOMPARE(box->toolTip(), QString("<b>%1</b><br>%2").arg(key, QString::fromUtf8(mwdParameterDescription(key.toStdString()).data())));
    }

    void comboChoices()
    {
        MwdToolConfigDlg dialog;
        // Lists every item of the combo box named by the key, in order.
        const auto texts = [&](const char* key) {
            QStringList items;
            auto* box = dialog.findChild<QComboBox*>(key);
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            return items;
        };
        QCOMPARE(texts("PW1"), (QStringList{"0.250", "0.375", "0.500", "0.600", "0.800", "1.000", "1.200", "1.500", "2.000", "3.000"}));
        QCOMPARE(texts("SSN3"), (QStringList{"-1", "0", "1", "2", "3", "4"}));
        QCOMPARE(texts("GaHL"), (QStringList{"127 (7 bits)", "255 (8 bits)", "511 (9 bits)", "1023 (10 bits)"}));
        QCOMPARE(texts("ReSy"), (QStringList{"Off", "On"}));
        QCOMPARE(texts("DwnL"), (QStringList{"Disable", "Enable"}));
        QCOMPARE(texts("DLTy"), (QStringList{"ModeNumber", "Rate/Sequence"}));
        // ModN is edited by a group of four buttons, not by a combo box.
        QCOMPARE(dialog.findChild<QButtonGroup*>("ModN")->buttons().size(), 4);
    }

    void decoderConfigurationIsShown()
    {
        // The tensor spells Resy, the read below asks for resy and the combo box is ReSy, so the
        // check holds key lookup to ignore case. The configuration still has 82 entries with these
        // few keys given.
        Editor editor("PW2:2.0;ModN:2;Resy:\"On\";GaHL:511;SSq1:\"Inc:11:P Azm:11:P\";DLTy:\"Rate/Sequence\";Gsf:1.234567");
        QCOMPARE(editor.dialog->currentConfiguration().size(), size_t(82));
        QCOMPARE(editor.dialog->readWidgetValue("PW2"), QMixValue(2.0));
        QCOMPARE(editor.dialog->readWidgetValue("ModN"), QMixValue(2));
        QCOMPARE(editor.dialog->readWidgetValue("resy"), QMixValue("On"s));
        QCOMPARE(editor.dialog->readWidgetValue("GaHL"), QMixValue(511));
        QCOMPARE(editor.dialog->readWidgetValue("DLTy"), QMixValue("Rate/Sequence"s));
        QCOMPARE(editor.dialog->readWidgetValue("Gsf"), QMixValue(1.234567));
        QCOMPARE(editor.widget<QLineEdit>("SSq1")->text(), "Inc:11:P Azm:11:P");
        QVERIFY(editor.widget<QLineEdit>("SSq1")->toolTip().contains("Transmission time"));
        QCOMPARE(editor.dialog->findChild<QButtonGroup*>("ModN")->checkedId(), 2);
    }

    // Each row gives one value and the key whose editor it is set on, then what that editor reads
    // back. 500 clamps to TxDT's top, 120, and a text in FEvT shows its minimum, 1. InvF's number
    // 1 shows On and an unreadable switch word shows Off. An off-list pulse width shows 1.5, and a
    // mode without a button shows 1.
    void valuesTheEditorsCannotShow_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QMixValue>("shown");
        QTest::newRow("pulse width off the list keeps the item") << "PW2:1.25" << "PW2" << QMixValue(1.5);
        QTest::newRow("spin box limits") << "TxDT:500" << "TxDT" << QMixValue(120);
        QTest::newRow("text for a number") << "FEvT:\"abc\"" << "FEvT" << QMixValue(1);
        QTest::newRow("switch as a number") << "InvF:1" << "InvF" << QMixValue("On"s);
        QTest::newRow("switch as a word it cannot read") << "Resy:\"maybe\"" << "ReSy" << QMixValue("Off"s);
        QTest::newRow("mode without a button") << "ModN:7" << "ModN" << QMixValue(1);
    }

    void valuesTheEditorsCannotShow()
    {
        QFETCH(QString, given);
        QFETCH(QString, key);
        QFETCH(QMixValue, shown);
        Editor editor;
        // Only the first parsed entry's value is used, applied under the row's key, so a text
        // spelled Resy still reaches the ReSy editor.
        const QMixValueMap values = parseQMixCommands(given.toStdString());
        editor.dialog->setWidgetValue(key.toStdString(), values.begin()->second.value);
        QCOMPARE(editor.dialog->readWidgetValue(key.toStdString()), shown);
    }

    // The file's two keys change; the rest of the configuration stays, and is stored with them.
    void aTwoKeyFileChangesOnlyThoseEditors()
    {
        QTemporaryDir dir;
        // Two keys with CR LF line ends. The store below writes plain LF, as the later contains()
        // checks show.
        const QString path = writeFile(dir, "two.mwd", "PW1:2.0\r\nModN:3\r\n");
        Editor editor;
        // Snapshot of every editor before the load. Erasing the two loaded keys from both maps
        // then shows that nothing else moved.
        std::map<std::string, QMixValue> before = editor.shownValues();
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        editor.trigger("&Load", "File...");
        QVERIFY(answerer.waitAllAnswered());
        std::map<std::string, QMixValue> after = editor.shownValues();
        QCOMPARE(after["PW1"], QMixValue(2.0));
        QCOMPARE(after["ModN"], QMixValue(3));
        before.erase("PW1");
        before.erase("ModN");
        after.erase("PW1");
        after.erase("ModN");
        QVERIFY(before == after);
        // The path of the loaded file is remembered in the settings.
        QCOMPARE(QSettings().value("gui/mwd_config/last_file").toString(), path);

        editor.widget<QComboBox>("PW1")->setCurrentText("0.500");
        const QString saved = dir.filePath("saved.mwd");
        answerer.chooseNextFile(saved);
        editor.trigger("&Store", "File...");
        QVERIFY(answerer.waitAllAnswered());
        // The expectation is the decoder's configuration with the file's ModN and the typed PW1.
        // The stored file must hold exactly as many keys and agree by compareToolConfigs, writing
        // 0.5 rather than the item text 0.500.
        QMixValueMap expected = editor.dialog->decoderConfiguration();
        expected["ModN"] = {3, true};
        expected["PW1"] = {0.5, true};
        const QMixValueMap stored = parseQMixCommands(readFile(saved).toStdString());
        QCOMPARE(stored.size(), expected.size());
        QVERIFY(compareToolConfigs(expected, stored));
        QVERIFY(readFile(saved).contains("\nModN:3\n"));
        QVERIFY(readFile(saved).contains("\nPW1:0.5\n"));
    }

    // Each row gives the menu, a file name under the temporary folder and the start of the box's
    // title and text. missing.mwd is never written, empty.mwd is written empty, and the folder
    // none is never made.
    void fileProblemsAreShown_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing") << "&Load" << "missing.mwd" << "Open File|Cannot read file";
        QTest::newRow("empty") << "&Load" << "empty.mwd" << "Open File|No data in file";
        QTest::newRow("folder that is not there") << "&Store" << "none/saved.mwd" << "Save File|Cannot write file";
    }

    void fileProblemsAreShown()
    {
        QFETCH(QString, menu);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        writeFile(dir, "empty.mwd", "");
        Editor editor("RxDT:31");
        const QMixValueMap before = editor.dialog->currentConfiguration();
        ModalAnswerer answerer;
        answerer.chooseNextFile(dir.filePath(file));
        answerer.clickNext(QMessageBox::Ok);
        editor.trigger(menu, "File...");
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY2(answerer.lastSeenText().startsWith(shown), qPrintable(answerer.lastSeenText()));
        QVERIFY(answerer.lastSeenText().contains(dir.filePath(file)));
        // A failed load or store leaves the configuration exactly as the tensor set it.
        QVERIFY(sameMwdConfiguration(editor.dialog->currentConfiguration(), before));
    }

    // A value of a picked file is taken only as its key holds it: read whole in its kind and as its
    // editor shows it. Anything else refuses the Load, naming the line, the key and what it may hold,
    // and changes nothing; the number rule of the tool's own replies is not this one.
    void fileValuesReadWholeOrRefuseTheLoad_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QMixValue>("read"); // empty when refused
        QTest::addColumn<QString>("refusal");
        const QString other = QStringLiteral("(a text is written in double quotes)");
        // Refused rows carry an empty key and an empty value, and read rows an empty refusal. The
        // test branches on the refusal alone.
        const auto refused = [](const char* name, const QByteArray& text, const QString& why) {
            QTest::newRow(name) << text << QString() << QMixValue() << why;
        };
        const auto read = [](const char* name, const QByteArray& text, const char* key, const QMixValue& value) {
            QTest::newRow(name) << text << QString::fromLatin1(key) << value << QString();
        };
        refused("a word for a whole number", "TxDT: abc", "Line 1: TxDT holds a whole number: \"abc\" is none");
        refused("beyond its editor", "TxDT: 99999999",
                "Line 1: TxDT holds a whole number from 15 to 120: \"99999999\" is not one");
        refused("a NUL inside a number", QByteArray("RxDT: 30\nPW1:2\0.5", 17),
                "Line 2: the value of PW1 holds a NUL byte, which no value may hold");
        refused("two points", "PW1:2.0.5", "Line 1: PW1 holds a number: \"2.0.5\" is none");
        refused("a letter inside", "PW1:2x5", "Line 1: PW1 holds a number: \"2x5\" is none");
        // The rows for PW end with the hint about quotes. The rows for keys with an editor, like
        // PW1, name the kind of value the key holds instead.
        refused("more after a number", "PW: 1.5x", "Line 1: the value of PW, \"1.5x\", is no number " + other);
        refused("two minus signs", "PW: --1", "Line 1: the value of PW, \"--1\", is no number " + other);
        refused("a C hexadecimal", "PW: 0x10", "Line 1: the value of PW, \"0x10\", is no number " + other);
        // The semicolon ends the item at 1,25, and the refusal quotes 25 as a key that does not
        // begin with a letter.
        refused("a decimal comma", "PW: 1,25;NSyP: 4", "Line 1: \"25\" is no key: a key begins with a letter");
        refused("a NUL inside a name", QByteArray("Mod\0N:3", 7),
                "Line 1: the value of Mod holds a NUL byte, which no value may hold");
        refused("a pulse width off the list", "PW1: 1.25",
                "Line 1: PW1 holds one of 0.25, 0.375, 0.5, 0.6, 0.8, 1, 1.2, 1.5, 2, 3: \"1.25\" is not one");
        refused("more decimals than shown", "IncT: 5.125",
                "Line 1: IncT holds a number from 0 to 45 with at most 2 decimals: \"5.125\" is not one");
        refused("a mode without a button", "ModN: 7", "Line 1: ModN holds a whole number from 1 to 4: \"7\" is not one");
        refused("a switch word it cannot read", "InvF: \"maybe\"",
                "Line 1: InvF holds On, Off, Enable or Disable: \"maybe\" is not one");
        refused("a switch as a number", "InvF: 1", "Line 1: InvF holds a text: \"1\" is none");
        refused("a word without quotes", "InvF: On", "Line 1: InvF holds a text: \"On\" is none");
        refused("a plus sign", "NSyP: +4", "Line 1: NSyP holds a whole number: \"+4\" is none");
        refused("a sequence number off the list", "SSN2: 9",
                "Line 1: SSN2 holds one of -1, 0, 1, 2, 3, 4: \"9\" is not one");
        refused("a number for a whole number", "NSyP: 4.0", "Line 1: NSyP holds a whole number: \"4.0\" is none");
        refused("nothing for a whole number", "TxDT:", "Line 1: TxDT holds a whole number: \"\" is none");
        refused("a list for a number", "IncT|1 2|", "Line 1: IncT holds a number: \"1 2\" is none");
        read("a whole number for a number", "PW1: 2", "PW1", QMixValue(2.0));
        read("a negative number", "NDip: -12.5", "NDip", QMixValue(-12.5));
        // A $ prefix reads hexadecimal: $2D is 45, which lies inside TxDT's range of 15 to 120.
        read("hexadecimal", "TxDT: $2D", "TxDT", QMixValue(45));
        read("an exponent", "Gsf: 1.5e2", "Gsf", QMixValue(150.0));
        read("a switch in small letters", "InvF: 'on'", "InvF", QMixValue("on"s));
        read("a text", "SyTy: \"1111\"", "SyTy", QMixValue("1111"s));
        // With no editor, RxDT has no range to break, so the 99999999 refused for TxDT above is
        // read here.
        read("a key without an editor", "RxDT: 99999999", "RxDT", QMixValue(99999999));
        read("an equals sign", "TxDT=60", "TxDT", QMixValue(60));
    }

    void fileValuesReadWholeOrRefuseTheLoad()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QMixValue, read);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "values.mwd", text);
        Editor editor("RxDT:31");
        const QMixValueMap before = editor.dialog->currentConfiguration();
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        // A refusal raises one box after the file dialog, and that box is answered Ok. Any box
        // beyond the queued answers is left to rejectUnexpected().
        if (!refusal.isEmpty())
            answerer.clickNext(QMessageBox::Ok);
        answerer.rejectUnexpected();
        editor.trigger("&Load", "File...");
        QVERIFY(answerer.waitAllAnswered());
        if (!refusal.isEmpty()) {
            QCOMPARE(answerer.lastSeenText(), QStringLiteral("Open File|Cannot read file '%1': %2").arg(path, refusal));
            QVERIFY(sameMwdConfiguration(editor.dialog->currentConfiguration(), before));
            return;
        }
        QCOMPARE(answerer.seen().size(), 1); // the file dialog alone
        const QMixValue& taken = qmixValue(editor.dialog->currentConfiguration(), key.toStdString());
        // The variant alternative must match too, so "PW1: 2" is taken as the double 2.0, not the
        // integer 2.
        QCOMPARE(taken.index(), read.index());
        QVERIFY(qmixValueEquals(taken, read));
        // What an editor shows of it is the value written (an on/off key shows its word).
        if (editor.dialog->findChild<QObject*>(key) && key != QLatin1String("InvF"))
            QVERIFY(qmixValueEquals(editor.dialog->readWidgetValue(key.toStdString()), read));
    }

    // A refusal quotes at most the start of a line and names at most a few keys with the count of
    // the others, however long the line or many the keys: the box fits a screen.
    void refusalsStaySmall_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QString>("title");
        // Fifty thousand lines of the form KeyN: N, with keys the tool's configuration does not
        // hold.
        QByteArray keys;
        for (int i = 1; i <= 50000; ++i)
            keys += "Key" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\n";
        // A megabyte of x after an opening quote on a single line. The refusal quotes only its
        // start.
        QTest::newRow("a line of a megabyte") << "SSq1: \"" + QByteArray(1 << 20, 'x') << "Line 1: \"SSq1: \"xxx"
                                              << "Open File";
        QTest::newRow("a value of a megabyte") << "TxDT: " + QByteArray(1 << 20, '7')
                                               << "Line 1: TxDT holds a whole number: \"777" << "Open File";
        QTest::newRow("a NUL-filled line") << QByteArray(1 << 20, '\0') << "Line 1: \"" << "Open File";
        QTest::newRow("50,000 keys of another tool") << keys << "holds no key of the MWD tool's configuration (it holds "
                                                     << "Open File";
        // One known key among the 50,000 unknown ones gives a box starting "Keys of '" rather than
        // the refusal for a file with no key.
        QTest::newRow("50,000 other keys beside one") << "TxDT: 60\n" + keys
                                                      << "Keys of '" << "Open File";
    }

    void refusalsStaySmall()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, begins);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "big.mwd", text);
        Editor editor;
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        QString shown;
        QSize size;
        // Only a QMessageBox is answered here: its text and size hint are kept before it is
        // accepted, and the file dialog takes the chooseNextFile answer queued above.
        answerer.answerNext([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                            [&](QWidget* w) {
                                auto* box = qobject_cast<QMessageBox*>(w);
                                shown = box->text();
                                size = box->sizeHint();
                                box->accept();
                            });
        editor.trigger("&Load", "File...");
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY2(shown.contains(begins), qPrintable(shown.left(300)));
        // The text may run to 400 characters beyond the path it names, and the box's preferred
        // size must fit within 1280 by 800.
        QVERIFY2(shown.size() < 400 + path.size(), qPrintable(QString::number(shown.size())));
        QVERIFY2(size.width() <= 1280 && size.height() <= 800,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QVERIFY(answerer.seen().last().startsWith(title));
    }

    // A configuration whose text holds a line end (from the tool or the decoder) is refused as it is
    // stored to a file, which is not written, rather than written as a file no Load reads.
    void aTextOfALineEndIsRefusedWhenStored()
    {
        // The quoted SSq1 holds a CR LF, which the tensor text carries into the configuration.
        Editor editor("SSq1:\"Inc:11:P\r\nAzm:11:P\"");
        QTemporaryDir dir;
        const QString path = dir.filePath("stored.mwd");
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        answerer.clickNext(QMessageBox::Ok);
        editor.trigger("&Store", "File...");
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY2(answerer.lastSeenText().startsWith("Save File|Cannot write file '" + path
                                                    + "': The text of SSq1 holds a line end"),
                 qPrintable(answerer.lastSeenText()));
        // No file is created, not even an empty one.
        QVERIFY(!QFileInfo::exists(path));
    }

    // Rows give InvF as the word On, the number 1, Off and an unreadable word. Only the first two
    // raise the question.
    void invertedFlowIsQuestionedBeforeEveryStore_data()
    {
        QTest::addColumn<QByteArray>("invF");
        QTest::addColumn<bool>("asked");
        QTest::newRow("word on") << QByteArray("InvF:\"On\"") << true;
        QTest::newRow("number 1") << QByteArray("InvF:1") << true;
        QTest::newRow("off") << QByteArray("InvF:\"Off\"") << false;
        QTest::newRow("unknown word") << QByteArray("InvF:\"maybe\"") << false;
    }

    void invertedFlowIsQuestionedBeforeEveryStore()
    {
        QFETCH(QByteArray, invF);
        QFETCH(bool, asked);
        Editor editor(invF);
        // The combo box shows an unknown word as Off; a store then writes Off.
        ModalAnswerer answerer;
        // On the first store the question is cancelled and the cancellation notice answered Ok, so
        // nothing reaches the decoder's queue.
        if (asked) {
            answerer.clickNext(QMessageBox::Cancel);
            answerer.clickNext(QMessageBox::Ok);
        }
        editor.trigger("&Store", "Receiver");
        QVERIFY(answerer.waitAllAnswered());
        if (!asked) {
            QCOMPARE(editor.queuedConfigurations().size(), 1);
            return;
        }
        QVERIFY(answerer.seen().value(0).startsWith("Upload Configuration|The configuration to upload has Inverse Flow"));
        QCOMPARE(answerer.seen().value(1), "Upload Configuration|The operation was cancelled by the user");
        QVERIFY(editor.queuedConfigurations().isEmpty());

        // On the second store, Ok on the question alone lets the configuration through. InvF is
        // queued as the word On, even in the row that gave the number 1.
        answerer.clickNext(QMessageBox::Ok);
        editor.trigger("&Store", "Receiver");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(editor.queuedConfigurations().size(), 1);
        QVERIFY(editor.queuedConfigurations()[0].contains("InvF:\"On\";"));
    }

    void storeKeepsTheConfigurationsOwnSpelling()
    {
        // The tensor's Resy spelling survives the store together with the new On value. The queued
        // text is also written back as the logger's tensor.
        Editor editor("Resy:\"Off\";PW2:1.25");
        editor.widget<QComboBox>("ReSy")->setCurrentText("On");
        editor.trigger("&Store", "Receiver");
        const QStringList queued = editor.queuedConfigurations();
        QCOMPARE(queued.size(), 1);
        QVERIFY(queued[0].contains(";Resy:\"On\";"));
        QVERIFY(!queued[0].contains("ReSy"));
        QVERIFY(queued[0].contains(";PW2:0.25;"));   // 1.25 is no choice: the item shown is what is stored
        QCOMPARE(editor.logger->value("tensor", AbstractLogger::Raw).toString(), queued[0]);
    }

    void anInvalidSequenceIsMarkedAndStaysClearOfTheButton()
    {
        Editor editor;
        // Shown at a fixed size and awaited until exposed, so the caret and button geometry below
        // are laid out.
        editor.dialog->resize(700, 600);
        editor.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.dialog.get()));
        auto* edit = editor.widget<myButtonLineEdit>("SSq1");
        // The valid style, with right padding for the inline button, is kept so the edit can be
        // checked to return to it exactly.
        const QString valid = edit->styleSheet();
        QVERIFY(valid.contains("padding-right"));
        QCOMPARE(edit->button()->icon().cacheKey(), editor.dialog->infoIcon().cacheKey());

        edit->clear();
        // The # makes the sequence invalid, and 80 more characters push the text past the edit's
        // width.
        QTest::keyClicks(edit, "Inc:11:P #" + QString(80, 'x'));
        QVERIFY(edit->styleSheet().contains("background: #ffe0e0"));
        QVERIFY(edit->styleSheet().contains("padding-right"));
        QCOMPARE(edit->button()->icon().cacheKey(), editor.dialog->warningIcon().cacheKey());
        QVERIFY(edit->toolTip().contains("Unknown character"));
        QVERIFY(edit->toolTip().contains("<b>SSq1</b>"));
        QCOMPARE(edit->whatsThis(), edit->toolTip());
        // The cursor at the end of the long text stops short of the button (the
        // text scrolls as it is painted; the caret is the middle of its rectangle).
        QCoreApplication::processEvents();
        const int caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        QVERIFY2(caret < edit->button()->geometry().left(),
                 qPrintable(QString("caret %1, button %2").arg(caret).arg(edit->button()->geometry().left())));

        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->selectAll();
        // Replacing the whole text with a valid sequence restores the exact valid style and the
        // info icon.
        QTest::keyClicks(edit, "Inc:11:P");
        QCOMPARE(edit->styleSheet(), valid);
        QCOMPARE(edit->button()->icon().cacheKey(), editor.dialog->infoIcon().cacheKey());
    }

    void copyEntryFillsTheOtherSequences()
    {
        Editor editor;
        auto* second = editor.widget<myButtonLineEdit>("SSq2");
        second->setText("Inc:11:P Azm:11:P");
        // The caller owns the returned menu. Its entries are the copy action, a Recently used
        // submenu, then a separator.
        std::unique_ptr<QMenu> menu(editor.dialog->createSequenceMenu(second));
        QAction* copy = menu->actions().value(0);
        QCOMPARE(copy->text(), "Copy this sequence to all survey sequences");
        QCOMPARE(menu->actions().value(1)->menu()->title(), "&Recently used");
        QVERIFY(menu->actions().value(2)->isSeparator());
        copy->trigger();
        // Copy fills SSq1, SSq3 and SSq4 with SSq2's text and refreshes each tooltip. TSq1 keeps
        // its text.
        for (const char* key : {"SSq1", "SSq3", "SSq4"}) {
            QCOMPARE(editor.widget<QLineEdit>(key)->text(), "Inc:11:P Azm:11:P");
            QCOMPARE(editor.widget<QLineEdit>(key)->toolTip(),
                     MwdToolConfigHelpers::sequenceSummary(key, "Inc:11:P Azm:11:P", 0.75));
        }
        QCOMPARE(editor.widget<QLineEdit>("TSq1")->text(), "20{aTFA:6:P;Gama:8:P}");

        QMenu* recent = menu->actions().value(1)->menu();
        QCOMPARE(recent->actions().size(), 2);
        // A recent entry replaces only the edit the menu was made for, so SSq1 keeps the copied
        // text.
        recent->actions().value(0)->trigger();
        QVERIFY(second->text().startsWith("Ax:i12.-10:P"));
        QCOMPARE(editor.widget<QLineEdit>("SSq1")->text(), "Inc:11:P Azm:11:P");

        // The menu of a tool face edit copies among the tool face sequences and lists three recent
        // entries, against two for a survey sequence.
        std::unique_ptr<QMenu> toolFace(editor.dialog->createSequenceMenu(editor.widget<QLineEdit>("TSq3")));
        QCOMPARE(toolFace->actions().value(0)->text(), "Copy this sequence to all tool face sequences");
        QCOMPARE(toolFace->actions().value(1)->menu()->actions().size(), 3);
    }

    void theSelectedModeTimesEverySequence()
    {
        // Each time is four pulse widths: 4 × 1.5 = 6 s under mode 1's PW1, then 4 × 1.0 = 4 s and
        // 4 × 3.0 = 12 s once mode 2 uses PW2.
        Editor editor("ModN:1;PW1:1.5;PW2:1.0;SSq1:\"Ab:1:P\"");
        auto* edit = editor.widget<QLineEdit>("SSq1");
        QVERIFY(edit->toolTip().contains("Transmission time: <b>00:06</b> Total pulses: <b>1</b>"));
        editor.dialog->findChild<QButtonGroup*>("ModN")->button(2)->click();
        QVERIFY(edit->toolTip().contains("Transmission time: <b>00:04</b> Total pulses: <b>1</b>"));
        editor.widget<QComboBox>("PW2")->setCurrentText("3.000");
        QVERIFY(edit->toolTip().contains("Transmission time: <b>00:12</b> Total pulses: <b>1</b>"));
    }

    // Rows pair the answer to the closing question with whether close() succeeds and how many
    // configurations are queued. Only Cancel keeps the dialog open, and only Yes stores.
    void closingAsksAboutChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 0;
        QTest::newRow("no") << int(QMessageBox::No) << true << 0;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true << 1;
    }

    void closingAsksAboutChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        Editor editor;
        editor.dialog->show();
        // The saved geometry is cleared first, so the final check shows that closing writes it
        // whatever the answer, Cancel included.
        QSettings().remove("gui/mwd_config2/geometry");
        editor.widget<QSpinBox>("TxDT")->setValue(100);
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::StandardButton(answer));
        QCOMPARE(editor.dialog->close(), closes);
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY(answerer.lastSeenText().startsWith("Save modified configuration|The current configuration has been modified."));
        QCOMPARE(editor.queuedConfigurations().size(), stored);
        QVERIFY(!QSettings().value("gui/mwd_config2/geometry").toByteArray().isEmpty());
    }

    void closingUnchangedAsksNothing()
    {
        // A value loaded from the tensor is no change, so close() asks nothing. No answer is
        // queued, so a question here would stall the test.
        Editor editor("TxDT:50");
        editor.dialog->show();
        QVERIFY(editor.dialog->close());
        QVERIFY(editor.queuedConfigurations().isEmpty());
    }

    void aSecondToolLoadRaisesTheRunningTransfer()
    {
        // A silent tool never replies, so the first transfer is still running when the second Load
        // is triggered.
        ScriptedMwdTool tool;
        tool.setSilent(true);
        FakeToolTransport transport;
        transport.setTool(tool.responder());
        Editor editor;
        editor.trigger("&Load", "Tool");
        QPointer<QMixProgressDlg> running = editor.dialog->runningTransfer();
        QVERIFY(running);
        editor.trigger("&Load", "Tool");
        // The second Load brings back the running transfer instead of starting another. It is the
        // same dialog, still visible and the only one, and only one message has been sent.
        QCOMPARE(editor.dialog->runningTransfer(), running.data());
        QVERIFY(running->isVisible());
        QCOMPARE(editor.dialog->findChildren<QMixProgressDlg*>().size(), 1);
        QCOMPARE(transport.sentMessages().size(), 1);
    }

    void aDownloadFillsTheEditorsOnceAccepted()
    {
        ScriptedMwdTool tool;
        tool.set("TxDT:60 PW1:2.0 SSq3:\"Inc:11:P\"");
        FakeToolTransport transport;
        transport.setTool(tool.responder());
        Editor editor;
        editor.widget<QSpinBox>("TxDT")->setValue(100);
        ModalAnswerer answerer;
        // Ok is queued for the success box. Right after the trigger the typed 100 still shows,
        // since the transfer has not finished yet.
        answerer.clickNext(QMessageBox::Ok);
        editor.trigger("&Load", "Tool");
        QCOMPARE(editor.dialog->readWidgetValue("TxDT"), QMixValue(100)); // nothing loaded yet
        QVERIFY(answerer.waitAllAnswered(10000));
        QCOMPARE(answerer.lastSeenText(), "Download Configuration|Configuration file retrieved successfully");
        QCOMPARE(editor.dialog->readWidgetValue("TxDT"), QMixValue(60));
        QCOMPARE(editor.dialog->readWidgetValue("PW1"), QMixValue(2.0));
        QCOMPARE(editor.widget<QLineEdit>("SSq3")->text(), "Inc:11:P");
        // The progress dialog is gone afterwards, checked with retries.
        QTRY_VERIFY(!editor.dialog->findChild<QMixProgressDlg*>());
    }

    void aLoadThatLoadsNothingKeepsTheTypedValues_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::newRow("file dialog cancelled") << "File..." << "";
        QTest::newRow("file unreadable") << "File..." << "missing.mwd";
        QTest::newRow("file without data") << "File..." << "empty.mwd";
        QTest::newRow("tool transfer cancelled") << "Tool" << "";
    }

    // What the operator typed stays, held for the question at closing, when the
    // load brings nothing in its place.
    void aLoadThatLoadsNothingKeepsTheTypedValues()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        QTemporaryDir dir;
        writeFile(dir, "empty.mwd", "");
        ScriptedMwdTool tool;
        tool.setSilent(true);
        FakeToolTransport transport;
        transport.setTool(tool.responder());
        Editor editor("TxDT:45");
        editor.widget<QSpinBox>("TxDT")->setValue(46);
        // The tensor's 45 retyped as 46 is one held change, which a load that brings nothing must
        // leave in place.
        QCOMPARE(editor.dialog->heldChanges(), 1);
        ModalAnswerer answerer;
        // A Tool load is ended by rejecting its progress dialog. A File load ends by cancelling
        // the file dialog, or by choosing a missing or empty file and dismissing the error.
        if (source == QLatin1String("Tool")) {
            editor.trigger("&Load", source);
            QVERIFY(editor.dialog->runningTransfer());
            editor.dialog->runningTransfer()->reject();
            QTRY_VERIFY(!editor.dialog->findChild<QMixProgressDlg*>());
        } else {
            if (file.isEmpty()) {
                answerer.rejectNext();
            } else {
                answerer.chooseNextFile(dir.filePath(file));
                answerer.clickNext(QMessageBox::Ok);
            }
            editor.trigger("&Load", source);
            QVERIFY(answerer.waitAllAnswered());
        }
        QCOMPARE(editor.dialog->readWidgetValue("TxDT"), QMixValue(46));
        QCOMPARE(editor.dialog->heldChanges(), 1);
    }

    // Rows give the receiver text, the tool text and each table row's cells joined by |. Without a
    // tool, every receiver key is listed in two columns. With a tool, only keys that differ or
    // that the tool lacks are listed; 30 and 30.0 count as equal, and keys only the tool has are
    // left out.
    void variablesTableListsWhatDiffers_data()
    {
        QTest::addColumn<QByteArray>("receiver");
        QTest::addColumn<QByteArray>("tool");
        QTest::addColumn<bool>("withTool");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("alone") << QByteArray("RxDT:30;Xyzw:1") << QByteArray() << false
                               << QStringList{"RxDT|30", "Xyzw|1"};
        QTest::newRow("agreeing") << QByteArray("RxDT:30;TxDT:45") << QByteArray("RxDT:30.0;TxDT:45;GaHL:255") << true
                                  << QStringList{};
        QTest::newRow("differing and missing")
            << QByteArray("RxDT:30;TxDT:45;Resy:\"On\"") << QByteArray("RxDT:31;TxDT:45;Zzzz:1") << true
            << QStringList{"Resy|On|", "RxDT|30|31"};
    }

    void variablesTableListsWhatDiffers()
    {
        QFETCH(QByteArray, receiver);
        QFETCH(QByteArray, tool);
        QFETCH(bool, withTool);
        QFETCH(QStringList, rows);
        const QMixValueMap receiverValues = parseQMixCommands(receiver.toStdString());
        const QMixValueMap toolValues = parseQMixCommands(tool.toStdString());
        QWidget parent;
        QStringList shown;
        QColor unknownKeyBackground;
        ModalAnswerer answerer;
        // The table dialog is read cell by cell, the background of the Xyzw row is kept, and the
        // dialog is accepted.
        answerer.answerNext([&](QWidget* dialog) {
            QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
            QCOMPARE(model->columnCount(), withTool ? 3 : 2);
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < model->columnCount(); ++column)
                    cells << model->index(row, column).data().toString();
                shown << cells.join('|');
                if (cells[0] == "Xyzw")
                    unknownKeyBackground = model->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        // A null tool map is passed when the row has no tool, which gives the two-column table.
        MwdToolConfigHelpers::showVariablesTable(&parent, receiverValues, withTool ? &toolValues : nullptr);
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.seen().value(0), "MWD Variables");
        QCOMPARE(shown, rows);
        // The Xyzw row must be drawn on a dark red background.
        if (rows.contains("Xyzw|1"))
            QCOMPARE(unknownKeyBackground, QColor(Qt::darkRed));
    }
};

VELMORA_TEST_MAIN(TestMwdToolConfigDlg)
#include "tst_mwd_tool_config_dlg.moc"
