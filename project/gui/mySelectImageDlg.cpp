/*
 * Lets the operator pick a logo picture. The constructor shows the given pixmap in a centred
 * label. Browse loads a chosen file into m_picture and redraws it. Restore Defaults empties
 * m_picture and accepts at once, while OK and Cancel only close. The caller reads picture()
 * afterwards, so a cancelled dialog can still hold a picture browsed before Cancel.
 */
#include "project/gui/mySelectImageDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/OperatorFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// A logo of a few hundred pixels is far smaller; a picture beyond this would take long to decode.
constexpr qint64 kMaxImageBytes = qint64(16) << 20;

} // namespace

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
    // Restore Defaults ends the dialog as accepted with a null pixmap, which is how removing the
    // logo reaches the caller.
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
    // Starts in the first of the platform's picture folders, or in the working directory when
    // there is none.
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    const QString folder = pictures.isEmpty() ? QDir::currentPath() : pictures.first();
    // Loops so that a file that fails to read or decode offers the chooser again. The loop ends on
    // a cancelled chooser, on a loaded picture, or on a NoButton answer to the message.
    for (;;) {
        const QString path =
            askOpenFileName(this, tr("Open File"), folder, tr("Image Files (*.png *.jpg *.bmp);;All Files (*)"));
        if (path.isEmpty())
            return;
        // Read by the one rule first: an image reader given a pipe would wait in it for good.
        QString error;
        // Capped at 16 MiB (16 << 20 bytes). On a failed read, bytes is empty and error holds the
        // reason.
        const std::optional<QByteArray> bytes = OperatorFile::read(path, kMaxImageBytes, &error);
        QPixmap loaded;
        if (bytes && loaded.loadFromData(*bytes)) {
            m_picture = loaded;
            showPicture();
            return;
        }
        const QString name = QDir::toNativeSeparators(path);
        // When the bytes were read but would not decode there is no reason text, so only the file
        // name is shown.
        if (showInformation(this, tr("Image browser"),
                            bytes ? tr("Can't open file: %1").arg(name) : tr("Can't open file: %1\n%2").arg(name, error))
            == QMessageBox::NoButton)
            return;
    }
}

void mySelectImageDlg::showPicture()
{
    m_view->setPixmap(m_picture);
}
