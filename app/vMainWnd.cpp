#include "app/vMainWnd.h"
#include "base/MessageBoxes.h"
#include "base/TextTranslator.h"

#include "app/Logger.h"
#include "app/WindowBindings.h"
#include "base/LanguageLocale.h"
#include "base/LeavingWindows.h"
#include "base/PostedEvents.h"
#include "base/Settings.h"
#include "base/Sound.h"
#include "base/Theme.h"
#include "base/WindowGeometry.h"
#include "base/WindowOpening.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "comm/RemoteDisplayFlags.h"
#include "decoder/gui/DigitizeToolBar.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureSettings.h"
#include "downhole/well/ToolSetup.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTables.h"
#include "project/MwdWellConfig.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "session/CompassView.h"
#include "session/DepthController.h"
#include "session/PressureView.h"
#include "session/SessionClock.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "session/WaveformView.h"
#include "session/WitsConnection.h"
#include "session/WitsDevice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <utility>

// The icons live in this library's resources; a static library needs them named.
static void initIconResources()
{
    Q_INIT_RESOURCE(velmora_icons);
}

namespace {

constexpr int kMaxRecentFiles = 10;

void useFallbackIconThemeWhenNeeded()
{
    if (QIcon::hasThemeIcon(QStringLiteral("edit-copy")))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral(":/icons")))
        paths << QStringLiteral(":/icons");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("fallbackStd"));
}

// What a stored list may hold after another program or a damaged store wrote it.
QStringList usableRecentFiles(const QVariant& stored)
{
    QStringList files;
    for (const QString& file : stored.toStringList()) {
        if (!file.isEmpty() && !files.contains(file))
            files << file;
        if (files.size() == kMaxRecentFiles)
            break;
    }
    return files;
}

