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

using memutil::MainWindow;
using testsupport::FakeRecorder;
using testsupport::ModalAnswerer;
using testsupport::VisibleTexts;

namespace {

QAction* entryNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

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
    auto memory = std::make_shared<memutil::DownholeMemory>();
    memory->setStatus("ABCD", fileStatus("ABCD"));
    memutil::MemView viewer(memory);
    viewer.showFile("ABCD");
    return testsupport::visibleTexts(&viewer);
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
        QVERIFY(english.size() > 60);

        entryNamed(window.form()->menuLanguage, "Russian")->trigger();
        QVERIFY(entryNamed(window.form()->menuLanguage, "Russian")->isChecked());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(testsupport::untranslatedTexts(english, openTexts(), kept).join('\n'), QString());
        window.toolConnection()->cancelTask();
        QCOMPARE(testsupport::untranslatedTexts(englishDialogs, menuDialogTexts(window), kept).join('\n'), QString());
        const memutil::CopyProgressDialog copyingLater;
        const VisibleTexts later = viewerTexts();
        QCOMPARE(testsupport::untranslatedTexts(english, later, kept).join('\n'), QString());
        QCOMPARE(testsupport::untranslatedTexts(english, testsupport::visibleTexts(&copyingLater), kept).join('\n'), QString());
        QCOMPARE(later.value("MemView:title"), QString("Просмотр памяти"));
        entryNamed(window.form()->menuLanguage, "English")->trigger();
        bus.reportBusConnected(false);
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
        entryNamed(window.form()->menuLanguage, language)->trigger();
        ModalAnswerer answerer;
        QString shown;
        QStringList cut;
        answerer.answerNext([&](QWidget* dialog) {
            shown = dialog->windowTitle();
            cut = testsupport::cutTitle(*dialog);
            dialog->close();
        });
        window.form()->actionConnectionSetup->trigger();
        QVERIFY(answerer.waitAllAnswered());
        entryNamed(window.form()->menuLanguage, "English")->trigger();
        QCOMPARE(shown, title);
        QCOMPARE(cut.join('\n'), QString());
    }
};

VELMORA_TEST_MAIN(MemutilLanguageTest)
#include "tst_memutil_language.moc"
