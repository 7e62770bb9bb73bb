#pragma once

#include "project/SaveFailureDigest.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Biu03Connection;
class QAction;
class QActionGroup;
class Logger;
class QLabel;
class QToolBar;
class QTranslator;
class SessionClock;
class SessionManager;
class SessionView;
class TextTranslator;
class vMainWndClass;
struct DecodedValue;
struct SurveyStation;
struct VarValue;

// The main window of velmora: opens one project file at a time, controls the
// receiver link, shows the session's messages and status, and opens every
// other window from its menus.
class vMainWnd : public QMainWindow {
    Q_OBJECT
public:
    // Plays a sound file; the default starts the system's player.
    using SoundPlayer = std::function<void(const QString& path)>;

    // The clock is for tests: the session reads its time from it (by default the computer's).
    explicit vMainWnd(QWidget* parent = nullptr, std::shared_ptr<const SessionClock> clock = {});
    ~vMainWnd() override;

    vMainWndClass* form() const { return ui; }
    SessionView* sessionView() const;
    std::shared_ptr<Logger> sharedLogger() const { return logger; }
    const QStringList& recentFileList() const { return recentFiles; }

    // Opens (or creates) a project file, falling back to the previous file and
    // then to the default one; true when the requested or the previous file is open.
    bool openDatabase(const QString& fileName, bool create);
    // An opened file goes first; one not opened leaves the list only when it is missing.
    void updateRecentFiles(const QString& fileName, bool opened);

    void setSoundPlayer(SoundPlayer player) { soundPlayer = std::move(player); }
    // Plays a file of the "assets" folder beside the program, when it is there.
    void playSound(const QString& name);

    void updateConnectionStatus();
    // "WITS" in the warning colour while the chosen transport does not work, in
    // amber while it drops packets; the tool tip counts the packets dropped.
    void updateWitsStatus();
    void updatePumpStatus(bool on, uint32_t seconds);
    // The bus scan's one window; it closes itself once the scan is done when asked to.
    QWidget* showToolScanDlg(bool closeAfterScan);

    // Registry key of the tool that decodes the generic variables; empty for none.
    const std::string& genericVariablesToolKey() const { return gvModeKey; }
    // Where the program's translations are loaded from (":/i18n/"); a test seam.
    void setAppTranslationFolder(const QString& folder) { appTranslationFolder = folder; }

    // One decoded value of the decoder, in the GUI thread.
    void onDecodedValue(const DecodedValue& dv);
    // Writes one value into the static survey being collected (a new one for
    // id -1); ids of 31 and more are not station values. A value of a word
    // that failed its check leaves the station not valid.
    void onStaticSurvey(int id, double value, bool checkFailed = false);
    void setSyncState(const std::string& text, bool synced);
    // What of a value goes to the rig-floor remote display.
    void sendToRemoteDisplay(int id, double value);
    // The standpipe pressure level in mA.
    void onPressure(float level);

