#include "base/FileDialogs.h"

#include "base/KeptFiles.h"
#include "base/LanguageLocale.h"
#include "base/ModalWaits.h"
#include "base/WidgetHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

class FileDialogTexts {
    Q_DECLARE_TR_FUNCTIONS(FileDialogs)
};

constexpr int KindColumn = 2;
constexpr int DateColumn = 3;

// A kind as short as Windows names it, in the program's language: the
// system's descriptions ("plain text document") are long, and in the
// system's language.
QString entryKind(const QFileInfo& entry)
{
    if (entry.isDir())
        return FileDialogTexts::tr("Folder");
    const QString suffix = entry.suffix();
    if (suffix.isEmpty())
        return FileDialogTexts::tr("File");
    //: a file's kind by its suffix, "TXT File"
    return FileDialogTexts::tr("%1 File").arg(suffix.toUpper());
}

// Kinds and icons from the name alone. Qt's own provider asks the MIME database for a
// listed file's type, which opens the file to read its first bytes; the close that
// follows drops every lock the process holds on it, SQLite's on the open project and
// its log among them.
class KindsByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& entry) const override
    {
        if (entry.isRoot())
            return icon(Drive);
        return icon(entry.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& entry) const override { return entryKind(entry); }
};

// The dialog's provider, made after its file system model and so deleted after it.
class KindsOfDialog : public QObject {
public:
    explicit KindsOfDialog(QFileDialog& dialog)
        : QObject(&dialog)
    {
        dialog.setIconProvider(&kinds);
    }

private:
    KindsByName kinds;
};

QString dateText(const QLocale& locale, const QDateTime& time)
{
    return locale.toString(time, QLocale::ShortFormat);
}

// The dialog's list with its kinds and dates in the dialog's language; the
// rest, and the order, are the file system model's own.
class EntriesInLanguage : public QIdentityProxyModel {
public:
    EntriesInLanguage(const QLocale& locale, QObject* parent)
        : QIdentityProxyModel(parent)
        , locale(locale)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != KindColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex entry = mapToSource(index);
        return index.column() == KindColumn ? entryKind(files->fileInfo(entry))
                                            : dateText(locale, files->lastModified(entry));
    }

private:
    const QLocale locale;
};

// The list reads through EntriesInLanguage; the widths the dialog restored
// for its columns stay.
void showEntriesInLanguage(QFileDialog& dialog, QTreeView* details)
{
    const QByteArray widths = details->header()->saveState();
    dialog.setProxyModel(new EntriesInLanguage(dialog.locale(), &dialog));
    details->header()->restoreState(widths);
}

// The column of modification times, sized by Qt to a sample of its own, cuts
// a time in the dialog's format ("15 Dec 20…"): it takes the widest of the year.
void widenToDates(QTreeView* details, const QLocale& locale)
{
    QHeaderView* header = details->header();
    if (header->count() <= DateColumn)
        return;
    const QFontMetrics metrics = details->fontMetrics();
    const int year = QDate::currentDate().year();
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime sample(QDate(year, month, 28), QTime(23, 58, 58));
        widest = std::max(widest, metrics.horizontalAdvance(dateText(locale, sample)));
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

// A name the writer refuses whatever lies there is not asked about: Qt asks whether to
// replace an existing file as the operator accepts its name, which put that question
// before the writer's refusal.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    RefusedName refused;

    void accept() override
    {
        const bool asks = !testOption(DontConfirmOverwrite);
        if (acceptMode() == AcceptSave && refused && refused(selectedFiles().value(0)))
            setOption(DontConfirmOverwrite);
        QFileDialog::accept();
        setOption(DontConfirmOverwrite, !asks);
    }
};

// What the operator chose in the dialog `prepare` fills in, fitted; nothing
// when cancelled.
template <class Prepare>
QStringList chosenFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        Prepare prepare)
{
    // A file to start at is selected only once the dialog has its kinds: the file system
    // model gives a file it selects its kind there and then. The folder is named as Qt
    // reads a path to a file in it, missing folders included.
    const QFileInfo startAt(start);
    const bool atFile = !start.isEmpty() && !startAt.isDir();
    auto* dialog = new FileDialog(parent, caption, atFile ? startAt.path() + u'/' : start, filter);
    prepare(*dialog);
    fitFileDialog(*dialog);
    if (atFile)
        dialog->selectFile(startAt.fileName());
    return modalAnswer(dialog, [](const QFileDialog& chosen) { return chosen.selectedFiles(); }).value_or(QStringList());
}

} // namespace

void fitFileDialog(QFileDialog& dialog)
{
    new KindsOfDialog(dialog);
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    dialog.setLocale(languageLocale());
    showEntriesInLanguage(dialog, details);
    reserveHeaderWidth(details, HeaderRoom::Columns);
    widenToDates(details, dialog.locale());
    new DetailColumnsInSight(dialog, details);
}

QString askOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return chosenFiles(parent, caption, start, filter, [](QFileDialog& dialog) {
               dialog.setFileMode(QFileDialog::ExistingFile);
           }).value(0);
}

QStringList askOpenFileNames(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return chosenFiles(parent, caption, start, filter,
                       [](QFileDialog& dialog) { dialog.setFileMode(QFileDialog::ExistingFiles); });
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& defaultSuffix, const RefusedName& refused)
{
    return chosenFiles(parent, caption, start, filter, [&](FileDialog& dialog) {
               dialog.refused = refused ? refused : [](const QString& path) { return !KeptFiles::keptAt(path).isEmpty(); };
               dialog.setFileMode(QFileDialog::AnyFile);
               dialog.setAcceptMode(QFileDialog::AcceptSave);
               dialog.setDefaultSuffix(defaultSuffix);
           }).value(0);
}

QString askExistingDirectory(QWidget* parent, const QString& caption, const QString& start)
{
    return chosenFiles(parent, caption, start, QString(), [](QFileDialog& dialog) {
               dialog.setFileMode(QFileDialog::Directory);
               dialog.setOption(QFileDialog::ShowDirsOnly);
           }).value(0);
}
