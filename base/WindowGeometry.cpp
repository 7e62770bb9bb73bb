#include "base/WindowGeometry.h"

#include "base/WidgetHelpers.h"

#include <QDataStream>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Room left for the window manager's frame and title bar: the frame is not
// known before the window is shown.
constexpr QMargins FrameAllowance(8, 40, 8, 8);

// Where the window's inside may lie on the screen it opens on; empty without a screen.
QRect freeArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().marginsRemoved(FrameAllowance) : QRect();
}

QSize withinScreen(const QWidget* window, QSize size)
{
    const QRect area = freeArea(window);
    return area.isValid() ? size.boundedTo(area.size()) : size;
}

// The start of a span of `length` moved into [first, first + room): to the
// start when it does not fit.
int placedWithin(int start, int length, int first, int room)
{
    return std::max(first, std::min(start, first + room - length));
}

// At least `needed`, within the free area, though never below the form's minimum.
QSize neededWithinScreen(const QWidget* window, QSize size, QSize needed)
{
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    return withinScreen(window, size.expandedTo(needed)).expandedTo(least);
}

// Qt brings back a stored geometry as it was unless it lies off every screen:
// one stored on a bigger screen keeps its size and place, its edges and status
// bar out of reach. Shrunk to the free area, though never below the form's
// minimum, and then moved into it.
void keepOnScreen(QWidget* window, QSize needed)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect area = freeArea(window);
    if (!area.isValid())
        return;
    const QRect restored = window->geometry();
    const QSize size = neededWithinScreen(window, restored.size(), needed);
    const QRect placed(placedWithin(restored.x(), size.width(), area.left(), area.width()),
                       placedWithin(restored.y(), size.height(), area.top(), area.height()), size.width(),
                       size.height());
    if (placed != restored)
        window->setGeometry(placed);
}

// Qt takes a geometry cut short for a whole one and reads zeros past its end:
// read its fields as Qt does first, and take it only when all are there.
bool isWholeGeometry(const QByteArray& stored)
{
    QDataStream stream(stored);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    qint32 screenWidth = 0;
    QRect inside;
    if (major > 1)
        stream >> screenWidth;
    if (major > 2)
        stream >> inside;
    return stream.status() == QDataStream::Ok;
}

// The stored geometry as Qt brings it back; false when nothing usable is
// stored. Nothing is measured before the restore: a layout measured before
// the window has its size lays its menu bar out for another width.
bool restoreStored(QWidget* window, const QByteArray& stored)
{
    return isWholeGeometry(stored) && window->restoreGeometry(stored);
}

} // namespace

bool restoreWithinScreen(QWidget* window, const QByteArray& stored, QSize least)
{
    if (!restoreStored(window, stored))
        return false;
    keepOnScreen(window, window->minimumSizeHint().expandedTo(least));
    return true;
}

bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, QSize wanted, QSize least)
{
    return restoreOrFitGeometry(window, stored, [wanted] { return wanted; }, [least] { return least; });
}

bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, const std::function<QSize()>& wanted,
                          const std::function<QSize()>& least)
{
    // What the form needs in the language in use.
    const auto needed = [window, least] { return window->minimumSizeHint().expandedTo(least ? least() : QSize()); };
    if (restoreStored(window, stored)) {
        // Opened in another language it comes back at the stored size, grown to what the form needs there.
        const QSize restored = window->size();
        keepOnScreen(window, needed());
        fitToLanguage(window, [window, restored, needed] { return neededWithinScreen(window, restored, needed()); });
        return true;
    }
    const auto first = [window, wanted, needed] {
        return withinScreen(window, window->sizeHint().expandedTo(needed()).expandedTo(wanted ? wanted() : QSize()));
    };
    window->resize(first());
    fitToLanguage(window, first);
    return false;
}
