#include "tests/support/MainWindowFixture.h"

#include "app/ApplicationNames.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "comm/ToolScanDlg.h"
#include "project/MwdDatabase.h"
#include "session/SessionView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocument>

namespace testsupport {

namespace {

// Counts the layout requests the application delivers.
class LayoutRequestCounter : public QObject {
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++delivered;
        return false;
    }
};

} // namespace

void settleLayouts()
{
    // A size a widget changes is handed up one posted request per level
    // (combo, tool bar, plot, dock, window): deliver them until none is left.
    constexpr int MostRounds = 64;
    LayoutRequestCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    int round = 0;
    do {
        counter.delivered = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    } while (counter.delivered > 0 && ++round < MostRounds);
    QCoreApplication::instance()->removeEventFilter(&counter);
    if (counter.delivered > 0)
        qFatal("the layouts did not settle in %d rounds", MostRounds);
}

QuickToolScans::QuickToolScans()
{
    ToolScanTimings timings;
    timings.interfaceBlockMs = timings.otherUnitMs = 5000;
    timings.toolMs = timings.anyToolMs = 20;
    timings.closeDelayMs = 100;
    ToolScanDlg::setTimings(timings);
}

QuickToolScans::~QuickToolScans()
{
    ToolScanDlg::setTimings({});
}

void MainWindowFixture::resetHome()
{
    setVelmoraApplicationNames();
    QSettings().clear();
    QSettings().sync();
    QDir(documentsFolder()).removeRecursively();
}

QString MainWindowFixture::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString MainWindowFixture::defaultProjectFile()
{
    return QDir(documentsFolder()).filePath(QStringLiteral("Velmora/default.db"));
}

MainWindowFixture::MainWindowFixture(bool buildNow)
{
    setVelmoraApplicationNames();
    // A closed test window must not end the event loops of later dialogs.
    QApplication::setQuitOnLastWindowClosed(false);
    if (buildNow)
        build();
}

MainWindowFixture::~MainWindowFixture()
{
    destroy();
}

void MainWindowFixture::build()
{
    destroy();
    // Each window is a program start: no project file is open yet (it stays
    // open after a window, as in the program until it ends).
    MwdDatabase::instance()->close();
    // No bus server on the machine's ports while tests run in parallel.
    QSettings().setValue(QStringLiteral("qbus_network"), QStringLiteral(R"({"mode":0})"));
    m_window = std::make_unique<vMainWnd>(nullptr, m_clock);
    m_window->setSoundPlayer([this](const QString& path) { m_sounds << QFileInfo(path).fileName(); });
    processEvents();
}

void MainWindowFixture::destroy()
{
    if (!m_window)
        return;
    // As at the program's end, no window opened from the menus outlives the
    // main window (and the session whose link it may hold).
    closeAllApplets();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEvents();
}

void MainWindowFixture::deleteWindow()
{
    m_window.reset();
}

QAction* MainWindowFixture::action(const char* objectName) const
{
    return m_window->findChild<QAction*>(QLatin1String(objectName));
}

void MainWindowFixture::trigger(const char* objectName)
{
    QAction* a = action(objectName);
    Q_ASSERT(a);
    a->trigger();
    processEvents();
}

void MainWindowFixture::switchLanguage(const QString& name)
{
    for (QAction* language : m_window->form()->menuLanguage->actions()) {
        if (language->text() == name) {
            language->trigger();
            processEvents();
            settleLayouts();
            return;
        }
    }
    qFatal("no language %s", qPrintable(name));
}

QLabel* MainWindowFixture::statusLabel(const char* objectName) const
{
    return m_window->findChild<QLabel*>(QLatin1String(objectName));
}

QString MainWindowFixture::statusText(const char* objectName) const
{
    const QString text = statusLabel(objectName)->text();
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

SessionView* MainWindowFixture::sessionView() const
{
    return m_window->sessionView();
}

QStringList MainWindowFixture::sessionLines() const
{
    return sessionView()->logLines();
}

QStringList MainWindowFixture::sessionTexts() const
{
    QStringList texts = sessionLines();
    for (QString& line : texts) {
        if (line.size() > 9 && line[2] == u':' && line[5] == u':')
            line.remove(0, 9);
    }
    return texts;
}

void MainWindowFixture::processEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace testsupport
