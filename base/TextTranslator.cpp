/*
 * Keeps one shared text per language and source, so that a text a widget shows can later be traced
 * back to its source and translated again. translate answers from the catalogue that loadCatalogue
 * swaps in. It records each text it hands out under a key made of language, context, source and
 * disambiguation, and files that text's origin under the address of its characters. retranslated
 * looks that address up, and retranslateWindow walks a window and its descendant widgets, asks
 * retranslated for each kind of text they show, and sets only those that changed. Every read and
 * change of the catalogue and of both tables happens under one mutex.
 */
#include "base/TextTranslator.h"

#include "base/WidgetHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMutexLocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>

#include <utility>

TextTranslator::TextTranslator(QObject* parent)
    : QTranslator(parent)
{
}

TextTranslator::~TextTranslator() = default;

bool TextTranslator::loadCatalogue(const QString& name, const QString& folder)
{
    // The file is read before the lock is taken, so translations asked for by other threads do not
    // wait on the loading; only the swap happens under the lock.
    auto loaded = std::make_unique<QTranslator>();
    const bool ok = loaded->load(name, folder);
    const QMutexLocker lock(&mutex);
    catalogue = ok ? std::move(loaded) : nullptr;
    // handedOut is not cleared: its keys start with the language, so each language's texts stay
    // apart, and a language loaded again gets back the very texts it handed out before.
    language = ok ? name : QString();
    return ok;
}

void TextTranslator::unloadCatalogue()
{
    const QMutexLocker lock(&mutex);
    catalogue.reset();
    language.clear();
}

namespace {

// NUL bytes separate the fields, which as C strings hold none themselves.
QByteArray handedOutKey(const QString& language, const char* context, const char* sourceText,
                        const char* disambiguation)
{
    // A disambiguation left out differs from an empty one.
    return language.toUtf8() + '\0' + context + '\0' + sourceText + '\0'
           + (disambiguation ? QByteArray(disambiguation).prepend('+') : QByteArray());
}

} // namespace

QString TextTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                  int n) const
{
    // A null result leaves the text to the other installed translators.
    if (!context || !sourceText)
        return {};
    const QMutexLocker lock(&mutex);
    const QString found = catalogue ? catalogue->translate(context, sourceText, disambiguation, n) : QString();
    // A count picks among plural forms without bound; a text the catalogue
    // lacks is left to the translators asked after this one (Qt's own).
    if (n >= 0 || (catalogue && found.isNull()))
        return found;
    const QByteArray key = handedOutKey(language, context, sourceText, disambiguation);
    // The stored string is returned, not a new one, so the caller gets the very characters whose
    // address keys origins.
    if (const auto it = handedOut.constFind(key); it != handedOut.constEnd())
        return *it;
    const QString text = found.isNull() ? QString::fromUtf8(sourceText) : found;
    // An empty text, or one that comes once the table is full, is handed out without being
    // followed: that is the catalogue's text, or a null string when no catalogue is loaded.
    if (text.isEmpty() || handedOut.size() >= MaxFollowedTexts)
        return found;
    handedOut.insert(key, text);
    // The key is the address of the characters just stored in handedOut. Context, source and
    // disambiguation are copied into byte arrays, because the caller's pointers need not outlive
    // the call.
    origins.insert(text.constData(), {context, sourceText, disambiguation, text.size()});
    return text;
}

QString TextTranslator::retranslated(const QString& shown) const
{
    Origin origin;
    {
        const QMutexLocker lock(&mutex);
        const auto it = origins.constFind(shown.constData());
        // A text whose characters start at the same address but has another length is not the one
        // handed out, so it comes back unchanged.
        if (it == origins.constEnd() || it->length != shown.size())
            return shown;
        origin = *it;
    }
    // The lock is already released here: if this translator is installed,
    // QCoreApplication::translate calls translate again, and that takes the same mutex. A null
    // disambiguation goes back as nullptr, so it stays distinct from an empty one.
    return QCoreApplication::translate(origin.context.constData(), origin.source.constData(),
                                       origin.disambiguation.isNull() ? nullptr : origin.disambiguation.constData());
}

