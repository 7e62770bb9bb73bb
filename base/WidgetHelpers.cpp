#include "base/WidgetHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

QFrame* createHorizontalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void nameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> widgets)
{
    for (const auto& [widget, name] : widgets)
        widget->setObjectName(QLatin1String(name));
}

void reserveTextWidth(QLineEdit* field, const QString& widest)
{
    // The least hint is one widest character inside the field's frame and margins.
    const QFontMetrics metrics = field->fontMetrics();
    const int chrome = field->minimumSizeHint().width() - metrics.maxWidth();
    field->setMinimumWidth(chrome + metrics.horizontalAdvance(widest));
}

namespace {

// What the window's title bar holds: its title, bold as many window managers
// draw it, beside the window's icon, minimise, maximise and close, each about
// as wide as the bar is high, and the room around them and the title: openbox
// leaves the title some 110 px less than the window's width, four such items
// only 80.
int titleBarWidth(const QWidget* window)
{
    constexpr int BarItems = 6;
    QFont bold = window->font();
    bold.setBold(true);
    const int item = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + BarItems * item;
}

// Kept by a window with a least width of its own: hears of each change of its
// contents' sizes before its layout settles them, and of each new title.
class LeastWidthKeeper : public QObject {
public:
    static LeastWidthKeeper* of(QWidget* window)
    {
        for (QObject* child : window->children()) {
            if (auto* keeper = dynamic_cast<LeastWidthKeeper*>(child))
                return keeper;
        }
        return new LeastWidthKeeper(window);
    }

    void hold()
    {
        const QLayout* layout = window->layout();
        int needed = std::max(least, layout ? layout->totalMinimumSize().width() : 0);
        if (title)
            needed = std::max(needed, titleBarWidth(window));
        window->setMinimumWidth(needed);
    }

    int least;
    bool title = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window
            && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::WindowTitleChange
                || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            hold();
        return QObject::eventFilter(watched, event);
    }

private:
    // A least width the window had of its own stays.
    explicit LeastWidthKeeper(QWidget* window)
        : QObject(window)
        , least(window->minimumWidth())
        , window(window)
    {
        window->installEventFilter(this);
    }

    QWidget* window;
};

} // namespace

void reserveTitleWidth(QWidget* window)
{
    LeastWidthKeeper* keeper = LeastWidthKeeper::of(window);
    keeper->title = true;
    keeper->hold();
}

void holdLeastWidth(QWidget* window, int least)
{
    LeastWidthKeeper* keeper = LeastWidthKeeper::of(window);
    keeper->least = std::max(keeper->least, least);
    keeper->hold();
}

namespace {

// Kept by a window that fits its texts: it hears of the language's change
// before its children rename themselves, and fits once they have.
class FitKeeper : public QObject {
public:
    static FitKeeper* of(QWidget* window)
    {
        for (QObject* child : window->children()) {
            if (auto* keeper = dynamic_cast<FitKeeper*>(child))
                return keeper;
        }
        return new FitKeeper(window);
    }

    std::function<QSize()> openingSize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::Show)
            fitted = window->size();
        else if (watched == window && event->type() == QEvent::LanguageChange && !sizedByTheOperator())
            // After the events the change posts (sizes handed up by the widgets renamed).
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        return QObject::eventFilter(watched, event);
    }

    void customEvent(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            fit();
    }

private:
    explicit FitKeeper(QWidget* window)
        : QObject(window)
        , window(window)
    {
        window->installEventFilter(this);
    }

    // The texts renamed before this change may have made the window grow to
    // the least size of its layout; any other size is the operator's, and so
    // is a window maximized.
    bool sizedByTheOperator() const
    {
        const QSize size = window->size();
        return (size != fitted && size != fitted.expandedTo(window->minimumSize()))
               || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }

    void fit()
    {
        if (openingSize)
            window->resize(openingSize());
        else
            window->adjustSize();
        fitted = window->size();
    }

    QWidget* window;
    QSize fitted; // the size it was fitted to
};

} // namespace

