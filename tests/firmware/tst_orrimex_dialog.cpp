// The firmware utility's dialog end to end: the real MainDialog with the
// fake board's line in its port list, a one-wire board echoing at 57600 baud,
// a read-back fault, the close question during a run, termination, browsing.
#include "base/QtTranslation.h"
#include "base/TerminationSignals.h"
#include "comm/SerialComboBox.h"
#include "firmware/BootloaderLink.h"
#include "firmware/BurnThread.h"
#include "firmware/FirmwareSettings.h"
#include "firmware/MainDialog.h"
#include "tests/support/FakeBootloader.h"
#include "tests/support/FirmwareFiles.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/UntranslatedTexts.h"
#include "tests/support/WidgetLookup.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <csignal>

using namespace firmware;
using testsupport::child;
using testsupport::FakeBootloader;
using testsupport::ManualLinkClock;
using testsupport::ModalAnswerer;

namespace {

constexpr int kLong = 30000;

QByteArray pattern(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 31 + 7) % 256);
    return bytes;
}

QPushButton* startButton(const MainDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Start programming") || button->text() == QStringLiteral("&Break"))
            return button;
    qFatal("no Start button");
}

QPushButton* closeButton(const MainDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove('&') == QStringLiteral("Close"))
            return button;
    qFatal("no Close button");
}

QStringList logLines(const MainDialog& dialog)
{
    return child<QTextEdit>(&dialog, "textLog")->toPlainText().split('\n');
}

// The dialog with the board's line as the one port listed, and a firmware file.
struct DialogRig {
    QTemporaryDir dir;
    FakeBootloader board;
    std::shared_ptr<ManualLinkClock> clock = std::make_shared<ManualLinkClock>();
    QString file = dir.filePath(QStringLiteral("board.txt"));
    std::unique_ptr<MainDialog> dialog;

    DialogRig()
    {
        const QString path = board.portPath();
        SerialComboBox::listPorts = [path] {
            SerialPortInfo info;
            info.portName = path.toStdWString();
            info.description = L"pseudo-terminal";
            return std::vector<SerialPortInfo>{info};
        };
        board.setEcho(true);
        QString error;
        if (!testsupport::makeFirmwareFile(file, {"--device", "0x300", "--link", "1", "--baudrate", "57600", "--data",
                                                  "0x3100:" + QString::fromLatin1(pattern(600).toHex()), "--data",
                                                  "0x3400:112233"},
                                           &error))
            qWarning("%s", qPrintable(error));
        dialog = std::make_unique<MainDialog>(nullptr, clock);
        dialog->show();
        child<QLineEdit>(dialog.get(), "eFilename")->setText(file);
    }
    ~DialogRig() { SerialComboBox::listPorts = [] { return enumerateSerialPorts(); }; }

    QString state() const { return child<QLabel>(dialog.get(), "lblState")->text(); }
    bool idle() const { return startButton(*dialog)->text() == QStringLiteral("&Start programming"); }
    // Starts a run and lets its power-up delay pass. The state shows once its
    // deadline is set: the clock moved then brings that deadline nearer.
    bool runUntilDone()
    {
        startButton(*dialog)->click();
        if (!QTest::qWaitFor([&] { return state() == QStringLiteral("Delay"); }, kLong))
            return false;
        clock->advanceMs(BurnThread::powerUpMs);
        return QTest::qWaitFor([&] { return idle(); }, kLong);
    }
};

void startRun(DialogRig& rig)
{
    rig.board.setAnswering(false);
    startButton(*rig.dialog)->click();
    QVERIFY(QTest::qWaitFor([&] { return rig.state() == QStringLiteral("Waiting for device"); }, kLong));
}

void closeByTheOperator(DialogRig& rig)
{
    rig.dialog->close();
}

void browse(DialogRig& rig)
{
    rig.dialog->browse();
}

