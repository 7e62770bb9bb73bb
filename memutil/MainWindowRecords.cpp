// The main window's record viewer and text export.
#include "memutil/MainWindow.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindowForm.h"
#include "memutil/MemView.h"
#include "memutil/ProjectFiles.h"
#include "memutil/records/RecordTextExport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableView>
#include <QUrl>

namespace memutil {

// Shows files in one shared viewer. An existing MemView child, found by its object name, is
// reused; otherwise a new one is created on the shared model. It deletes itself on close, so the
// next call builds a fresh one.
void MainWindow::showMemoryView(const QModelIndex& index)
{
    const DownholeMemory::Item* item = memoryModel->itemAt(index);
    // A file with no records has nothing to show, so the call does nothing for it.
    if (!item || item->records == 0)
        return;
    auto* view = findChild<MemView*>(QStringLiteral("MemView"), Qt::FindDirectChildrenOnly);
    if (!view) {
        view = new MemView(memoryModel, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
    }
    view->show();
    view->raise();
    view->activateWindow();
    view->showFile(item->name);
}

void MainWindow::exportFile()
{
    const DownholeMemory::Item* chosen = memoryModel->itemAt(ui->fileListView->currentIndex());
    if (!chosen)
        return;
    // The file is named across the dialog: the tool's answers may change the list meanwhile.
    const std::string name = chosen->name;
    const QString proposed = recordedDataFolder(true) + QDir::separator() + exportFileName(name);
    const QString path =
        askSaveFileName(this, tr("Export file"), proposed, tr("Text Files (*.txt);;All Files (*)"));
    if (path.isEmpty())
        return;
    // The item is found again by name, or reported as gone, instead of using the pointer taken
    // before the dialog.
    const DownholeMemory::Item* item = memoryModel->findItem(name);
    if (!item) {
        showWarning(this, tr("Export file"),
                    tr("%1 is no longer in the list: nothing was written.").arg(QString::fromLatin1(name)));
        return;
    }
    QString error;
    if (!exportRecordsText(*item, path, &error))
        showWarning(this, tr("Export file"), tr("%1 was not written: %2").arg(QDir::toNativeSeparators(path), error));
}

// Starts the folder dialog beside the project file when that file exists on disk. Writes into a
// tool-specific subfolder of the chosen folder, then opens that subfolder in the desktop's file
// manager even if some files failed.
void MainWindow::exportAllFiles()
{
    QString start = recordedDataFolder(true);
    if (!projectPath.isEmpty() && QFileInfo::exists(projectPath))
        start = QFileInfo(projectPath).absolutePath();
    const QString chosen = askExistingDirectory(this, tr("Select directory to dump files"), start);
    if (chosen.isEmpty())
        return;
    const QString folder = proposedExportFolder(chosen, memoryModel->toolInfo().tool_serial);
    QDir().mkpath(folder);
    QStringList notWritten;
    // Walks the rows until itemAt returns null. Files whose status is unknown, or with nothing
    // copied, are skipped.
    for (int row = 0; const DownholeMemory::Item* item = memoryModel->itemAt(row); ++row) {
        if (!item->statusKnown || item->copiedBytes() == 0)
            continue;
        const DecodedRecords decoded = decodeRecords(*item);
        // Types not decoded yet are left out by design, not by a failure.
        if (decoded.outcome == DecodedRecords::Outcome::Unsupported)
            continue;
        QString error;
        // Each failure is collected with its reason and reported in one box at the end, instead of
        // stopping the loop.
        if (!exportRecordsText(decoded, folder + QDir::separator() + exportFileName(item->name), &error))
            notWritten << QStringLiteral("%1: %2").arg(QString::fromUtf8(item->name), error);
    }
    if (!notWritten.isEmpty())
        showWarning(this, tr("Export All Files"),
                    tr("These files were not written:") + u'\n' + notWritten.join(u'\n'));
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace memutil
