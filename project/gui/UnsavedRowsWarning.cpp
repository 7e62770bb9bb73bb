#include "project/gui/UnsavedRowsWarning.h"

#include "project/MwdDatabase.h"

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