// What waits when the signal comes, opened from inside the loop.
struct Waiting {
    const char* name;
    void (*before)(DialogRig&); // null for none
    void (*wait)(DialogRig&);   // opens what waits; null for none
    bool (*waits)(QWidget*);    // what the signal comes in
};

const Waiting kWaiting[] = {
    {"nothing open", nullptr, nullptr, nullptr},
    {"a run", startRun, nullptr, nullptr},
    {"the operator's Close question during a run", startRun, closeByTheOperator,
     [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }},
    {"the file dialog", nullptr, browse, [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }},
};

} // namespace

class OrrimexDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void programsTheBoard();
    void readBackFaultEndsInFailure();
    void missingFileGivesTheControlsBack();
    void closingDuringARunAsks();
    void terminationBreaksTheRunOff();
    void terminationSignalEndsWhatWaits_data();
    void terminationSignalEndsWhatWaits();
    void aWaitWhoseDialogGoesEndsAsCancelled_data();
    void aWaitWhoseDialogGoesEndsAsCancelled();
    void browseTakesTheChosenFile();
    void followsTheLanguageSetting();
};

void OrrimexDialogTest::init()
{
    QSettings().clear();
    testsupport::storeFirmwareTestKey();
}

void OrrimexDialogTest::programsTheBoard()
{
    DialogRig rig;
    QVERIFY(rig.board.isValid());
    QCOMPARE(rig.dialog->objectName(), QStringLiteral("MainDialog"));
    QVERIFY(!child<QLabel>(rig.dialog.get(), "lblState")->isVisible());
    QVERIFY2(rig.runUntilDone(), qPrintable(rig.state() + '\n' + logLines(*rig.dialog).join('\n')));

    const QStringList lines = logLines(*rig.dialog);
    QCOMPARE(lines.front(), QStringLiteral("Uploading firmware: 'test board' 1.0.0"));
    QCOMPARE(lines.back(), QStringLiteral("Complete"));
    QVERIFY(lines.contains(QStringLiteral("Verification successful")));
    QVERIFY(child<QTextEdit>(rig.dialog.get(), "textLog")->toHtml().contains("font-weight:700"));
    QVERIFY(!child<QLabel>(rig.dialog.get(), "lblState")->isVisible());
    QVERIFY(closeButton(*rig.dialog)->isEnabled());
    QVERIFY(child<QLineEdit>(rig.dialog.get(), "eFilename")->isEnabled());

    QStringList writes;
    for (const auto& request : rig.board.requests(CommandWrite))
        writes << QStringLiteral("%1/%2").arg(request.argument, 0, 16).arg(request.data.size());
    QCOMPARE(writes, (QStringList{"3100/512", "3300/88", "3400/4"}));
    QCOMPARE(rig.board.memory(0x3100, 600), pattern(600));
    QCOMPARE(rig.board.memory(0x3400, 4).toHex(), QByteArray("112233ff"));
    QCOMPARE(rig.board.requests(CommandReset).size(), size_t(1));
}

void OrrimexDialogTest::readBackFaultEndsInFailure()
{
    DialogRig rig;
    rig.board.flipReadBack(0x3180);
    QVERIFY2(rig.runUntilDone(), qPrintable(rig.state() + '\n' + logLines(*rig.dialog).join('\n')));
    const QStringList lines = logLines(*rig.dialog);
    QVERIFY2(lines.contains(QStringLiteral("Data no match 03100:200")), qPrintable(lines.join('\n')));
    QVERIFY(!lines.contains(QStringLiteral("Verification successful")));
    QCOMPARE(lines.back(), QStringLiteral("Failed"));
    QVERIFY(rig.board.requests(CommandReset).empty());
    // Error lines are in the warning red of the light theme.
    QVERIFY(child<QTextEdit>(rig.dialog.get(), "textLog")->toHtml().contains("#c62828"));
}