    // Ends the program without asking and without saving the window's state
    // (termination signals): every open dialog and question is answered as Cancel
    // and the event loops end; runEventLoop then leaves the project.
    void quitWithoutQuestion();
    // Runs the program's event loop until it ends; none begins when quitWithoutQuestion
    // came first. Ended by quitWithoutQuestion, once every dialog's loop has returned:
    // the other windows close, asking nothing, and the project closes; what is lost is
    // written to stderr. Ended by Quit, what is lost beyond what its question named, and
    // values decoded without a project, are written there too. The program's exit
    // status: EXIT_FAILURE when changes were lost so (rows the file refused, edits open
    // windows held, values decoded without a project), else EXIT_SUCCESS.
    int runEventLoop();

public slots:
    void newDatabase();
    void openDatabaseFile();
    void openRecentFile();
    void makeBackup();
    void toggleConnection();
    void serialSettings();
    void onLinkStateChanged(bool connected, const QString& text);
    void toggleSampling();
    void togglePulseTest();
    void about();
    void setLanguage(QAction* action);
    void setStyle(QAction* action);
    void setGenericVariablesMode(QAction* action);
    void exitApplication();
    void showCompassDepth();
    void onCurrentWellChanged();
    // The directional probe diagnostics' latest sample on the compass.
    void onDpTestChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void createStatusLabels();
    void buildLanguageMenu();
    void buildStyleMenu();
    void fillGenericVariablesMenu();
    void restoreSettings();
    // After the file last tried failed to open, or at once when none was named (empty).
    void openDefaultDatabase(const QString& lastTried);
    // In red, the tables of the project file just opened whose columns name one column twice.
    void tellColumnTwins();
    void saveSettings();
    // Failed and resumed saves of project rows, and tables too big to open, in the session log.
    void connectProjectReports();
    // Says in the session log that saving works again, after failures were said there.
    void tellSavingWorks();
    // Before the project is left (Quit, another project): tries once more the changes
    // the file has refused; with some still refused, asks (title, the step's own
    // `goOn`) whether to go on and lose them, else asks `question` when one is given.
    // Then closes the other windows; one that keeps a save the file refused is asked
    // about once more. True when the step may go on.
    bool mayLeaveProject(const QString& title, const QString& goOn, const QString& question);
    // The project file is about to close: what it still refuses, after a last try, is
    // lost now, with what windows dropped for the step.
    void countChangesLost();
    // In the session log; on stderr and in the exit status too when ended by a signal,
    // or when the program ends having lost more than its question named.
    void tellChangesLost(int count);
    // The program ends: the link and the decoder stop, and every value the decoder
    // posted before it stopped is taken in (stored, or kept unsaved to be counted)
    // before the project closes.
    void takeInWhatWasDecoded();
    // The project closes for good as the program ends.
    void closeProject();
    // After the event loop, once a termination signal ended it.
    void leaveWithoutQuestion();
    void reportValuesDecodedWithoutProject();
    void addDigitizeToolBar(SessionManager* session);
    void addTerminalToolBar();
    // The texts the window sets itself, in the current language.
    void retranslateOwnTexts();
    void showSyncState();
    void showConnectionToggle(bool running);
    void connectLiveDisplays(SessionManager* session);
    // Another project is open: no value of the one before stays on show.
    void clearLiveDisplays();
    void connectActions();
    void hideAdminActions();
    void toggleLinkMode(uint8_t mode, const QString& started, const QString& stopped);
    Biu03Connection* link() const;
    double correctToolFace(int id, double raw, bool complete);
    void decodeGenericVariable(const std::string& name, std::vector<VarValue>& values, int& id, double& v);
    void followSequence(const DecodedValue& dv);
    void reportStationValue(SurveyStation& station, int id, double azimuthCorrection);
    void reportInclination(double inclination, bool doubtful);
    // No value went to the remote display for the pressure's pause.
    bool remoteDisplayPaused() const;
    void sendRemoteDisplayValue(int id, double value);

    std::string gvModeKey;
    vMainWndClass* ui;
    std::shared_ptr<Logger> logger;
    std::shared_ptr<const SessionClock> sessionClock;
    // The session clock's monotonic time of the last value sent to the remote display.
    int64_t remoteDisplaySentAt = 0;
    bool remoteDisplayEnabled = false;
    bool syncState = false;
    // What the decoder last reported of its sync, shown in the status bar.
    QString syncText;
    // Whether the "Decoded" survey track's collecting station takes the words decoded now.
    bool staticSurveyOpen = false;
    QLabel* portLabel = nullptr;
    QLabel* pumpsLabel = nullptr;
    QLabel* syncLabel = nullptr;
    QLabel* witsLabel = nullptr;
    QToolBar* terminalBar = nullptr;
    QTranslator* qtTranslator = nullptr;
    TextTranslator* appTranslator = nullptr;
    QString appTranslationFolder = QStringLiteral(":/i18n/");
    QActionGroup* genericVariablesGroup = nullptr;
    QStringList recentFiles;

    bool lastPumpsOn = false;
    bool quittingWithoutQuestion = false;
    // The program ends: its project has closed for good.
    bool quitting = false;
    // Changes that windows closed without asking dropped, told when the project closes.
    int droppedByWindows = 0;
    // The changes the last leaving question named as lost (0 for none named).
    int agreedToLose = 0;
    int exitStatusCode = EXIT_SUCCESS;
    SaveFailureDigest saveFailures;
    bool retryingUnsaved = false; // a retry of refused changes is under way
    SoundPlayer soundPlayer;
};
