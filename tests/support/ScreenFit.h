#pragma once

#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace testsupport {

// A place and size the operator gave a window on a screen bigger than the
// tests' own (800×600 unless a test sets another): its right and bottom edges
// lie off the smaller screen.
inline const QRect PlaceOnBiggerScreen(405, 102, 998, 716);

// Empty when the window's frame lies within the available area of its
// screen; otherwise both, to be shown.
inline QString beyondScreen(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    if (area.contains(frame))
        return {};
    return QStringLiteral("frame %1,%2 %3x%4 beyond %5,%6 %7x%8")
        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
        .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

} // namespace testsupport
