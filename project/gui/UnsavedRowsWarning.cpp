/*
 * Warnings and a question for the operator about changes the project file refused. The counts come
 * from the well's tables, survey stations and per-well settings, plus the database change log. The
 * reason shown is whatever MwdDatabase's lastError holds at the moment of the call, so each
 * warning belongs right after the step that failed. retryUnsavedRows saves the parts in a fixed
 * order and then counts again.
 */
#include "project/gui/UnsavedRowsWarning.h"

#include "base/MessageBoxes.h"
#include "project/MwdDatabase.h"
#include "project/MwdWell.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// The translation context of the warning's texts.
struct UnsavedRowsWarning {
    // Gives the struct tr(), so these texts get a translation context of their own, named after
    // it.
    Q_DECLARE_TR_FUNCTIONS(UnsavedRowsWarning)
};

} // namespace

void warnIfUnsaved(QWidget* parent, bool saved)
{
    // A save that went through needs no warning.
    if (saved)
        return;
    // %1 takes the database's last error, the reason the file gave for refusing.
    const QString text = UnsavedRowsWarning::tr("The changes could not be saved to the project file. They are kept "
                                                "and saved again with the next change.\n%1");
    showWarning(parent, UnsavedRowsWarning::tr("Save"), text.arg(MwdDatabase::instance()->lastError()));
}

void warnRefused(QWidget* parent, const QString& title, const QString& what)
{
    showWarning(parent, title, what + QLatin1Char('\n') + MwdDatabase::instance()->lastError());
}

int unsavedChangeCount()
{
    MwdWell* well = MwdWell::instance();
    // The sum of the four parts; zero means nothing is waiting for a save.
    return well->tables().unsavedRowCount() + well->surveys().unsavedStationCount() + well->config().pendingCount()
        + MwdDatabase::instance()->changeLog().pendingCount();
}

int retryUnsavedRows()
{
    MwdWell* well = MwdWell::instance();
    // Stopping at the first refusal, whose reason is then the last error.
    if (well->tables().saveUnsaved() && well->surveys().saveUnsaved() && well->config().savePending())
        MwdDatabase::instance()->changeLog().savePending();
    // Counted afresh after the attempt: whatever the calls above did save drops out, and the parts
    // after a refusal keep their full count.
    return unsavedChangeCount();
}

bool confirmLosingUnsavedRows(QWidget* parent, const QString& title, int count, const QString& goOn)
{
    const QString question =
        UnsavedRowsWarning::tr("Changes that could not be saved to the project file: %1.\nThey will be lost. %2")
            .arg(count)
            .arg(goOn);
    // No is the default, so Enter alone does not discard changes; only an explicit Yes gives true.
    return askQuestion(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
