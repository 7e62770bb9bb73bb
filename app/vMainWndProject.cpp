// The main window's project file actions: open, create, the recent list and backups.
#include "app/vMainWnd.h"

#include "app/Logger.h"
#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/WaitCursor.h"
#include "base/WindowOpening.h"
#include "app/vMainWndClass.h"
#include "project/ColumnTwinNotices.h"
#include "project/MwdDatabase.h"
#include "project/MwdTables.h"
#include "project/gui/ProjectBackup.h"
#include "session/SessionManager.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include <utility>

namespace {

constexpr int kMaxRecentFiles = 10;

QString projectFilter()
{
    return vMainWnd::tr("Velmora Project Files (*.db);;All Files (*)");
}

QString defaultProjectFile()
{
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    documents.mkpath(QStringLiteral("Velmora"));
    return documents.filePath(QStringLiteral("Velmora/default.db"));
}

} // namespace

bool vMainWnd::openDatabase(const QString& fileName, bool create)
{
    // The rows another file refused do not go into this one. What is lost of them is
    // counted as the project closes, once the new file is found to open.
    if (!mayLeaveProject(tr("Open project"), tr("Open another project anyway?"), QString()))
        return false;
    MwdDatabase* database = MwdDatabase::instance();
    const QString previous = database->fileName();
    const QString name = QFileInfo(fileName).fileName();
    bool ok = false;
    {
        // A file written before the row index gets it now: seconds on a big well.
        const WaitCursor wait;
        if (create) {
            logger->info(tr("Creating new database \"%1\"...").arg(name));
            ok = database->create(fileName);
        } else {
            ok = !fileName.isEmpty() && database->open(fileName);
        }
    }
    if (ok) {
        logger->info(tr("Database \"%1\" is opened").arg(name));
        // Said now, not at the first save that finds it.
        const QString readOnly = database->writeRefusal();
        if (!readOnly.isEmpty())
            logger->error(tr("Database \"%1\" is opened read-only, nothing is saved into it: %2").arg(name, readOnly));
        tellColumnTwins();
        const QString held = database->holdOfAnotherProgram();
        if (!held.isEmpty())
            logger->error(held);
    } else if (fileName.isEmpty()) {
        // Nobody named one (a first start): the default file, without a word about another.
        openDefaultDatabase(fileName);
    } else {
        const QString text = tr("Database \"%1\" error: %2 ").arg(name, database->lastError());
        logger->error(text);
        // The project stays, but what windows dropped for the step is gone.
        tellChangesLost(std::exchange(droppedByWindows, 0));
        // A refused file leaves the project that was open as it was, the file itself asked
        // for again included, with what it keeps for a later save; an attempt that got as
        // far as closing it opens it again before the question, which may wait for minutes:
        // what is decoded meanwhile goes into it.
        const bool stillOpen = !previous.isEmpty() && database->fileName() == previous;
        const bool triedPrevious = !previous.isEmpty() && previous != fileName;
        const bool previousOpen = stillOpen || (triedPrevious && database->open(previous));
        if (!previousOpen)
            openDefaultDatabase(triedPrevious ? previous : fileName);
        else if (showCritical(this, tr("Cannot open database"), text) == QMessageBox::NoButton)
            return false; // the window went while the message waited
    }
    updateRecentFiles(fileName, fileName == database->fileName());
    const bool projectChanged = ok || database->fileName() != previous;
    if (!SessionManager::instance())
        SessionManager::create(logger, sessionClock);
    else if (projectChanged)
        SessionManager::instance()->reloadSettings();
    if (database->fileName() != previous)
        clearLiveDisplays();
    setWindowTitle(QStringLiteral("%1 v%2 -[%3]")
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                            database->fileName()));
    return ok;
}

