#include "base/FileDialogs.h"

#include "base/WidgetHelpers.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

// The dialog's room for its detail view is known only once it is laid out to
// show, and the widths of the columns it restored from the last dialog may
// hold more than it gives them: it grows then, before it is placed over its
// parent, as far as the screen allows.
class DetailColumnsInSight : public QObject {
public:
    DetailColumnsInSight(QFileDialog& dialog, QTreeView* details)
        : QObject(&dialog)
        , dialog(dialog)
        , details(details)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog && event->type() == QEvent::Show)
            widen();
        return QObject::eventFilter(watched, event);
    }

private:
    void widen()
    {
        // A long folder adds a vertical scroll bar beside the columns.
        const int room = details->width() - 2 * details->frameWidth()
                         - details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, details->verticalScrollBar());
        const int missing = details->header()->length() - room;
        if (missing <= 0)
            return;
        const QScreen* screen = dialog.screen();
        const int widest = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
        dialog.resize(std::max(dialog.width(), std::min(dialog.width() + missing, widest)), dialog.height());
    }

    QFileDialog& dialog;
    QTreeView* details;
};

// What the operator chose in the dialog, fitted; nothing when cancelled.
QStringList chosenFiles(QFileDialog& dialog)
{
    fitFileDialog(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

void fitFileDialog(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    reserveHeaderWidth(details, HeaderRoom::Columns);
    new DetailColumnsInSight(dialog, details);
}

QString askOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFiles(dialog).value(0);
}

QStringList askOpenFileNames(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return chosenFiles(dialog);
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenFiles(dialog).value(0);
}

QString askExistingDirectory(QWidget* parent, const QString& caption, const QString& start)
{
    QFileDialog dialog(parent, caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFiles(dialog).value(0);
}
