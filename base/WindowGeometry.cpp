#include "base/WindowGeometry.h"

#include <QScreen>
#include <QWidget>

namespace {

// Room left for the window manager's frame and title bar.
constexpr QSize FrameAllowance(16, 48);

QSize withinScreen(const QWidget* window, QSize size)
{
    if (const QScreen* screen = window->screen())
        return size.boundedTo(screen->availableGeometry().size() - FrameAllowance);
    return size;
}

} // namespace

bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, QSize wanted, QSize least)
{
    const QSize needed = window->minimumSizeHint().expandedTo(least);
    if (!stored.isEmpty() && window->restoreGeometry(stored)) {
        const QSize restored = window->size();
        const QSize grown = restored.expandedTo(withinScreen(window, needed));
        if (grown != restored)
            window->resize(grown);
        return true;
    }
    window->resize(withinScreen(window, window->sizeHint().expandedTo(needed).expandedTo(wanted)));
    return false;
}