// The default file is made only when it is missing: one that exists but does
// not open (locked, damaged, of another version) is left exactly as it is.
void vMainWnd::openDefaultDatabase(const QString& lastTried)
{
    // The line above it gave the reason; this one tells a missing file from one that is there.
    if (QFileInfo(lastTried).isFile())
        logger->error(tr("Previously used file \"%1\" could not be opened; it stays in the recent files. "
                         "Use default file.")
                          .arg(QDir::toNativeSeparators(lastTried)));
    else if (!lastTried.isEmpty())
        logger->error(tr("Previously used file not found. Use default file."));
    MwdDatabase* database = MwdDatabase::instance();
    const QString path = defaultProjectFile();
    const bool ok = QFileInfo::exists(path) ? database->open(path) : database->create(path);
    if (!ok)
        logger->error(tr("Database \"%1\" error: %2 ").arg(QDir::toNativeSeparators(path), database->lastError()));
    else
        tellColumnTwins();
}

// Said as the file opens: a plot or export of one twin is otherwise no sign that the other exists.
void vMainWnd::tellColumnTwins()
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        for (const QString& notice : columnTwinNotices(header))
            logger->error(notice);
    }
}

void vMainWnd::updateRecentFiles(const QString& fileName, bool opened)
{
    if (opened) {
        recentFiles.removeAll(fileName);
        recentFiles.prepend(fileName);
        while (recentFiles.size() > kMaxRecentFiles)
            recentFiles.removeLast();
    } else if (!QFileInfo(fileName).isFile()) {
        // A file that is there may open another time (unlocked, or copied where it can).
        recentFiles.removeAll(fileName);
    }
    ui->menuRecentFiles->clear();
    for (qsizetype i = 0; i < recentFiles.size(); ++i) {
        QAction* action = ui->menuRecentFiles->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(recentFiles.at(i)));
        action->setData(recentFiles.at(i));
        connect(action, &QAction::triggered, this, &vMainWnd::openRecentFile);
    }
}

void vMainWnd::openRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        openDatabase(action->data().toString(), false);
}

void vMainWnd::newDatabase()
{
    const QString open = MwdDatabase::instance()->fileName();
    QString fileName = askSaveFileName(
        this, tr("Save File"), QFileInfo(open).absoluteDir().filePath(QStringLiteral("default.db")), projectFilter(),
        QStringLiteral("db"),
        [](const QString& path) { return !MwdDatabase::instance()->newFileRefusal(path).isEmpty(); });
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1String(".db");
    // Creating a file empties it: the open project, or a file it keeps beside it, would be
    // wiped. Told before anything is asked or closed.
    if (const QString refusal = MwdDatabase::instance()->newFileRefusal(fileName); !refusal.isEmpty()) {
        showWarning(this, tr("New project"), refusal);
        return;
    }
    openDatabase(fileName, true);
}

void vMainWnd::openDatabaseFile()
{
    const QString fileName =
        askOpenFileName(this, tr("Open File"), MwdDatabase::instance()->fileName(), projectFilter());
    if (!fileName.isEmpty())
        openDatabase(fileName, false);
}

void vMainWnd::makeBackup()
{
    const QFileInfo project(MwdDatabase::instance()->fileName());
    const QString proposal = QDir(project.absolutePath()).canonicalPath() + QDir::separator()
        + project.completeBaseName() + QDateTime::currentDateTime().toString(QStringLiteral("_yyyy-MM-dd-hhmm"))
        + QStringLiteral(".zip");
    const QString fileName = askSaveFileName(this, tr("Save Backup copy"), QDir::toNativeSeparators(proposal),
                                             tr("Zip files (*.zip);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    QString error;
    switch (writeProjectBackup(this, fileName, project.fileName(), &error)) {
    case BackupOutcome::Written:
        logger->info(tr("Backup copy saved to \"%1\"").arg(QDir::toNativeSeparators(fileName)));
        break;
    case BackupOutcome::Failed:
        showCritical(this, tr("Cannot make backup"), error, QMessageBox::Ok);
        break;
    case BackupOutcome::Cancelled:
        break;
    }
}
