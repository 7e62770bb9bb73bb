#include "base/FileDialogs.h"

#include "base/KeptFiles.h"
#include "base/LanguageLocale.h"
#include "base/ModalWaits.h"
#include "base/WidgetHelpers.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class FileDialogTexts {
    Q_DECLARE_TR_FUNCTIONS(FileDialogs)
};

constexpr int SizeColumn = 1;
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

// A file's size with the language's units and decimal sign ("1,46 кБ"), as
// the system's in its language rather than "1.46 KiB"; bytes as a unit
// symbol, which takes no plural form.
QString sizeText(const QLocale& locale, qint64 bytes)
{
    if (bytes < 1024)
        //: a file's size in bytes, "120 bytes"; the unit's symbol where the language has one
        return FileDialogTexts::tr("%1 bytes").arg(locale.toString(bytes));
    return locale.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

// The dialog's list with its sizes, kinds and dates in the dialog's
// language, sorted by the kind it shows; the rest, and the order by the
// other columns, are the file system model's own.
class EntriesInLanguage : public QSortFilterProxyModel {
public:
    EntriesInLanguage(const QLocale& locale, QObject* parent)
        : QSortFilterProxyModel(parent)
        , locale(locale)
        , collator(locale)
    {
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QFileSystemModel* files = fileSystem();
        if (role != Qt::DisplayRole || !files)
            return QSortFilterProxyModel::data(index, role);
        const QModelIndex entry = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            return files->isDir(entry) ? QString() : sizeText(locale, files->size(entry));
        case KindColumn:
            return entryKind(files->fileInfo(entry));
        case DateColumn:
            return dateText(locale, files->lastModified(entry));
        default:
            return QSortFilterProxyModel::data(index, role);
        }
    }

    // The file system model sorts its kinds by the system's descriptions of
    // the types, which the list does not show.
    void sort(int column, Qt::SortOrder order) override
    {
        if (column == KindColumn) {
            QSortFilterProxyModel::sort(column, order);
            return;
        }
        QSortFilterProxyModel::sort(-1, order);
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QFileSystemModel* files = fileSystem();
        if (!files)
            return QSortFilterProxyModel::lessThan(left, right);
        const int kinds = collator.compare(entryKind(files->fileInfo(left)), entryKind(files->fileInfo(right)));
        return kinds != 0 ? kinds < 0 : collator.compare(files->fileName(left), files->fileName(right)) < 0;
    }

private:
    const QFileSystemModel* fileSystem() const { return qobject_cast<const QFileSystemModel*>(sourceModel()); }

    const QLocale locale;
    QCollator collator;
};

// The list reads through EntriesInLanguage; the widths the dialog restored
// for its columns stay.
void showEntriesInLanguage(QFileDialog& dialog, QTreeView* details)
{
    const QByteArray widths = details->header()->saveState();
    dialog.setProxyModel(new EntriesInLanguage(dialog.locale(), &dialog));
    details->header()->restoreState(widths);
}

// The widest text of `texts` with the item's margins, as the view's delegate draws them.
int textWidth(const QTreeView* details, const QStringList& texts)
{
    const QFontMetrics metrics = details->fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 2 * (details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1);
}

void widenColumn(QTreeView* details, int column, int width)
{
    QHeaderView* header = details->header();
    if (column < header->count() && header->sectionSize(column) < width)
        header->resizeSection(column, width);
}

// The columns of sizes and modification times, sized by Qt to samples of
// its own, cut a size or a time in the dialog's language ("15 Dec 20…"):
// they take the widest of the year's dates and of the sizes of each unit.
void widenToSizesAndDates(QTreeView* details, const QLocale& locale)
{
    QStringList dates;
    const int year = QDate::currentDate().year();
    for (int month = 1; month <= 12; ++month)
        dates << dateText(locale, QDateTime(QDate(year, month, 28), QTime(23, 58, 58)));
    widenColumn(details, DateColumn, textWidth(details, dates));
    QStringList sizes{sizeText(locale, 1023)};
    for (qint64 unit = 1024; unit <= qint64(1) << 50; unit *= 1024)
        sizes << sizeText(locale, 1000 * unit - 1);
    widenColumn(details, SizeColumn, textWidth(details, sizes));
}

// Qt sizes the column of kinds to a sample of its own ("mp3Folder"), which
// cuts most kinds ("Файл VRRAW"): it takes the widest kind listed, as the
// entries come, though never wider than the names beside it; the dialog,
// once shown, then grows to show it (`fitDialog`).
class KindsInSight : public QObject {
public:
    KindsInSight(const QFileSystemModel* files, QTreeView* details, std::function<void()> fitDialog)
        : QObject(details)
        , files(files)
        , details(details)
        , fitDialog(std::move(fitDialog))
    {
        connect(files, &QAbstractItemModel::rowsInserted, this, &KindsInSight::take);
    }

private:
    void take(const QModelIndex& parent, int first, int last)
    {
        QStringList kinds;
        for (int row = first; row <= last; ++row) {
            const QFileInfo entry = files->fileInfo(files->index(row, 0, parent));
            // Kinds differ by their suffix alone: each is measured once.
            const QString key = entry.isDir() ? QStringLiteral("/") : entry.suffix().toUpper();
            if (!measured.contains(key)) {
                measured.insert(key);
                kinds << entryKind(entry);
            }
        }
        if (kinds.isEmpty())
            return;
        widenColumn(details, KindColumn, std::min(textWidth(details, kinds), details->header()->sectionSize(0)));
        if (details->isVisible())
            fitDialog();
    }

    const QFileSystemModel* files;
    QTreeView* details;
    const std::function<void()> fitDialog;
    QSet<QString> measured;
};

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

    // Also after a column widened as the entries came, once the dialog shows.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog && event->type() == QEvent::Show)
            widen();
        return QObject::eventFilter(watched, event);
    }

private:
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
    widenToSizesAndDates(details, dialog.locale());
    auto* columns = new DetailColumnsInSight(dialog, details);
    if (const auto* files = qobject_cast<const QFileSystemModel*>(dialog.proxyModel()->sourceModel()))
        new KindsInSight(files, details, [columns] { columns->widen(); });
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
