#include "base/WindowGeometry.h"

#include <QScreen>
#include <QWidget>

namespace {

// Room left for the window manager's frame and title bar.
constexpr QSize FrameAllowance(16, 48);

} // namespace

bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, QSize wanted)
{
    if (!stored.isEmpty() && window->restoreGeometry(stored))
        return true;
    QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(wanted);
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size() - FrameAllowance);
    window->resize(size);
    return false;
}
