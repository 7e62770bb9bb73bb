#pragma once

#include <QByteArray>
#include <QSize>

class QWidget;

// The stored geometry of a window when there is one (it always wins); otherwise
// a first size that shows the window's content: at least `wanted` and the
// window's own size hint, within the free area of its screen. True when the
// stored geometry was restored.
bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, QSize wanted = {});
