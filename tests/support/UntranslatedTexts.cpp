/*
 * Collects the texts a window shows, each keyed by a path of object names plus the property it
 * came from, and lists those a translation left the same as the English. visibleTexts reads text
 * properties of widgets, actions and item-view headers. paintedTexts instead renders the widgets
 * that draw their own texts into a recording device and keeps the strings they drew.
 * untranslatedTexts compares two such maps key by key, so keys only line up when both walks meet
 * the same tree of names, and it passes over texts made only of kept words.
 */
#include "tests/support/UntranslatedTexts.h"

#include "tests/support/RecordingPaintDevice.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

namespace testsupport {

namespace {

// A widget of the program's own draws its texts itself, and so does a graphics
// view (a chart) in its viewport; Qt's own widgets show texts the walk reads.
bool drawsItsOwnTexts(const QWidget* w)
{
    // A class whose name does not start with 'Q' counts as the program's own, e.g. "PlotWidget"
    // but not "QLabel"; the program's own item views are not taken as drawing their own texts.
    const auto programs = [](const QObject* o) { return !QByteArray(o->metaObject()->className()).startsWith('Q'); };
    if (programs(w))
        return !qobject_cast<const QAbstractItemView*>(w);
    // A Qt widget counts only as the viewport of a scroll area that is not an item view and is
    // either the program's own class or a graphics view.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w && !qobject_cast<const QAbstractItemView*>(area)
           && (programs(area) || qobject_cast<const QGraphicsView*>(area));
}

QString textsDrawnBy(QWidget* w)
{
    RecordingPaintDevice device(w->size());
    // Without DrawChildren only this widget's own painting is recorded; its children are rendered
    // when the walk reaches them.
    w->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList texts;
    for (const RecordedText& text : std::as_const(device.engine()->texts)) {
        // Only texts holding at least one letter are kept, so drawn numbers such as axis ticks
        // "12.5" drop out.
        if (text.text.contains(letter))
            texts << text.text.trimmed();
    }
    // Sorting makes the result independent of drawing order; joined, it reads e.g. "Depth|Time".
    texts.sort();
    return texts.join(u'|');
}

// Turns a widget tree into path-keyed texts; in painted mode it records only drawn texts,
// otherwise only property texts.
class Walk {
public:
    VisibleTexts texts;
    bool painted = false; // the texts drawn, not those of the widgets