bool answeredYes(QWidget* parent, const QString& title, const QString& question)
{
    return askQuestion(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// The compiler gives the date in English, its day padded with a space ("Dec  4 2026");
// the About box names the month in the language in use.
QString buildDate()
{
    const QDate built = QLocale::c().toDate(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return languageLocale().toString(built, vMainWnd::tr("MMM d yyyy", "format of the build date"));
}

} // namespace

vMainWnd::vMainWnd(QWidget* parent, std::shared_ptr<const SessionClock> clock)
    : QMainWindow(parent)
    , ui(new vMainWndClass)
    , logger(std::make_shared<Logger>(this))
    , sessionClock(std::move(clock))
    , soundPlayer(playSoundFile)
{
    initIconResources();
    useFallbackIconThemeWhenNeeded();
    ui->setupUi(this);
    QGuiApplication::setWindowIcon(windowIcon());
    createStatusLabels();
    appTranslator = new TextTranslator(this);
    QCoreApplication::installTranslator(appTranslator);
    qtTranslator = new QTranslator(this);
    buildLanguageMenu();
    buildStyleMenu();
    // The tools read the DAO of whatever project is open from now on.
    setUpDownholeTools();
    gvModeKey = settingValue("decoder/gv_mode_45").toString().toStdString();
    fillGenericVariablesMenu();
    connect(MwdDatabase::instance(), &MwdDatabase::currentWellChanged, this, &vMainWnd::onCurrentWellChanged);
    connectProjectReports();
    restoreSettings();
    SessionManager* session = SessionManager::instance();
    connect(session->witsConnection(), &WitsConnection::stateChanged, this, &vMainWnd::updateWitsStatus);
    updateWitsStatus();
    addDigitizeToolBar(session);
    addTerminalToolBar();
    connectLiveDisplays(session);
    updateConnectionStatus();
    logger->info(tr("Start"));
    if (PressureDecoder* decoder = session->pressureDecoder(); decoder && !decoder->isRunning())
        decoder->start(QThread::InheritPriority);
    if (Biu03Connection* biu = session->biuConnection()) {
        connect(biu, &Biu03Connection::stateChanged, this, &vMainWnd::onLinkStateChanged);
        // A lost line is told while the link thread still runs: show it stopped once it has.
        connect(biu, &QThread::finished, this, &vMainWnd::updateConnectionStatus);
    }
    connectActions();
    // Made now, so that it exists before the first decoded batch.
    depth::DepthController* depthController = session->depthController();
    connect(depthController, &depth::DepthController::depthChanged, this, &vMainWnd::showCompassDepth);
    connect(depthController, &depth::DepthController::ropChanged, session, &SessionManager::appendRopRecord);
    setSyncState({}, false);
    hideAdminActions();
}

vMainWnd::~vMainWnd()
{
    delete ui;
    QCoreApplication::removeTranslator(appTranslator);
    QCoreApplication::removeTranslator(qtTranslator);
    delete appTranslator;
    delete qtTranslator;
    SessionManager::destroy();
}

SessionView* vMainWnd::sessionView() const
{
    return ui->sessionView;
}

// The displays read the session's decoder and clock.
void vMainWnd::connectLiveDisplays(SessionManager* session)
{
    PressureDecoder* decoder = session->pressureDecoder();
    ui->waveformView->setClock(session->clock());
    ui->waveformView->setDecoder(decoder);
    ui->pressureView->setPressureSettings(decoder->settings()->pumps());
    ui->compassView->setClock(session->clock());
}

void vMainWnd::showCompassDepth()
{
    const depth::DepthController* depth = SessionManager::instance()->depthController();
    ui->compassView->setDepth(depth->bitDepth(), depth->slipsIn());
}

void vMainWnd::createStatusLabels()
{
    const auto label = [this](const char* name) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(l, 0);
        return l;
    };
    witsLabel = label("witsLabel");
    syncLabel = label("syncLabel");
    pumpsLabel = label("pumpsLabel");
    portLabel = label("portLabel");
}

void vMainWnd::updateWitsStatus()
{
    const WitsConnection* wits = SessionManager::instance()->witsConnection();
    const WitsDevice* device = wits->device();
    const QString text = QStringLiteral("WITS");
    if (wits->state() == 0)
        witsLabel->setText(coloredText(isDarkTheme(), text));
    else if (device->dropping()) // amber, which reads on dark and light themes
        witsLabel->setText(QStringLiteral("<font color=\"#ff8f00\">%1</font>").arg(text));
    else
        witsLabel->setText(text);
    // The count stays on the label whatever the WITS log has trimmed since.
    const qint64 dropped = device->droppedPackets();
    witsLabel->setToolTip(dropped == 0 ? QString()
                          : device->dropping()
                              ? tr("WITS packets are being dropped: the receiver does not take them.\n"
                                   "Packets not sent so far: %1")
                                    .arg(dropped)
                              : tr("WITS packets not sent so far: %1").arg(dropped));
}

// Hidden until the operator shows it from the Utilities menu.
void vMainWnd::addDigitizeToolBar(SessionManager* session)
{
    auto* bar = new DigitizeToolBar(session->digitizeLinks(), this);
    addToolBar(bar);
    ui->menuTest->addAction(bar->toggleViewAction());
    bar->hide();
}

void vMainWnd::addTerminalToolBar()
{
    terminalBar = new QToolBar(tr("Terminal"), this);
    terminalBar->setObjectName(QStringLiteral("tbTerm"));
    auto* spacer = new QWidget(terminalBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    terminalBar->addWidget(spacer);
    terminalBar->addAction(ui->actionQBusTerminal);
    addToolBar(terminalBar);
}

void vMainWnd::connectActions()
{
    QSet<QAction*> handled;
    for (const WindowBinding& binding : windowBindings()) {
        auto* action = findChild<QAction*>(QLatin1String(binding.action));
        if (!action)
            continue;
        if (binding.window)
            bindActionToWindow(action, binding.window);
        else if (binding.open)
            connect(action, &QAction::triggered, this, [this, open = binding.open](bool checked) { open(*this, checked); });
        handled.insert(action);
    }
    const std::pair<QAction*, void (vMainWnd::*)()> own[] = {
        {ui->actionSerialConfig, &vMainWnd::serialSettings},
        {ui->actionSerialToggle, &vMainWnd::toggleConnection},
        {ui->actionFileExit, &vMainWnd::exitApplication},
        {ui->actionFileNew, &vMainWnd::newDatabase},
        {ui->actionFileOpen, &vMainWnd::openDatabaseFile},
        {ui->actionMakeBackup, &vMainWnd::makeBackup},
        {ui->actionPsbSample, &vMainWnd::toggleSampling},
        {ui->actionPsbTest, &vMainWnd::togglePulseTest},
        {ui->actionAbout, &vMainWnd::about},
    };
    for (const auto& [action, slot] : own) {
        connect(action, &QAction::triggered, this, slot);
        handled.insert(action);
    }
    // Whatever nothing opens yet waits, disabled, for its window.
    for (QAction* action : ui->actions()) {
        if (!handled.contains(action))
            action->setEnabled(false);
    }
}

void vMainWnd::hideAdminActions()
{
    if (settingValue("admin", 0).toInt() > 0)
        return;
    ui->actionDecoderLog->setVisible(false);
    ui->menuAdvanced->menuAction()->setVisible(false);
}

// Stored states that do not fit (damaged, or from another version) are ignored.
void vMainWnd::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("gui/MainWindow"));
    // Without a stored geometry the window opens at the form's size.
    restoreWithinScreen(this, settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("Layout")).toByteArray(), 0);
    ui->horSplitter->restoreState(settings.value(QStringLiteral("HS")).toByteArray());
    ui->verSplitter->restoreState(settings.value(QStringLiteral("VS")).toByteArray());
    settings.endGroup();
    settings.beginGroup(QStringLiteral("remote_display"));
    remoteDisplayShowAzimuth = settings.value(QStringLiteral("show_azimuth"), true).toBool();
    remoteDisplayShowInclination = settings.value(QStringLiteral("show_inclination"), true).toBool();
    settings.endGroup();
    recentFiles = usableRecentFiles(settings.value(QStringLiteral("database/recent")));
    openDatabase(recentFiles.value(0), false);
    remoteDisplaySentAt = SessionManager::instance()->clock()->monotonicNanoseconds();
}