void fitToLanguage(QWidget* window, std::function<QSize()> openingSize)
{
    FitKeeper::of(window)->openingSize = std::move(openingSize);
}

namespace {

// A table view's row titles, which take some of its width; a tree has none.
const QHeaderView* rowTitlesOf(const QAbstractItemView* view)
{
    const auto* table = qobject_cast<const QTableView*>(view);
    return table ? table->verticalHeader() : nullptr;
}

// Widens the columns to their titles; the width the view needs to show them all.
int widenToTitles(const QAbstractItemView* view, QHeaderView* header)
{
    int fixedWidth = 0;
    int stretched = 0;
    int widestStretched = 0;
    int lastVisible = -1;
    for (int section = 0; section < header->count(); ++section) {
        if (!header->isSectionHidden(section))
            lastVisible = std::max(lastVisible, header->visualIndex(section));
    }
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int title = header->sectionSizeHint(section);
        const bool stretchedLast = header->stretchLastSection() && header->visualIndex(section) == lastVisible;
        switch (header->sectionResizeMode(section)) {
        case QHeaderView::Stretch:
            // Stretched columns share what is left equally.
            ++stretched;
            widestStretched = std::max(widestStretched, title);
            break;
        case QHeaderView::ResizeToContents:
            fixedWidth += std::max(title, view->sizeHintForColumn(section));
            break;
        case QHeaderView::Interactive:
        case QHeaderView::Fixed:
            if (stretchedLast) {
                // Its own width, which it keeps when there is nothing left to stretch it over.
                header->resizeSection(section, std::max(title, header->defaultSectionSize()));
                fixedWidth += title;
                break;
            }
            if (header->sectionSize(section) < title)
                header->resizeSection(section, title);
            fixedWidth += header->sectionSize(section);
            break;
        }
    }
    // The frame, the row titles when shown and room for a vertical scroll bar.
    int chrome = 2 * view->frameWidth();
    const QHeaderView* rowTitles = rowTitlesOf(view);
    if (rowTitles && !rowTitles->isHidden())
        chrome += rowTitles->sizeHint().width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        chrome += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    return chrome + fixedWidth + stretched * widestStretched;
}

// Kept by a header whose titles were given their room: it gives it again
// when the language changes. The header hears of the change after its view
// and their window, which rename the titles first.
class HeaderRoomKeeper : public QObject {
public:
    HeaderRoomKeeper(QAbstractItemView* view, QHeaderView* header)
        : QObject(header)
        , view(view)
        , header(header)
        , ownMinimumWidth(view->minimumWidth())
    {
        header->installEventFilter(this);
    }

    static HeaderRoomKeeper* of(QAbstractItemView* view, QHeaderView* header)
    {
        for (QObject* child : header->children()) {
            if (auto* keeper = dynamic_cast<HeaderRoomKeeper*>(child))
                return keeper;
        }
        return new HeaderRoomKeeper(view, header);
    }

    void reserve()
    {
        const int wanted = widenToTitles(view, header);
        // What the view needs now, never less than it asked for itself: a
        // title shorter in the new language gives back the room.
        if (room == HeaderRoom::View)
            view->setMinimumWidth(std::max(ownMinimumWidth, wanted));
    }

    HeaderRoom room = HeaderRoom::View;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == header && event->type() == QEvent::LanguageChange)
            reserve();
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view;
    QHeaderView* header;
    const int ownMinimumWidth;
};

void reserveTitles(QAbstractItemView* view, QHeaderView* header, HeaderRoom room)
{
    HeaderRoomKeeper* keeper = HeaderRoomKeeper::of(view, header);
    keeper->room = room;
    keeper->reserve();
}

} // namespace

void reserveHeaderWidth(QTableView* view, HeaderRoom room)
{
    reserveTitles(view, view->horizontalHeader(), room);
}

void reserveHeaderWidth(QTreeView* view, HeaderRoom room)
{
    reserveTitles(view, view->header(), room);
}

void remeasureItems(QComboBox* combo)
{
    // Of the changes QComboBox hears of, only a change of style drops both
    // the size hint and the least size it keeps.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(combo, &styleChange);
}