    void widget(const QWidget* w, const QString& path)
    {
        if (painted) {
            if (w->isVisible() && drawsItsOwnTexts(w))
                add(path, "painted", textsDrawnBy(const_cast<QWidget*>(w)));
            children(w, path);
            return;
        }
        // A window title is shown only by windows, toolbars and dock widgets, so it is read only
        // from these.
        if (w->isWindow() || qobject_cast<const QToolBar*>(w) || qobject_cast<const QDockWidget*>(w))
            add(path, "title", w->windowTitle());
        add(path, "toolTip", w->toolTip());
        add(path, "statusTip", w->statusTip());
        add(path, "whatsThis", w->whatsThis());
        if (auto* label = qobject_cast<const QLabel*>(w))
            add(path, "text", label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            add(path, "text", button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(w))
            add(path, "title", group->title());
        if (auto* menu = qobject_cast<const QMenu*>(w))
            add(path, "title", menu->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            add(path, "placeholder", edit->placeholderText());
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(path, QStringLiteral("item[%1]").arg(i), combo->itemText(i));
        if (auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(path, QStringLiteral("tab[%1]").arg(i), tabs->tabText(i));
        // Prefix and suffix belong to the concrete spin boxes, not to QAbstractSpinBox, hence the
        // two casts.
        if (auto* spin = qobject_cast<const QSpinBox*>(w)) {
            add(path, "prefix", spin->prefix());
            add(path, "suffix", spin->suffix());
        }
        if (auto* spin = qobject_cast<const QDoubleSpinBox*>(w)) {
            add(path, "prefix", spin->prefix());
            add(path, "suffix", spin->suffix());
        }
        if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            add(path, "special", spin->specialValueText());
        if (auto* view = qobject_cast<const QAbstractItemView*>(w))
            headers(view, path);
        for (const QAction* action : w->actions())
            this->action(action, path + QStringLiteral("/") + name(action, w->actions()));
        children(w, path);
    }

private:
    void children(const QObject* parent, const QString& path)
    {
        const QObjectList& all = parent->children();
        for (const QObject* child : all) {
            // Children named "qt_..." are skipped together with everything below them.
            if (child->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (auto* w = qobject_cast<const QWidget*>(child))
                widget(w, path + QStringLiteral("/") + name(child, all));
            else if (auto* a = qobject_cast<const QAction*>(child))
                action(a, path + QStringLiteral("/") + name(child, all));
            else if (!qobject_cast<const QAbstractItemModel*>(child))
                children(child, path + QStringLiteral("/") + name(child, all));
        }
    }

    void action(const QAction* a, const QString& path)
    {
        if (a->isSeparator() || painted)
            return;
        add(path, "text", a->text());
        // Qt makes the tip from the text unless one was set.
        if (a->toolTip() != QString(a->text()).remove(u'&').remove(QStringLiteral("...")))
            add(path, "toolTip", a->toolTip());
        add(path, "statusTip", a->statusTip());
        add(path, "whatsThis", a->whatsThis());
    }

    void headers(const QAbstractItemView* view, const QString& path)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QHeaderView* horizontal = nullptr;
        const QHeaderView* vertical = nullptr;
        if (auto* table = qobject_cast<const QTableView*>(view)) {
            horizontal = table->horizontalHeader();
            vertical = table->verticalHeader();
        } else if (auto* tree = qobject_cast<const QTreeView*>(view)) {
            horizontal = tree->header();
        }
        // Header texts are read only from headers that are not hidden, one column or row at a time
        // from the model.
        if (horizontal && !horizontal->isHidden())
            for (int i = 0; i < model->columnCount(); ++i)
                add(path, QStringLiteral("column[%1]").arg(i), model->headerData(i, Qt::Horizontal).toString());
        if (vertical && !vertical->isHidden())
            for (int i = 0; i < model->rowCount(); ++i)
                add(path, QStringLiteral("row[%1]").arg(i), model->headerData(i, Qt::Vertical).toString());
    }

    // Unnamed objects get their class and their index among earlier unnamed siblings of that
    // class, e.g. the third unnamed QLabel becomes "QLabel#2".
    static QString name(const QObject* object, const QObjectList& siblings)
    {
        if (!object->objectName().isEmpty())
            return object->objectName();
        const char* className = object->metaObject()->className();
        int index = 0;
        for (const QObject* sibling : siblings) {
            if (sibling == object)
                break;
            if (sibling->objectName().isEmpty() && qstrcmp(sibling->metaObject()->className(), className) == 0)
                ++index;
        }
        return QStringLiteral("%1#%2").arg(QLatin1String(className)).arg(index);
    }

    static QString name(const QAction* action, const QList<QAction*>& siblings)
    {
        if (!action->objectName().isEmpty())
            return action->objectName();
        // Unnamed actions are numbered by their place in the widget's action list, e.g.
        // "action#0".
        return QStringLiteral("action#%1").arg(siblings.indexOf(const_cast<QAction*>(action)));
    }

    void add(const QString& path, const QString& what, const QString& text)
    {
        // Texts that are empty or whitespace only are not recorded.
        if (!text.trimmed().isEmpty())
            texts.insert(path + u':' + what, text);
    }
};

QString plainText(const QString& text)
{
    // Rich text is reduced to plain text, and mnemonic ampersands are removed while "&&" is kept
    // as a literal "&": "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then
    // "Save & Quit".
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    plain.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    return plain;
}

bool isKept(const QString& text, const QSet<QString>& kept)
{
    static const QRegularExpression letters(QStringLiteral("\\p{L}+"));
    // The text passes when it is kept whole; otherwise chunks holding a digit are ignored, and
    // every letter run in the other chunks must be kept. With kept {"OK","mm"}, "OK 12mm" passes,
    // while "Depth mm" fails on "Depth".
    if (kept.contains(plainText(text).trimmed()))
        return true;
    const QStringList chunks = plainText(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& chunk : chunks) {
        if (chunk.contains(QRegularExpression(QStringLiteral("\\d"))))
            continue;
        for (auto words = letters.globalMatch(chunk); words.hasNext();)
            if (!kept.contains(words.next().captured()))
                return false;
    }
    return true;
}

} // namespace

namespace {

VisibleTexts walkTexts(const QWidget* window, bool painted)
{
    Walk walk;
    walk.painted = painted;
    // The root's path is its object name, or its class name when it has none.
    walk.widget(window, window->objectName().isEmpty() ? QLatin1String(window->metaObject()->className()) : window->objectName());
    return walk.texts;
}

} // namespace

VisibleTexts visibleTexts(const QWidget* window)
{
    return walkTexts(window, false);
}

VisibleTexts paintedTexts(QWidget* window)
{
    return walkTexts(window, true);
}

QStringList untranslatedTexts(const VisibleTexts& english, const VisibleTexts& translated, const QSet<QString>& kept)
{
    QStringList found;
    for (auto it = translated.cbegin(); it != translated.cend(); ++it)
        if (english.value(it.key()) == it.value() && !isKept(it.value(), kept))
            found << it.key() + QStringLiteral(": ") + it.value();
    return found;
}

} // namespace testsupport
