#pragma once

#include "base/CalendarClock.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class MyRecentFileList;
class QActionGroup;
class QLabel;
class QTranslator;
class UvrEthConnection;

namespace memutil {

class DownholeMemory;
class MainWindowForm;
class ToolConnection;

// The memory utility's one window: the tool's files in a table, the tool's
// serial number and clock, and the tasks that read and change its memory.
// It reaches the tool through a bus server as a bus client.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowForm* form() const { return ui; }
    DownholeMemory& memory() const { return *memoryModel; }
    ToolConnection* toolConnection() const { return connection; }
    UvrEthConnection* busClient() const { return bus; }
    QLabel* networkLabel() const { return netLabel; }
    QLabel* toolLinkLabel() const { return linkLabel; }
    // The PC clock the tool's clock is set from.
    void setClock(std::shared_ptr<const CalendarClock> calendar) { clock = std::move(calendar); }

    void acquireAllDataStatus();
    void formatToolMemory();
    void syncToolTime();
    void connectionSetup();
    void about();
    void quit();
    // SIGTERM and SIGINT end the program here, without a question: every open dialog,
    // question and menu is answered as Cancel and the loops end; runEventLoop then
    // keeps a modified document in a file of its own and closes the window.
    void closeWithoutQuestion();
    bool closedWithoutQuestion() const { return closingWithoutQuestion; }
    // Runs the program's event loop until it ends, or not at all once closed without a
    // question already. The program's exit status: EXIT_FAILURE once a modified
    // document could not be kept on closing without a question.
    int runEventLoop();
    void updateActions();

    // Decoded records: the viewer on a file of the table, the text export of
    // the current file and of every copied file.
    void showMemoryView(const QModelIndex& index);
    void exportFile();
    void exportAllFiles();
    // Asks before a task closes or erases files on the tool; true to go on.
    bool confirmFileTask(int task, const std::vector<std::string>& names);

    // The project document.
    void openProject(const QString& path);
    void onOpenProject();
    void saveProject();
    // True when the current project may be dropped (saved, or not wanted).
    bool maybeSave();
    // Writes the document under a new default name, never over a file;
    // the path written, or empty with the reason in *error when given.
    QString writeRecoveryProject(QString* error = nullptr);
    const QString& projectFile() const { return projectPath; }
    bool isModified() const { return modified; }
    MyRecentFileList* recentFiles() const { return recent; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void leaveWithoutQuestion();
    void buildLanguageMenu();
    void buildRecorderMenu();
    void setUpFileTable();
    void connectActions();
    void setLanguage(QAction* entry);
    void retranslate();
    void onToolConnected(bool isConnected);
    void onToolTime(const QDateTime& time);
    void startTask();
    void startTaskOnAll(int task);
    void showFileMenu(const QPoint& position);
    void showFileStatus();
    void updateTitle();
    std::vector<std::string> qualifyingNames(const QModelIndexList& rows, int task) const;
    // Of these files, the ones whose recording is not wholly in a saved project.
    QStringList namesNotKept(const std::vector<std::string>& names) const;
    QString notKeptLine(const std::vector<std::string>& names, bool richText) const;
    QString keepForAnotherTool();
    void setUpRecentFiles();
    QModelIndexList allRows() const;

    MainWindowForm* ui;
    std::shared_ptr<DownholeMemory> memoryModel;
    ToolConnection* connection;
    UvrEthConnection* bus;
    QLabel* netLabel;
    QLabel* linkLabel;
    QTranslator* qtTranslator;
    QTranslator* appTranslator;
    QActionGroup* languages = nullptr;
    std::shared_ptr<const CalendarClock> clock = systemCalendarClock();
    MyRecentFileList* recent = nullptr;
    QString projectPath;
    bool modified = false;
    bool closingWithoutQuestion = false;
    int exitStatusCode = EXIT_SUCCESS;
};

} // namespace memutil
