#pragma once

#include "tests/support/ModalAnswerer.h"

#include <QLabel>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class SessionClock;
class SessionView;
class vMainWnd;

namespace testsupport {

// Delivers the layout requests posted and those they post in turn, as the
// running program does before the operator reads a window again.
void settleLayouts();

// Bus scans as tests want them while it lives: room for the units to answer
// through a loaded machine, and no long wait for a tool that is not there.
class QuickToolScans {
public:
    QuickToolScans();
    ~QuickToolScans();
    QuickToolScans(const QuickToolScans&) = delete;
    QuickToolScans& operator=(const QuickToolScans&) = delete;
};

// The real main window, offscreen, in the test's HOME: its settings store and
// its documents folder are the test's own, the bus network stays off (mode 0),
// sounds are recorded instead of played, and modal dialogs are answered by
// modal(). Queue answers before the step that opens a dialog.
class MainWindowFixture {
public:
    // Settings and documents as on a first start: call before the window exists.
    static void resetHome();
    static QString documentsFolder();
    static QString defaultProjectFile();

    // Builds the window at once unless told otherwise.
    explicit MainWindowFixture(bool build = true);
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    // A new window, as a new start of the program in the same HOME.
    void build();
    // The session of the windows built from now on reads its time from this clock.
    void setSessionClock(std::shared_ptr<const SessionClock> clock) { m_clock = std::move(clock); }
    // Destroys the window as the program's end does, without the question.
    void destroy();
    // Deletes the window at once, as a wait inside it sees it go (nothing is closed first).
    void deleteWindow();

    vMainWnd& window() const { return *m_window; }
    bool hasWindow() const { return m_window != nullptr; }
    ModalAnswerer& modal() { return m_modal; }

    QAction* action(const char* objectName) const;
    // Triggers an action that may open a modal dialog; its answers must be queued.
    void trigger(const char* objectName);
    // Settings > Language > `name` ("English", "Russian"), as the operator
    // chooses it; the windows' layouts have settled when it returns.
    void switchLanguage(const QString& name);
    QLabel* statusLabel(const char* objectName) const;
    // The label's text as shown, rich text taken away.
    QString statusText(const char* objectName) const;

    SessionView* sessionView() const;
    // Every row of the session view as text (SessionView::logLines).
    QStringList sessionLines() const;
    // The same without the time stamps ("hh:mm:ss ") they begin with.
    QStringList sessionTexts() const;
    // Lets posted logger events arrive.
    void processEvents();

    // File names of the sounds the window asked to play, oldest first.
    const QStringList& playedSounds() const { return m_sounds; }

private:
    std::shared_ptr<const SessionClock> m_clock;
    std::unique_ptr<vMainWnd> m_window;
    ModalAnswerer m_modal;
    QStringList m_sounds;
};

} // namespace testsupport
