/*
 * A modal choice of one serial port: a form with the port combo box above OK and Cancel, where OK
 * closes the dialog only once a port is chosen, and port() reads the choice back from the combo
 * box.
 */
#include "comm/SerialSettingsDlg.h"

#include "base/WidgetHelpers.h"
#include "comm/SerialComboBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

SerialSettingsDlg::SerialSettingsDlg(QWidget* parent, const QString& port)
    : QDialog(parent)
    , m_picker(new SerialComboBox(this))
{
    setWindowTitle(tr("Serial port settings"));
    setWindowIcon(QIcon(QStringLiteral(":icons/link-setup.png")));
    setMinimumSize(200, 50);
    reserveTitleWidth(this);

    auto* form = new QFormLayout;
    form->addRow(tr("&Serial port:"), m_picker);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SerialSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SerialSettingsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_picker->setCurrentPort(port);
}

QString SerialSettingsDlg::port() const
{
    return m_picker->currentPort();
}

void SerialSettingsDlg::accept()
{
    // port() asks the combo box each time, so with no port listed OK does nothing; Cancel still
    // rejects.
    if (!port().isEmpty())
        QDialog::accept();
}