void OrrimexDialogTest::missingFileGivesTheControlsBack()
{
    DialogRig rig;
    child<QLineEdit>(rig.dialog.get(), "eFilename")->setText(rig.dir.filePath(QStringLiteral("missing.txt")));
    startButton(*rig.dialog)->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), kLong);
    QVERIFY(logLines(*rig.dialog).back().startsWith(QStringLiteral("Can't open input file. ")));
    QVERIFY(startButton(*rig.dialog)->isEnabled());
    QVERIFY(closeButton(*rig.dialog)->isEnabled());
    QVERIFY(child<QLineEdit>(rig.dialog.get(), "eFilename")->isEnabled());
    QVERIFY(rig.board.requests().empty());
}

void OrrimexDialogTest::closingDuringARunAsks()
{
    DialogRig rig;
    rig.board.setAnswering(false);
    startButton(*rig.dialog)->click();
    QTRY_VERIFY2_WITH_TIMEOUT(rig.state() == QStringLiteral("Waiting for device"), qPrintable(logLines(*rig.dialog).join('\n')),
                              kLong);
    QCOMPARE(startButton(*rig.dialog)->text(), QStringLiteral("&Break"));
    QVERIFY(!closeButton(*rig.dialog)->isEnabled());
    QVERIFY(!child<QLineEdit>(rig.dialog.get(), "eFilename")->isEnabled());

    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::No);
    rig.dialog->close();
    QVERIFY(answerer.waitAllAnswered(kLong));
    QCOMPARE(answerer.seen().value(0), QStringLiteral("Close|An operation is still in progress.\nAre you sure you want to exit?"));
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(!rig.idle());

    // Enter, as a hand on the keyboard gives it, keeps the run.
    answerer.answerNext([](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
    rig.dialog->close();
    QVERIFY(answerer.waitAllAnswered(kLong));
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(!rig.idle());

    answerer.clickNext(QMessageBox::Yes);
    rig.dialog->close();
    QVERIFY(answerer.waitAllAnswered(kLong));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.dialog->isVisible(), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), kLong);
    QCOMPARE(logLines(*rig.dialog).back(), QStringLiteral("Operation cancelled by user"));
}

void OrrimexDialogTest::terminationBreaksTheRunOff()
{
    DialogRig rig;
    rig.board.setAnswering(false);
    startButton(*rig.dialog)->click();
    QTRY_VERIFY2_WITH_TIMEOUT(rig.state() == QStringLiteral("Waiting for device"), qPrintable(logLines(*rig.dialog).join('\n')),
                              kLong);
    QSignalSpy finished(rig.dialog.get(), &QDialog::finished);
    rig.dialog->closeWithoutQuestion();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!rig.dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), kLong);
    // A request written just before the break may still be on the line: it
    // is counted once the board has heard it.
    QVERIFY(rig.board.waitUntilHeard(kLong));
    const size_t asked = rig.board.requests().size();
    // A run still going would take its request as unanswered now and ask again.
    rig.clock->advanceMs(10 * BurnThread::powerUpMs);
    QVERIFY(rig.board.waitUntilHeard(kLong));
    QCOMPARE(rig.board.requests().size(), asked);
}

void OrrimexDialogTest::terminationSignalEndsWhatWaits_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWaiting)); ++i)
        QTest::addRow("%s", kWaiting[i].name) << i;
}

// The signal, connected as main connects it, answers what waits as Cancel, breaks a
// run off and ends the program's loop; nothing is asked.
void OrrimexDialogTest::terminationSignalEndsWhatWaits()
{
    QFETCH(int, index);
    const Waiting& waiting = kWaiting[index];
    DialogRig rig;
    if (waiting.before)
        waiting.before(rig);
    ModalAnswerer answerer;
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, rig.dialog.get(), &MainDialog::closeWithoutQuestion);
    connect(rig.dialog.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
    testsupport::terminateWhileWaiting(answerer, rig.dialog.get(), waiting.waits,
                                       waiting.wait ? std::function<void()>([&] { waiting.wait(rig); }) : nullptr);
    QCOMPARE(testsupport::runLoopBounded(&QApplication::exec), 0);
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(testsupport::unexpectedWindows(answerer), QStringList());
    QVERIFY(!rig.dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), kLong);
}

