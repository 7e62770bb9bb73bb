// The window's document files: new, open, recent, save, presets, and the
// test script's properties.
#include "testutil/MainWindow.h"

#include "base/FileDialogs.h"
#include "base/ModalWaits.h"
#include "base/MyRecentFileList.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolDataModel.h"
#include "testutil/ToolSettingsDlg.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace testutil {

namespace {

// Paths under this Qt resource prefix are built into the program. Presets are listed from here,
// and isResource marks them by their leading ':'.
constexpr auto presetFolder = ":/config/";

// Qt resource files are read-only, so saveFile and saveFileAs use this to send a preset to a new
// file instead of writing back to it.
bool isResource(const QString& path)
{
    return path.startsWith(u':');
}

} // namespace

// Unchecking is enough to stop polling. The next pollTool stops its timer and returns, and
// onMessageReceived drops replies from then on.
void MainWindow::stopPolling()
{
    actionStart->setChecked(false);
}

// Polling stops before the clear, so no reply lands in the emptied document. The properties dialog
// then opens for the new script.
void MainWindow::newFile()
{
    stopPolling();
    document->clear();
    editProperties();
}

// The dialog's edits reach the document only through settingsChanged, which calls setConfig. If it
// is closed without that signal, the document keeps its config.
void MainWindow::editProperties()
{
    auto* dialog = new ToolSettingsDlg(document->config(), this);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/icons/file-setup.png")));
    dialog->setWindowTitle(tr("Properties - '%1'").arg(document->fileName()));
    connect(dialog, &ToolSettingsDlg::settingsChanged, document, &ToolDataModel::setConfig);
    modalRun(dialog);
}

void MainWindow::openFileDialog()
{
    const QString path = askOpenFileName(this, tr("Open"), document->fileName(),
                                         tr(testScriptFilter));
    if (!path.isEmpty())
        openFile(path);
}

// The file enters the recent list only when it loads. On failure its entry is removed, so a moved
// or broken file stops being offered, and the loader's error text is shown.
void MainWindow::openFile(const QString& path)
{
    stopPolling();
    QString error;
    if (document->load(path, &error)) {
        recentFiles->add(path);
        return;
    }
    recentFiles->remove(path);
    warn(tr("Open"), tr("Cannot open '%1': %2").arg(path, error));
}

void MainWindow::saveFile()
{
    // A preset is a resource of the program: it is saved under a new name.
    if (document->fileName().isEmpty() || isResource(document->fileName()))
        saveFileAs();
    else
        saveTo(document->fileName());
}

// For a preset such as ":/config/x.qbs", the dialog starts at "x.qbs" rather than the resource
// path. The recent list changes only after saveTo succeeds.
void MainWindow::saveFileAs()
{
    const QString current = document->fileName();
    const QString start = isResource(current) ? QFileInfo(current).fileName() : current;
    const QString path = askSaveFileName(this, tr("Save"), start, tr(testScriptFilter));
    if (!path.isEmpty() && saveTo(path))
        recentFiles->add(path);
}

// The warning is shown here, so callers only branch on the result.
bool MainWindow::saveTo(const QString& path)
{
    QString error;
    if (document->save(path, &error))
        return true;
    warn(tr("Save"), tr("Cannot save '%1': %2").arg(path, error));
    return false;
}

// Unlike openFile, a preset is never added to the recent files.
void MainWindow::loadPreset(const QString& resourcePath)
{
    stopPolling();
    QString error;
    if (!document->load(resourcePath, &error))
        warn(tr("Presets"), tr("Cannot open '%1': %2").arg(resourcePath, error));
}

// Lists files only, sorted by name with case ignored, so "A.qbs" comes before "b.qbs". Each action
// stores its full resource path and loads it when triggered. An empty folder adds no actions.
void MainWindow::buildPresetsMenu()
{
    const QStringList names = QDir(QString::fromLatin1(presetFolder))
                                  .entryList({QStringLiteral("*.qbs")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = QString::fromLatin1(presetFolder) + name;
        QAction* action = presetsMenu->addAction(name);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { loadPreset(path); });
    }
}

} // namespace testutil
