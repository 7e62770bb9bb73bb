#include "logs/las/LasExportOptionsDlg.h"

#include "logs/las/LasExportOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace las {

void editExportOptions(QWidget* parent)
{
    LasExportOptions options = LasExportOptions::fromSetting();
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("las::LasExportOptions", "Export options"));
    auto* comments =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Output comments lines"), &dialog);
    auto* lfEof =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Ensure newline at EOF"), &dialog);
    auto* invertTvdss =
        new QCheckBox(QCoreApplication::translate("las::LasExportOptions", "Inverted TVDSS"), &dialog);
    comments->setChecked(options.comments);
    lfEof->setChecked(options.lf_eof);
    invertTvdss->setChecked(options.invert_tvdss);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* widget : {static_cast<QWidget*>(comments), static_cast<QWidget*>(lfEof),
                            static_cast<QWidget*>(invertTvdss)})
        layout->addWidget(widget);
    layout->addStretch();
    layout->addWidget(buttons);
    dialog.adjustSize();
    if (dialog.exec() != QDialog::Accepted)
        return;
    options.comments = comments->isChecked();
    options.lf_eof = lfEof->isChecked();
    options.invert_tvdss = invertTvdss->isChecked();
    options.toSetting();
}

} // namespace las
