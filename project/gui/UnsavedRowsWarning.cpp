#include "project/gui/UnsavedRowsWarning.h"

#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTables.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// The translation context of the warning's texts.
struct UnsavedRowsWarning {
    Q_DECLARE_TR_FUNCTIONS(UnsavedRowsWarning)
};

} // namespace

void warnIfUnsaved(QWidget* parent, bool saved)
{
    if (saved)
        return;
    const QString text = UnsavedRowsWarning::tr("The changes could not be saved to the project file. They are kept "
                                                "and saved again with the next change.\n%1");
    QMessageBox::warning(parent, UnsavedRowsWarning::tr("Save"), text.arg(MwdDatabase::instance()->lastError()));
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
        UnsavedRowsWarning::tr("Rows that could not be saved to the project file: %1.\nThey will be lost. %2")
            .arg(count)
            .arg(goOn);
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
