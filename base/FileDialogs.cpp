#include "base/FileDialogs.h"

#include "base/WidgetHelpers.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt names the kinds of entries in the dialog's type column with these texts,
// which Qt's own Russian catalogue lacks: marked here, each program's
// catalogue holds them, and is asked first.
[[maybe_unused]] const struct {
    const char* source;
    const char* comment;
} EntryKinds[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Shortcut", "All other platforms"),
};
[[maybe_unused]] const char* const OtherEntryKinds[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown"),
};

// The column of modification times, sized by Qt to a sample of its own, cuts
// a time in the system's format ("15 Dec 20…"): it takes the widest of the year.
void widenToDates(QTreeView* details)
{
    constexpr int DateColumn = 3;
    QHeaderView* header = details->header();
    if (header->count() <= DateColumn)
        return;
    const QLocale system = QLocale::system();
    const QFontMetrics metrics = details->fontMetrics();
    const int year = QDate::currentDate().year();
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime sample(QDate(year, month, 28), QTime(23, 58, 58));
        widest = std::max(widest, metrics.horizontalAdvance(system.toString(sample, QLocale::ShortFormat)));
    }
    // The item's text margins, as the view's delegate draws them.
    const int margins = 2 * (details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1);
    header->resizeSection(DateColumn, std::max(header->sectionSize(DateColumn), widest + margins));
}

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
    widenToDates(details);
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
