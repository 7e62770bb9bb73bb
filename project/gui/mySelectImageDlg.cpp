#include "project/gui/mySelectImageDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

mySelectImageDlg::mySelectImageDlg(QWidget* parent, const QPixmap& picture) : QDialog(parent), m_picture(picture)
{
    setWindowTitle(tr("Service Company Logo"));
    m_view = new QLabel(this);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumHeight(100);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    QPushButton* browseButton = buttons->addButton(tr("&Browse..."), QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this, [this] {
        m_picture = QPixmap();
        accept();
    });
    connect(browseButton, &QPushButton::clicked, this, &mySelectImageDlg::browse);
    showPicture();
}

mySelectImageDlg::~mySelectImageDlg() = default;

void mySelectImageDlg::browse()
{
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    const QString folder = pictures.isEmpty() ? QDir::currentPath() : pictures.first();
    for (;;) {
        const QString path =
            askOpenFileName(this, tr("Open File"), folder, tr("Image Files (*.png *.jpg *.bmp);;All Files (*)"));
        if (path.isEmpty())
            return;
        const QPixmap loaded(path);
        if (!loaded.isNull()) {
            m_picture = loaded;
            showPicture();
            return;
        }
        if (showInformation(this, tr("Image browser"), tr("Can't open file: %1").arg(QDir::toNativeSeparators(path)))
            == QMessageBox::NoButton)
            return;
    }
}

void mySelectImageDlg::showPicture()
{
    m_view->setPixmap(m_picture);
}
