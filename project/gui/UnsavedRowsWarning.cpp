#include "project/gui/UnsavedRowsWarning.h"

#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTables.h"

#include <QCoreApplication>
#include <QMessageBox>

void warnIfUnsaved(QWidget* parent, bool saved)
{
    if (saved)
        return;
    QMessageBox::warning(parent, QCoreApplication::translate("UnsavedRowsWarning", "Save"),
                         QCoreApplication::translate("UnsavedRowsWarning",
                                                     "The changes could not be saved to the project file. They are "
                                                     "kept and saved again with the next change.\n%1")
                             .arg(MwdDatabase::instance()->lastError()));
}

int retryUnsavedRows()
{
    MwdTables::instance()->saveUnsaved();
    MwdSurveys::instance()->saveUnsaved();
    return MwdTables::instance()->unsavedRowCount() + MwdSurveys::instance()->unsavedStationCount();
}

bool confirmLosingUnsavedRows(QWidget* parent, const QString& title, int count, const QString& goOn)
{
    const QString question =
        QCoreApplication::translate("UnsavedRowsWarning",
                                    "Rows that could not be saved to the project file: %1.\nThey will be lost. %2")
            .arg(count)
            .arg(goOn);
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
