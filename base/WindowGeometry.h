#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>

class QWidget;

// The stored geometry of a window when there is one (its place and size win);
// otherwise a first size that shows the window's content: at least `wanted` and
// the window's own size hint. Either way the size is never below what the
// window's form needs now: its minimum size hint and `least` (the form inside a
// scroll area, whose own hint is a small box), for a size stored in another
// language may be too small for this one's texts. All within the free area of
// the window's screen: a place and size stored on a bigger screen are moved
// onto this one and shrunk to it, though never below the form's minimum; a
// maximized or full-screen window stays so. Call it once the window's layout
// is built. True when the stored geometry was restored.
//
// When the language changes while the window is open and the operator has
// not sized it, it takes the size it would open with in the new language
// (fitToLanguage).
bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, QSize wanted = {}, QSize least = {});
// The same for a window whose first size and least size follow its texts:
// `wanted` and `least` give them in the language in use.
bool restoreOrFitGeometry(QWidget* window, const QByteArray& stored, const std::function<QSize()>& wanted,
                          const std::function<QSize()>& least = {});

// Its first part, for a window whose first size is its form's own: the stored
// geometry within the screen as above; false, and the window left as it is,
// when nothing usable is stored.
bool restoreWithinScreen(QWidget* window, const QByteArray& stored, QSize least = {});
