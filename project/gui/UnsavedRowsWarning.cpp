#include "project/gui/UnsavedRowsWarning.h"

#include "project/MwdDatabase.h"

#include <QCoreApplication>
#include <QMessageBox>

void warnIfUnsaved(QWidget* parent, bool saved)
{
    if (saved)
        return;
    const auto tr = [](const char* text) { return QCoreApplication::translate("UnsavedRowsWarning", text); };
    QMessageBox::warning(parent, tr("Save"),
                         tr("The changes could not be saved to the project file. They are kept and saved again "
                            "with the next change.\n%1")
                             .arg(MwdDatabase::instance()->lastError()));
}
