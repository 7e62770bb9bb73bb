// The memory utility in Russian: Settings > Language switches every open
// window at once, and windows opened afterwards open in Russian.
#include "memutil/CopyProgressDialog.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindow.h"
#include "memutil/MainWindowForm.h"
#include "memutil/MemView.h"
#include "memutil/ProgressDialog.h"
#include "memutil/ToolConnection.h"
#include "memutil/ToolGetInfoHandler.h"

#include "tests/support/CutTexts.h"
#include "tests/support/FakeRecorder.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"
#include "tests/support/UntranslatedTexts.h"

#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <memory>
#include <utility>

using memutil::MainWindow;
using testsupport::FakeRecorder;
using testsupport::ModalAnswerer;
using testsupport::VisibleTexts;

namespace {

// Returns the first action whose text equals `text` exactly, or null; callers trigger the result
// at once, so `text` must be an entry of the menu.
QAction* entryNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Long status of an open file of 128 bytes, enough for DownholeMemory to list a row under `name`.
QByteArray fileStatus(const std::string& name)
{
    FakeRecorder::File file;
    file.name = name;
    file.content = QByteArray(128, 'r');
    file.state = FakeRecorder::Open;
    return FakeRecorder::longStatus(file);
}

// What the dialogs of the menus show: each is walked and closed.
VisibleTexts menuDialogTexts(MainWindow& window)
{
    VisibleTexts texts;
    ModalAnswerer answerer;
    // Each action must open a modal dialog: the answer is queued before `trigger()`, runs inside
    // the dialog's own loop, records its texts and closes it so that `trigger()` returns; a dialog
    // that never comes stops the whole run.
    for (QAction* opening : {window.form()->actionAbout, window.form()->actionConnectionSetup, window.form()->actionFormatToolMemory}) {
        answerer.answerNext([&texts](QWidget* dialog) {
            texts.insert(testsupport::visibleTexts(dialog));
            dialog->close();
        });
        opening->trigger();
        if (!answerer.waitAllAnswered())
            qFatal("%s opened no dialog", qPrintable(opening->objectName()));
    }
    return texts;
}

// The record viewer on a file it cannot decode.
VisibleTexts viewerTexts()
{
    // A viewer built anew on each call, so called after a switch it shows what a window opened in
    // the current language shows.
    auto memory = std::make_shared<memutil::DownholeMemory>();
    memory->setStatus("ABCD", fileStatus("ABCD"));
    memutil::MemView viewer(memory);
    viewer.showFile("ABCD");
    return testsupport::visibleTexts(&viewer);
}

// What every window of the program shows at once: the main window, which the
// program starts with, then a record viewer, a copy's progress and the
// progress of the tool information read, in that order or the reverse one.
struct ProgramWindows {
    explicit ProgramWindows(bool reversed)
    {
        // With the recorder silent, the information read started below gets no replies and stays
        // running, which keeps its progress window up for `texts()`.
        bus.setTool(recorder.responder());
        recorder.setSilent(true);
        window = std::make_unique<MainWindow>();
        // A GAMA row, so the main window's file list has text to compare.
        window->memory().setStatus("GAMA", fileStatus("GAMA"));
        const auto openViewer = [this] {
            auto memory = std::make_shared<memutil::DownholeMemory>();
            memory->setStatus("ABCD", fileStatus("ABCD"));
            viewer = std::make_unique<memutil::MemView>(memory);
            viewer->showFile("ABCD");
        };
        const auto openCopying = [this] { copying = std::make_unique<memutil::CopyProgressDialog>(); };
        const auto openInformation = [this] { window->form()->actionAcqureAllDataStatus->trigger(); };
        // Reversed, the information task and its window exist before the viewer and copy dialog
        // are created.
        if (reversed) {
            openInformation();
            openCopying();
            openViewer();
        } else {
            openViewer();
            openCopying();
            openInformation();
        }
    }

    // Stops the running task and takes the bus down while `window` and `bus` still exist; the
    // members are destroyed afterwards, in reverse order of declaration.
    ~ProgramWindows()
    {
        window->toolConnection()->cancelTask();
        bus.reportBusConnected(false);
    }

    VisibleTexts texts() const
    {
        VisibleTexts all;
        // Valid only while the read started in the constructor is still the running task.
        QWidget* information = static_cast<memutil::ToolGetInfoHandler*>(window->toolConnection()->runningTask())
                                   ->progressWindow();
        for (const QWidget* shown : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(viewer.get()),
                                     static_cast<QWidget*>(copying.get()), information})
            all.insert(testsupport::visibleTexts(shown));
        return all;
    }

    void switchTo(const QString& language) const
    {
        entryNamed(window->form()->menuLanguage, language)->trigger();
        // Delivers the posted language-change events to every widget before the texts are read.
        QCoreApplication::sendPostedEvents();
    }

    testsupport::FakeToolTransport bus;
    FakeRecorder recorder;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<memutil::MemView> viewer;
    std::unique_ptr<memutil::CopyProgressDialog> copying;
};

// "where: switched, opened" for each text that reads otherwise than in the
// window opened in the language.
QStringList differences(const VisibleTexts& switched, const VisibleTexts& opened)
{
    // Only keys found in both maps are compared; a key present in just one is ignored. For
    // example, "MemView:title" reading "Просмотр памяти" in both gives no line.
    QStringList differ;
    for (auto it = switched.cbegin(); it != switched.cend(); ++it) {
        if (opened.contains(it.key()) && opened.value(it.key()) != it.value())
            differ << QStringLiteral("%1: \"%2\", opened \"%3\"").arg(it.key(), it.value(), opened.value(it.key()));
    }
    return differ;
}

} // namespace

class MemutilLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("UVK");
        QCoreApplication::setApplicationName("Tamrisk");
        QCoreApplication::setApplicationVersion("1.7");
        // Clears any language stored by an earlier run, so the first window opens in English; the
        // empty network names no bus server.
        QSettings().clear();
        QSettings().setValue("network", QString());
    }

    // Kept as they are: the program's and the languages' names, file and tool names, Qt's "OK".
    void everyWindowSwitchesToRussian()
    {
        const QSet<QString> kept{"Tamrisk", "English", "Russian", "ABCD", "Rezaveveva", "Devezaveziz", "OK"};
        testsupport::FakeToolTransport bus;
        FakeRecorder recorder;
        recorder.setSilent(true);
        bus.setTool(recorder.responder());
        MainWindow window;
        window.memory().setStatus("GAMA", fileStatus("GAMA"));
        // English dialog texts, gathered before any switch, as the reference for the second walk.
        const VisibleTexts englishDialogs = menuDialogTexts(window);
        auto memory = std::make_shared<memutil::DownholeMemory>();
        memory->setStatus("ABCD", fileStatus("ABCD"));
        memutil::MemView viewer(memory);
        viewer.showFile("ABCD");
        memutil::CopyProgressDialog copying;
        window.form()->actionAcqureAllDataStatus->trigger();
        QWidget* information = static_cast<memutil::ToolGetInfoHandler*>(window.toolConnection()->runningTask())->progressWindow();
        const QList<const QWidget*> open{&window, &viewer, &copying, information};
        const auto openTexts = [&open] {
            VisibleTexts texts;
            for (const QWidget* shown : open)
                texts.insert(testsupport::visibleTexts(shown));
            return texts;
        };
        const VisibleTexts english = openTexts();
        // Guards against a near-empty collection, against which every later comparison would pass
        // trivially.
        QVERIFY(english.size() > 60);

        entryNamed(window.form()->menuLanguage, "Russian")->trigger();
        // The entry's check mark follows the switch.
        QVERIFY(entryNamed(window.form()->menuLanguage, "Russian")->isChecked());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(testsupport::untranslatedTexts(english, openTexts(), kept).join('\n'), QString());
        // The running read disables Format Tool Memory, whose dialog the walk below must open;
        // cancelling it enables the action again.
        window.toolConnection()->cancelTask();
        QCOMPARE(testsupport::untranslatedTexts(englishDialogs, menuDialogTexts(window), kept).join('\n'), QString());
        // Created after the switch, so this checks windows opened later rather than windows that
        // were switched.
        const memutil::CopyProgressDialog copyingLater;
        const VisibleTexts later = viewerTexts();
        QCOMPARE(testsupport::untranslatedTexts(english, later, kept).join('\n'), QString());
        QCOMPARE(testsupport::untranslatedTexts(english, testsupport::visibleTexts(&copyingLater), kept).join('\n'), QString());
        // Checks an actual Russian string, not only that the text changed.
        QCOMPARE(later.value("MemView:title"), QString("Просмотр памяти"));
        // The language choice is stored in settings; switching back lets the later test functions
        // start in English.
        entryNamed(window.form()->menuLanguage, "English")->trigger();
        bus.reportBusConnected(false);
    }

    void switchedWindowsReadAsOpened_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("in order") << false;
        QTest::newRow("in the reverse order") << true;
    }

    // Every window open, switched to Russian and back, reads as the windows of
    // the program started in that language.
    void switchedWindowsReadAsOpened()
    {
        QFETCH(bool, reversed);
        // What the windows show as opened, and once switched to `language`.
        const auto openAndSwitch = [reversed](const QString& language) {
            // Each call builds and destroys a whole set of windows; the first opens in the stored
            // English and stores Russian by switching, so the second opens in Russian.
            const ProgramWindows open(reversed);
            const VisibleTexts opened = open.texts();
            open.switchTo(language);
            return std::pair{opened, open.texts()};
        };
        const auto [english, toRussian] = openAndSwitch(QStringLiteral("Russian"));
        // Started again, in the language stored.
        const auto [russian, toEnglish] = openAndSwitch(QStringLiteral("English"));
        // Both size and inequality guard against comparisons made over empty or identical sets.
        QVERIFY(english.size() > 60);
        QVERIFY(russian != english);
        // Windows switched to Russian must read as the windows opened in Russian, and windows
        // switched back must read as those opened in English.
        QCOMPARE(differences(toRussian, russian).join('\n'), QString());
        QCOMPARE(differences(toEnglish, english).join('\n'), QString());
    }

    // The address prompt is wide enough for its title, in either language.
    void connectionPromptShowsItsWholeTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("Connection to server");
        QTest::newRow("Russian") << QStringLiteral("Russian") << QStringLiteral("Подключение к серверу");
    }
    void connectionPromptShowsItsWholeTitle()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        MainWindow window;
        // The language is chosen before the prompt opens, so its title is laid out in that
        // language from the start.
        entryNamed(window.form()->menuLanguage, language)->trigger();
        ModalAnswerer answerer;
        QString shown;
        QStringList cut;
        // Captures the title and any text `cutTitle` reports as cut, then closes the prompt so
        // `trigger()` returns.
        answerer.answerNext([&](QWidget* dialog) {
            shown = dialog->windowTitle();
            cut = testsupport::cutTitle(*dialog);
            dialog->close();
        });
        window.form()->actionConnectionSetup->trigger();
        QVERIFY(answerer.waitAllAnswered());
        // English is restored before comparing, because a failed QCOMPARE returns at once and
        // would leave Russian stored for the tests that follow.
        entryNamed(window.form()->menuLanguage, "English")->trigger();
        QCOMPARE(shown, title);
        QCOMPARE(cut.join('\n'), QString());
    }
};

VELMORA_TEST_MAIN(MemutilLanguageTest)
#include "tst_memutil_language.moc"
