// The window's project document: open, save, the save prompt, and the
// projects written so that nothing copied is lost unasked.
#include "memutil/MainWindow.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/MyRecentFileList.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindowForm.h"
#include "memutil/ProjectFiles.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

namespace memutil {

// Loads the project into the shared memory model. On success the path becomes the current project,
// is added to the recent list, and the serial field shows the loaded tool's serial. On failure the
// path is removed from the recent list and an error is shown, with the loader's reason on its own
// line when it gave one.
void MainWindow::openProject(const QString& path)
{
    QString unreadable;
    if (memoryModel->loadFile(path, &unreadable)) {
        recent->add(path);
        projectPath = path;
        ui->eToolSerial->setText(memoryModel->toolInfo().tool_serial);
    } else {
        recent->remove(path);
        const QString failed = tr("Failed to load file:\n'%1'").arg(path);
        // When showCritical returns NoButton the method returns at once, leaving the modified
        // flag, title and actions untouched.
        if (showCritical(this, tr("Open project"), unreadable.isEmpty() ? failed : failed + u'\n' + unreadable)
            == QMessageBox::NoButton)
            return;
    }
    modified = false;
    updateTitle();
    updateActions();
}

// Asks to save first, so cancelling that question leaves the current project alone. The file
// dialog starts at the recent list's current entry, or at the recorded-data folder when there is
// none.
void MainWindow::onOpenProject()
{
    if (!maybeSave())
        return;
    QString start = recent->current();
    if (start.isEmpty())
        start = recordedDataFolder(true);
    const QString path = askOpenFileName(this, tr("Open project"), start, tr(projectFileFilter));
    if (!path.isEmpty())
        openProject(path);
}

void MainWindow::saveProject()
{
    // An unsaved project is offered a name built from the data folder, the tool serial and today's
    // date on the window's clock; a saved one is offered its own path again.
    const QString proposed = projectPath.isEmpty()
        ? proposedProjectPath(recordedDataFolder(true), memoryModel->toolInfo().tool_serial, clock->now().date())
        : projectPath;
    const QString path = askSaveFileName(this, tr("Save project"), proposed, tr(projectFileFilter));
    if (path.isEmpty())
        return;
    // Only a successful save clears modified and adopts the path. After a failed save the document
    // stays modified, so maybeSave still reports it as not saved.
    if (memoryModel->saveFile(path)) {
        modified = false;
        projectPath = path;
        recent->add(path);
    } else if (showCritical(this, tr("Save project"), tr("Failed to save file:\n'%1'").arg(path))
               == QMessageBox::NoButton) {
        return;
    }
    updateTitle();
}

// Returns true at once when nothing changed. Otherwise Save counts only if the save really cleared
// modified, Discard drops the changes, and Cancel or any other answer keeps the project.
bool MainWindow::maybeSave()
{
    if (!modified)
        return true;
    const auto answer = showWarning(this, tr("Close project"),
                                    tr("The current document has been modified.\nDo you want to save your changes?"),
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) {
        // Its file question may wait while the window goes.
        const QPointer<MainWindow> alive(this);
        saveProject();
        // The QPointer becomes null if the window was deleted during saveProject, so it is tested
        // before modified is read.
        return alive && !modified;
    }
    return answer == QMessageBox::Discard;
}

// Uses the same proposed name as a first save. Failure is reported on the status bar, in the log
// and in *error, and an empty string is returned; on success the path is added to the recent list.
QString MainWindow::writeRecoveryProject(QString* error)
{
    const QString path =
        proposedProjectPath(recordedDataFolder(true), memoryModel->toolInfo().tool_serial, clock->now().date());
    // Preset because when the file exists saveFile is never called, and this text is then the
    // reason given; otherwise saveFile may replace it with its own.
    QString reason = tr("A file of that name exists");
    if (QFileInfo::exists(path) || !memoryModel->saveFile(path, &reason)) {
        statusBar()->showMessage(tr("Could not keep the project in '%1'").arg(path));
        qWarning("tamrisk: could not write the project to '%s': %s", qPrintable(path), qPrintable(reason));
        if (error)
            *error = tr("Could not keep the project in '%1': %2").arg(path, reason);
        return {};
    }
    recent->add(path);
    statusBar()->showMessage(tr("Project kept in '%1'").arg(path));
    return path;
}

// Another tool's files must not be saved over this tool's project: what is
// not in a file yet goes to one of its own, and a new document begins. When
// it cannot be written, nothing is dropped: the copy stays and the operator
// is told why (after the reply in hand, so that no question waits inside it).
QString MainWindow::keepForAnotherTool()
{
    // A recovery file is written only when the model holds blocks that are unsaved or in no
    // project at all. An empty model, or a saved and unmodified one, goes straight to a new
    // document.
    if (memoryModel->holdsBlocks() && (modified || projectPath.isEmpty())) {
        QString notKept;
        if (writeRecoveryProject(&notKept).isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [this, notKept] {
                    showCritical(this, tr("Another tool"),
                                 tr("Another tool answered, but the data copied so far could not be kept:\n%1\n\n"
                                    "Nothing was cleared and the other tool's files were not read. Save the "
                                    "project where there is room, then acquire again.")
                                     .arg(notKept));
                },
                Qt::QueuedConnection);
            // A non-empty result is the reason for the failure. projectPath and modified are left
            // as they were, so the copied data still counts as unsaved.
            return notKept;
        }
    }
    // With projectPath cleared, the next save proposes a fresh name instead of writing over this
    // tool's project.
    projectPath.clear();
    modified = false;
    updateTitle();
    return {};
}

QStringList MainWindow::namesNotKept(const std::vector<std::string>& names) const
{
    QStringList notKept;
    for (const std::string& name : names) {
        const DownholeMemory::Item* item = memoryModel->findItem(name);
        if (!item)
            continue;
        // A file counts as kept when it has no blocks, or when the project is saved, unmodified
        // and the file fully copied. For example, a file at copiedFraction 0.5 is listed, and so
        // is any file with blocks while modified is true. Names not in the model are skipped.
        const bool kept = item->blockCount == 0 || (!modified && !projectPath.isEmpty() && item->copiedFraction() >= 1.0);
        if (!kept)
            notKept << QString::fromLatin1(name);
    }
    return notKept;
}

// Returns an empty string when every file is kept, so callers can append the result
// unconditionally. Otherwise the result begins with a line break in the box's format.
QString MainWindow::notKeptLine(const std::vector<std::string>& names, bool richText) const
{
    QStringList notKept = namesNotKept(names);
    if (notKept.isEmpty())
        return {};
    if (richText) {
        // Each name is escaped so that characters such as < in a file name cannot break the box's
        // HTML.
        for (QString& name : notKept)
            name = name.toHtmlEscaped();
        return QStringLiteral("<br>") + tr("Not fully copied and saved: %1").arg(notKept.join(u','));
    }
    return u'\n' + tr("Not fully copied and saved: %1").arg(notKept.join(u','));
}

} // namespace memutil
