/*
 * Builds the remote display dialog from a brightness group, an encoder group, and a row of display
 * flags with a menu of further commands. Each button or menu action sends one command at once:
 * text commands go through sendText and the others through connection methods. Any send that is
 * not made ends in tellIfNotSent's warning. The two check boxes send nothing; they only write the
 * remote display flags.
 */
#include "comm/ToolRdpConfigDlg.h"

#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "comm/Biu03Connection.h"
#include "comm/RemoteDisplayFlags.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace {

constexpr int kToolfaceParameter = 7;

// The box starts from flag and writes each toggle back into it by reference, so flag must outlive
// parent, whose destruction ends the connection.
QCheckBox* flagBox(const QString& text, bool& flag, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(flag);
    QObject::connect(box, &QCheckBox::toggled, parent, [&flag](bool on) { flag = on; });
    return box;
}

} // namespace

ToolRdpConfigDlg::ToolRdpConfigDlg(QWidget* parent, Biu03Connection* link)
    : QDialog(parent)
    , BiuConnectable(link)
    , brightness(new QSlider(Qt::Horizontal, this))
{
    setWindowTitle(tr("Remote display config"));
    holdLeastWidth(this, 340);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createBrightnessGroup());
    layout->addWidget(createEncoderGroup());
    layout->addLayout(createOptionsRow());
    layout->addStretch();
    layout->addWidget(buttons);
    adjustSize();
}

QWidget* ToolRdpConfigDlg::createBrightnessGroup()
{
    auto* group = new QGroupBox(tr("Brightness"), this);
    // Levels run from 1 to 8, starting at 4; Set sends the level after "~B", e.g. "~B4".
    brightness->setRange(1, 8);
    brightness->setValue(4);
    brightness->setTickInterval(1);
    brightness->setTickPosition(QSlider::TicksBothSides);
    auto* set = new QPushButton(tr("&Set"), group);
    // Moving the slider sends nothing; only Set does.
    connect(set, &QPushButton::clicked, this, [this] { sendText(fmt::format("~B{}", brightness->value())); });
    auto* row = new QHBoxLayout(group);
    row->addWidget(brightness, 1);
    row->addWidget(set);
    return group;
}

QWidget* ToolRdpConfigDlg::createEncoderGroup()
{
    auto* group = new QGroupBox(tr("Internal Depth Encoder"), this);
    auto* enable = new QPushButton(tr("&Enable"), group);
    auto* disable = new QPushButton(tr("&Disable"), group);
    connect(enable, &QPushButton::clicked, this, [this] { sendText("~D1"); });
    connect(disable, &QPushButton::clicked, this, [this] { sendText("~D0"); });
    auto* row = new QHBoxLayout(group);
    row->addWidget(enable);
    row->addWidget(disable);
    row->addStretch();
    return group;
}

QLayout* ToolRdpConfigDlg::createOptionsRow()
{
    auto* flags = new QVBoxLayout;
    flags->addWidget(flagBox(tr("Show &Azimuth"), remoteDisplayShowAzimuth, this));
    flags->addWidget(flagBox(tr("Show &Inclination"), remoteDisplayShowInclination, this));

    auto* menu = new QMenu(this);
    // The && keeps a missing connection from being called and turns that case into the warning.
    menu->addAction(tr("&ICC inverse ON"), this, [this] { tellIfNotSent(connection && connection->setIccInverse(true)); });
    menu->addAction(tr("&ICC inverse OFF"), this, [this] { tellIfNotSent(connection && connection->setIccInverse(false)); });
    menu->addAction(tr("&Set device clock"), this, &ToolRdpConfigDlg::setDeviceClock);
    menu->addAction(tr("&Set toolface..."), this, &ToolRdpConfigDlg::askToolface);
    menu->addAction(tr("&Reset device"), this, [this] { sendText("~RST"); });

    auto* more = new QToolButton(this);
    more->setText(QStringLiteral("..."));
    more->setToolTip(tr("Additional functions"));
    more->setIcon(QIcon(QStringLiteral(":/icons/link-setup.png")));
    more->setArrowType(Qt::NoArrow);
    // A click opens the menu at once, as the button has no action of its own.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setMenu(menu);

    auto* row = new QHBoxLayout;
    row->addLayout(flags, 1);
    row->addWidget(more, 0, Qt::AlignRight | Qt::AlignBottom);
    return row;
}

void ToolRdpConfigDlg::sendText(const std::string& text)
{
    tellIfNotSent(connection && connection->sendDisplayText(text));
}

// Without an open line the link drops a command: the operator is told.
void ToolRdpConfigDlg::tellIfNotSent(bool sent)
{
    if (!sent)
        showWarning(this, windowTitle(), tr("Not sent: the receiver box is not connected."));
}

void ToolRdpConfigDlg::setDeviceClock()
{
    // The time comes through the clock function, so setClock can fix it; 9:05:07 is sent as
    // "~T090507".
    const QTime now = clock();
    sendText(fmt::format("~T{:02d}{:02d}{:02d}", now.hour(), now.minute(), now.second()));
}

void ToolRdpConfigDlg::askToolface()
{
    bool ok = false;
    const int toolface = askInt(this, tr("Set toolface"), tr("TF"), 0, 0, 360, &ok);
    // Sent only when askInt reports ok, as a double under the toolface parameter number.
    if (ok)
        tellIfNotSent(connection && connection->sendDisplayValue(kToolfaceParameter, double(toolface)));
}