// The dialog deleted while its question or file dialog waits: the step ends
// there, touching nothing of it (the address sanitizer stops at a touch), and
// the run it had begun stops with it.
void OrrimexDialogTest::aWaitWhoseDialogGoesEndsAsCancelled_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWaiting)); ++i) {
        if (kWaiting[i].wait)
            QTest::newRow(kWaiting[i].name) << i;
    }
}

void OrrimexDialogTest::aWaitWhoseDialogGoesEndsAsCancelled()
{
    QFETCH(int, index);
    const Waiting& waiting = kWaiting[index];
    DialogRig rig;
    if (waiting.before)
        waiting.before(rig);
    ModalAnswerer answerer;
    bool asked = false;
    answerer.answerNext(waiting.waits, [&](QWidget*) {
        asked = true;
        rig.dialog.reset();
    });
    answerer.rejectUnexpected();
    waiting.wait(rig);
    QVERIFY(answerer.waitAllAnswered(kLong));
    QVERIFY(asked);
    QVERIFY(!rig.dialog);
    QCOMPARE(testsupport::unexpectedWindows(answerer), QStringList());
}

void OrrimexDialogTest::browseTakesTheChosenFile()
{
    DialogRig rig;
    ModalAnswerer answerer;
    const QString chosen = rig.dir.filePath(QStringLiteral("other.txt"));
    QFile(chosen).open(QIODevice::WriteOnly);
    answerer.chooseNextFile(chosen);
    child<QPushButton>(rig.dialog.get(), "btnBrowse")->click();
    QVERIFY(answerer.waitAllAnswered(kLong));
    QCOMPARE(child<QLineEdit>(rig.dialog.get(), "eFilename")->text(), chosen);
}

// The stored "language" as velmora and tamrisk keep it, else the system's;
// in Russian every text of the dialog and of a run's log is Russian.
void OrrimexDialogTest::followsTheLanguageSetting()
{
    QCOMPARE(languageCode(), QLocale::system().name());
    QSettings().setValue("language", "ru");
    QCOMPARE(languageCode(), QStringLiteral("ru"));
    const testsupport::VisibleTexts english = [] {
        MainDialog dialog;
        return testsupport::visibleTexts(&dialog);
    }();
    QVERIFY(english.size() >= 6);
    QTranslator program;
    QTranslator qt;
    QVERIFY(switchTranslation(program, qt, QStringLiteral("orrimex"), languageCode()));
    QTemporaryDir dir;
    MainDialog dialog;
    // The title is the program's name and version; a port's name and description are the system's.
    const QSet<QString> kept{dialog.windowTitle(), "OK", "ttyS", "port"};
    QCOMPARE(testsupport::untranslatedTexts(english, testsupport::visibleTexts(&dialog), kept).join('\n'), QString());

    // Why a file cannot be read is said in Russian too, a file name left empty included.
    const auto refusal = [&](const QString& file) {
        QPushButton* start = child<QPushButton>(&dialog, "btnStart");
        child<QLineEdit>(&dialog, "eFilename")->setText(file);
        start->click();
        if (!QTest::qWaitFor([start] { return start->text() == QStringLiteral("&Начать программирование"); }, kLong))
            return QStringLiteral("the run never ended");
        return logLines(dialog).back();
    };
    const QString missing = refusal(dir.filePath(QStringLiteral("missing.txt")));
    const QString unnamed = refusal(QString());
    switchTranslation(program, qt, QStringLiteral("orrimex"), QStringLiteral("en"));
    QCOMPARE(missing, QStringLiteral("Не удалось открыть входной файл. Нет такого файла или папки"));
    QCOMPARE(unnamed, QStringLiteral("Не удалось открыть входной файл. Не указано имя файла"));
}

VELMORA_TEST_MAIN(OrrimexDialogTest)
#include "tst_orrimex_dialog.moc"