void vMainWnd::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("database/recent"), recentFiles);
    settings.beginGroup(QStringLiteral("gui/MainWindow"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("Layout"), saveState(0));
    settings.setValue(QStringLiteral("HS"), ui->horSplitter->saveState());
    settings.setValue(QStringLiteral("VS"), ui->verSplitter->saveState());
    settings.endGroup();
    settings.beginGroup(QStringLiteral("remote_display"));
    settings.setValue(QStringLiteral("show_azimuth"), remoteDisplayShowAzimuth);
    settings.setValue(QStringLiteral("show_inclination"), remoteDisplayShowInclination);
    settings.endGroup();
}

void vMainWnd::connectProjectReports()
{
    connect(MwdDatabase::instance(), &MwdDatabase::aboutToClose, this, &vMainWnd::countChangesLost);
    connect(MwdDatabase::instance(), &MwdDatabase::saveFailed, this, [this](const QString& reason) {
        const auto later = MwdDatabase::instance()->takesNoSavesWhileOpen() ? SaveFailureDigest::Later::KeptUntilClosed
                                                                            : SaveFailureDigest::Later::SavedAgain;
        for (const QString& line : saveFailures.failed(reason, later))
            sessionView()->addError(line);
    });
    connect(MwdTables::instance(), &MwdTables::tableRefused, this,
            [this](const QString& reason) { sessionView()->addError(reason); });
    connect(MwdDatabase::instance(), &MwdDatabase::damageFound, this,
            [this](const QString& reason) { sessionView()->addError(reason); });
    // The first save that goes through after failures takes every refused change along;
    // saving is said to work again only once the file holds them all.
    connect(MwdDatabase::instance(), &MwdDatabase::rowsSaved, this, [this] {
        if (retryingUnsaved || (!saveFailures.failing() && MwdWellConfig::instance()->pendingCount() == 0))
            return;
        retryingUnsaved = true;
        QTimer::singleShot(0, this, [this] { // not inside the save that reports
            const int left = retryUnsavedRows();
            retryingUnsaved = false;
            if (left == 0)
                tellSavingWorks();
        });
    });
}

void vMainWnd::tellSavingWorks()
{
    QStringList lines = saveFailures.saved();
    if (lines.isEmpty())
        return;
    // The last line says that saving works again: good news, not an error.
    const QString recovered = lines.takeLast();
    for (const QString& line : std::as_const(lines))
        sessionView()->addError(line);
    sessionView()->addInfo(recovered);
}

bool vMainWnd::mayLeaveProject(const QString& title, const QString& goOn, const QString& question)
{
    const int unsaved = retryUnsavedRows();
    const bool agreed = unsaved > 0 ? confirmLosingUnsavedRows(this, title, unsaved, goOn)
                                    : question.isEmpty() || answeredYes(this, title, question);
    if (!agreed)
        return false;
    agreedToLose = unsaved;
    // The other windows go once the step is agreed to. One may keep open, as its own
    // question lets the operator choose; what the file refuses of an answer given there
    // (kept for a later save, or kept open by the window) is asked about once more.
    const int agreedTo = unsavedChangeCount();
    if (!closeAllApplets() && !appletsOpenOnlyForRefusedSaves())
        return false;
    const int kept = changesHeldByApplets();
    const int left = retryUnsavedRows() + kept;
    if (left > agreedTo || kept > 0) {
        if (!confirmLosingUnsavedRows(this, title, left, goOn))
            return false;
        agreedToLose = left;
    }
    if (kept > 0) {
        const WithoutQuestions dropping;
        droppedByWindows += kept;
        closeAllApplets();
    }
    if (left == 0)
        tellSavingWorks();
    return true;
}

void vMainWnd::countChangesLost()
{
    tellChangesLost(retryUnsavedRows() + std::exchange(droppedByWindows, 0));
    // What the file refused is told of per project.
    saveFailures = SaveFailureDigest();
}

