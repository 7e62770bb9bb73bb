/*
 * Entry points of the report writer. createReport writes to a given path, while exportReport first
 * asks the operator for a file in the exchange folder, writes the workbook and warns with the
 * reason when that fails. Both leave the workbook itself to tabulix::writeWorkbook.
 */
#include "platform/tabulix/Tabulix.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/SafeFileName.h"
#include "base/Settings.h"
#include "platform/tabulix/TabulixWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The operator's choice of a file for the report; empty on Cancel.
QString askFileName(const Tabulix::Table& table, QWidget* parent)
{
    // Named after the whole title, which a sheet's name may only hold cut short.
    const QString name = table.title.trimmed().isEmpty() ? tabulix::sheetName(table.title) : table.title;
    // The suggestion is the title turned into a file name, with ".xlsx", in the exchange folder.
    const QString suggested = exchangeDirFilePath(suggestedFileName(name) + QStringLiteral(".xlsx"));
    QString fileName = askSaveFileName(parent, Tabulix::tr("Save File"), suggested,
                                       Tabulix::tr("Excel Files (*.xlsx);;All Files (*)"));
    if (fileName.isEmpty())
        return {};
    // A name typed without a suffix gets ".xlsx"; a name with any other suffix keeps it.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xlsx");
    // The folder is remembered only once a name was chosen; Cancel leaves it as it was.
    rememberExchangeDir(fileName);
    return fileName;
}

} // namespace

bool Tabulix::createReport(const Table& table, const QString& fileName, QString* error)
{
    // Without a model this is false and error is left untouched.
    return table.model && tabulix::writeWorkbook(table, fileName, error);
}

bool Tabulix::exportReport(const Table& table, QWidget* parent)
{
    if (!table.model)
        return false;
    const QString chosen = askFileName(table, parent);
    if (chosen.isEmpty())
        return false;
    QString reason;
    if (tabulix::writeWorkbook(table, chosen, &reason))
        return true;
    // The reason shown is the one writeWorkbook gave, next to the path in the system's separators.
    showWarning(parent, tr("Export"), tr("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(chosen), reason));
    return false;
}

QString Tabulix::defDateTimeFormat()
{
    return QStringLiteral("yyyy-mm-dd hh:mm:ss");
}