namespace {

// Calls set with the new text only when it differs, so that nothing is marked
// modified or resized for no change.
template <class Get, class Set>
void redo(const TextTranslator& translator, Get get, Set set)
{
    const QString shown = get();
    // translate never follows an empty text, so there is nothing to look up.
    if (shown.isEmpty())
        return;
    const QString text = translator.retranslated(shown);
    if (text != shown)
        set(text);
}

void retranslateAction(QAction* action, const TextTranslator& t)
{
    // A tool tip never set is the text without accelerator and ellipsis, and follows it by itself.
    const QString plainText = QString(action->text()).remove(QLatin1String("...")).remove(QLatin1Char('&')).trimmed();
    // This is decided before the text changes. A tool tip equal to the old plain text is left to
    // follow the new text: "&Open..." loses "..." and '&' to give "Open", so a tool tip of "Open"
    // is not redone.
    const bool ownToolTip = action->toolTip() != plainText;
    redo(t, [&] { return action->text(); }, [&](const QString& s) { action->setText(s); });
    if (ownToolTip)
        redo(t, [&] { return action->toolTip(); }, [&](const QString& s) { action->setToolTip(s); });
    redo(t, [&] { return action->statusTip(); }, [&](const QString& s) { action->setStatusTip(s); });
}

// Headers a model was given (a model that makes its headers itself asks for
// them again when it paints, and refuses to have them set).
void retranslateHeaders(QAbstractItemModel* model, const TextTranslator& t)
{
    // Columns carry the horizontal headers and rows the vertical ones.
    for (const auto& sections : {std::pair{Qt::Horizontal, model->columnCount()},
                                 std::pair{Qt::Vertical, model->rowCount()}}) {
        const Qt::Orientation orientation = sections.first; // clang 14 cannot capture a structured binding
        for (int section = 0; section < sections.second; ++section)
            redo(t, [&] { return model->headerData(section, orientation).toString(); },
                 [&](const QString& s) { model->setHeaderData(section, orientation, s); });
    }
}

// Items of the views that hold their own items: captions, choices and headers
// the window put there, not values of a project.
void retranslateItems(QWidget* w, const TextTranslator& t)
{
    const auto redoItem = [&](auto* item, int column) {
        redo(t, [&] { return item->text(column); }, [&](const QString& s) { item->setText(column, s); });
        redo(t, [&] { return item->toolTip(column); }, [&](const QString& s) { item->setToolTip(column, s); });
    };
    // Only the first matching view class is handled.
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (int c = 0; c < tree->columnCount(); ++c)
            redoItem(tree->headerItem(), c);
        // The iterator visits every item, nested ones included, and each column of it is redone.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (int c = 0; c < tree->columnCount(); ++c)
                redoItem(*it, c);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        const auto redoCell = [&](QTableWidgetItem* item) {
            // Headers and cells that were never set are null and are skipped.
            if (item)
                redo(t, [&] { return item->text(); }, [&](const QString& s) { item->setText(s); });
        };
        for (int c = 0; c < table->columnCount(); ++c)
            redoCell(table->horizontalHeaderItem(c));
        for (int r = 0; r < table->rowCount(); ++r) {
            redoCell(table->verticalHeaderItem(r));
            for (int c = 0; c < table->columnCount(); ++c)
                redoCell(table->item(r, c));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem* item = list->item(r);
            redo(t, [&] { return item->text(); }, [&](const QString& s) { item->setText(s); });
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        retranslateHeaders(view->model(), t);
    }
}

const char* const KeepDataTextsProperty = "keepDataTexts";

void retranslateWidget(QWidget* w, const TextTranslator& t)
{
    // A marked widget keeps its window title, its combo and tab texts and its view items. Its tool
    // tip, its status tip and the text of a label, button, group, menu or spin box are still
    // redone.
    const bool ownTexts = !w->property(KeepDataTextsProperty).toBool();
    if (ownTexts)
        redo(t, [&] { return w->windowTitle(); }, [&](const QString& s) { w->setWindowTitle(s); });
    redo(t, [&] { return w->toolTip(); }, [&](const QString& s) { w->setToolTip(s); });
    redo(t, [&] { return w->statusTip(); }, [&](const QString& s) { w->setStatusTip(s); });
    // A widget goes through at most one of these branches, the first whose class matches.
    if (auto* label = qobject_cast<QLabel*>(w))
        redo(t, [&] { return label->text(); }, [&](const QString& s) { label->setText(s); });
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        redo(t, [&] { return button->text(); }, [&](const QString& s) { button->setText(s); });
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        redo(t, [&] { return group->title(); }, [&](const QString& s) { group->setTitle(s); });
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        redo(t, [&] { return edit->placeholderText(); }, [&](const QString& s) { edit->setPlaceholderText(s); });
    else if (auto* menu = qobject_cast<QMenu*>(w))
        redo(t, [&] { return menu->title(); }, [&](const QString& s) { menu->setTitle(s); });
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && ownTexts) {
        bool changed = false;
        for (int i = 0; i < combo->count(); ++i)
            redo(t, [&] { return combo->itemText(i); }, [&](const QString& s) {
                combo->setItemText(i, s);
                changed = true;
            });
        // Items are remeasured only after a change, once for all of them.
        if (changed)
            remeasureItems(combo);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && ownTexts) {
        for (int i = 0; i < tabs->count(); ++i) {
            redo(t, [&] { return tabs->tabText(i); }, [&](const QString& s) { tabs->setTabText(i, s); });
            redo(t, [&] { return tabs->tabToolTip(i); }, [&](const QString& s) { tabs->setTabToolTip(i, s); });
        }
    } else if (auto* box = qobject_cast<QToolBox*>(w)) {
        for (int i = 0; i < box->count(); ++i)
            redo(t, [&] { return box->itemText(i); }, [&](const QString& s) { box->setItemText(i, s); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        redo(t, [&] { return spin->suffix(); }, [&](const QString& s) { spin->setSuffix(s); });
        redo(t, [&] { return spin->specialValueText(); }, [&](const QString& s) { spin->setSpecialValueText(s); });
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
        redo(t, [&] { return dspin->suffix(); }, [&](const QString& s) { dspin->setSuffix(s); });
        redo(t, [&] { return dspin->specialValueText(); }, [&](const QString& s) { dspin->setSpecialValueText(s); });
    } else if (ownTexts) {
        retranslateItems(w, t);
    }
    // Actions are redone for every widget, whatever its kind or mark.
    for (QAction* action : w->actions())
        retranslateAction(action, t);
}

} // namespace

void retranslateWindow(QWidget* window, const TextTranslator& translator)
{
    retranslateWidget(window, translator);
    // findChildren searches recursively, so every descendant widget is reached, not only the
    // direct children.
    for (QWidget* child : window->findChildren<QWidget*>())
        retranslateWidget(child, translator);
}

void keepDataTexts(QWidget* widget)
{
    // This flag is read at the start of each widget's retranslation.
    widget->setProperty(KeepDataTextsProperty, true);
}