void vMainWnd::tellChangesLost(int count)
{
    if (count == 0)
        return;
    logger->error(tr("Changes that could not be saved to the project file are lost: %1").arg(count));
    // Nobody was asked, or the program ends having lost more than its question said (rows
    // came while it waited, the disk stayed full): the session log closes with the window,
    // so the loss is said where a terminal or a service manager's journal keeps it.
    if (!quittingWithoutQuestion && !(quitting && count > agreedToLose))
        return;
    const QString reason = MwdDatabase::instance()->lastError();
    qCritical("%d changes could not be saved to the project file and are lost%s", count,
              qUtf8Printable(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    exitStatusCode = EXIT_FAILURE;
}

void vMainWnd::closeProject()
{
    quitting = true;
    MwdDatabase::instance()->close();
    // Without a project open, what windows dropped is told all the same.
    tellChangesLost(std::exchange(droppedByWindows, 0));
}

void vMainWnd::takeInWhatWasDecoded()
{
    if (SessionManager* session = SessionManager::instance())
        session->stopSources();
    QCoreApplication::sendPostedEvents(this, 0);
}

void vMainWnd::reportValuesDecodedWithoutProject()
{
    const int values = SessionManager::instance()->valuesWithoutProject();
    if (values == 0)
        return;
    qCritical("%d decoded values could not be stored and are lost: no project file was open", values);
    exitStatusCode = EXIT_FAILURE;
}

void vMainWnd::closeEvent(QCloseEvent* event)
{
    if (!quittingWithoutQuestion) {
        // Rows the file refused are lost with the program: that is the question then.
        if (!mayLeaveProject(tr("Quit"), tr("Quit anyway?"), tr("Are you sure to quit?"))) {
            event->ignore();
            return;
        }
        saveSettings();
        takeInWhatWasDecoded();
        // After the last answer: what the file still refuses is counted as it closes.
        closeProject();
        reportValuesDecodedWithoutProject();
        QTimer::singleShot(10, qApp, &QApplication::closeAllWindows);
    }
    event->accept();
}

void vMainWnd::quitWithoutQuestion()
{
    quittingWithoutQuestion = true;
    endAllWaits();
}

int vMainWnd::runEventLoop()
{
    // Ended already (a signal read as events were processed before the loop): no loop begins.
    const int code = quittingWithoutQuestion ? 0 : QApplication::exec();
    if (quittingWithoutQuestion)
        leaveWithoutQuestion();
    return code != 0 ? code : exitStatusCode;
}

// Every wait has returned, so no window goes from under a dialog of its own.
void vMainWnd::leaveWithoutQuestion()
{
    const WithoutQuestions nobodyAsked;
    takeInWhatWasDecoded();
    // What the windows hold is lost with them: counted as they go, with what the editors
    // the signal answered as Cancel held.
    droppedByWindows += takeChangesDroppedByEndedWaits() + changesHeldByApplets();
    closeAllApplets();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeProject();
    reportValuesDecodedWithoutProject();
    close();
}

// The main window asks first; the other windows close after a Yes.
void vMainWnd::exitApplication()
{
    close();
}

void vMainWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ThemeChange)
        updateDarkTheme(isDarkTheme());
}

void vMainWnd::customEvent(QEvent* event)
{
    acquirePosted(event);
    const QEvent::Type type = event->type();
    if (type == Logger::PumpsEvent::type) {
        const auto* pumps = static_cast<Logger::PumpsEvent*>(event);
        if (pumps->on != lastPumpsOn) {
            lastPumpsOn = pumps->on;
            playSound(pumps->on ? QStringLiteral("pumps_on.wav") : QStringLiteral("pumps_off.wav"));
        }
        updatePumpStatus(pumps->on, pumps->seconds);
    } else if (type == Logger::Message::type) {
        const auto* message = static_cast<Logger::Message*>(event);
        if (message->level == Logger::Message::Info)
            sessionView()->addInfo(message->text);
        else if (message->level == Logger::Message::Error)
            sessionView()->addError(message->text);
    } else if (type == Logger::DecodedEvent::type) {
        onDecodedValue(static_cast<Logger::DecodedEvent*>(event)->value);
    } else if (type == Logger::PressureEvent::type) {
        onPressure(float(static_cast<Logger::PressureEvent*>(event)->level));
    }
    event->accept();
}

void vMainWnd::playSound(const QString& name)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/") + name;
    if (QFile::exists(path))
        soundPlayer(path);
}

void vMainWnd::about()
{
    QMessageBox::about(
        this, tr("About"),
        tr("<h3>%1 %2</h3>Built on %3 at %4"
           "<p>Rig-site surface software for measurement- and logging-while-drilling.</p>"
           "<p>Questions and faults: the Velmora suite's developers, through the issue "
           "tracker of the project this build came from.</p>"
           "<p>This program is provided as is, without warranty of any kind.</p>")
            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(), buildDate(),
                 QStringLiteral(__TIME__)));
}
