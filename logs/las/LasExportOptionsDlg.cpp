/*
 * Shows the LAS writer's three options as check boxes in a modal dialog, starting from the stored
 * setting, and stores them again only when the operator accepts. The options are read when the
 * dialog opens, changed only on OK, and written back as a whole.
 */
#include "logs/las/LasExportOptionsDlg.h"

#include "base/ModalWaits.h"
#include "logs/las/LasExportOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace las {

void editExportOptions(QWidget* parent)
{
    // Read anew each time, so the boxes start from whatever the last OK stored.
    LasExportOptions options = LasExportOptions::fromSetting();
    ModalDialog dialog(new QDialog(parent));
    dialog->setWindowTitle(QCoreApplication::translate("las::LasExportOptions", "Export options"));
    auto* comments =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Output comments lines"), dialog.get());
    auto* lfEof =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Ensure newline at EOF"), dialog.get());
    auto* invertTvdss =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Inverted TVDSS"), dialog.get());
    comments->setChecked(options.comments);
    lfEof->setChecked(options.lf_eof);
    invertTvdss->setChecked(options.invert_tvdss);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog.get());
    // The casts give the initializer list one element type; the boxes appear in the order
    // comments, newline at end, inverted TVDSS.
    for (QWidget* widget : {static_cast<QWidget*>(comments), static_cast<QWidget*>(lfEof),
                            static_cast<QWidget*>(invertTvdss)})
        layout->addWidget(widget);
    layout->addStretch();
    layout->addWidget(buttons);
    dialog->adjustSize();
    // On Cancel or close the function returns before anything is stored, so the setting stays as
    // it was.
    if (!dialog.accepted())
        return;
    options.comments = comments->isChecked();
    options.lf_eof = lfEof->isChecked();
    options.invert_tvdss = invertTvdss->isChecked();
    // The LAS writer reads this setting again on every write, so the next export uses these
    // choices.
    options.toSetting();
}

} // namespace las
