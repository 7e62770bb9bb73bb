#pragma once

#include "base/WaitCursor.h"

#include <QMetaObject>
#include <QWidget>

class QAction;

// Secondary windows exist at most once per class: an open one is found by its
// class name among the top-level widgets and brought to the front.

// The open top-level window whose class name is exactly className, or null.
QWidget* findTopLevelWindow(const char* className);

// Makes w a closable, deleted-on-close dialog window marked "myApplet", so
// that opening another project file can close it.
void markAsApplet(QWidget* w);

// Every applet window, open or hidden.
QWidgetList appletWindows();

// Closes every applet window and schedules its deletion, as before another
// project file is opened. A window may refuse as its own close asks (changes not
// applied yet): it stays open, and the answer is false.
bool closeAllApplets();

// Shows, raises and activates the window.
void bringToFront(QWidget* window);

// Shows the open window of the class, or creates one through the class's
// invokable constructor without arguments; null when none can be made. A
// window made reads what it shows (a big well takes seconds): the busy
// cursor shows meanwhile.
QWidget* showWindowByMeta(const QMetaObject* meta);

// The same for windows built with arguments: the open one of exactly this
// class, or make() (a new Window*, marked as applet here); then to the front.
template <class Window, class Make>
Window* showSingleWindow(Make&& make)
{
    const WaitCursor wait;
    auto* window = qobject_cast<Window*>(findTopLevelWindow(Window::staticMetaObject.className()));
    if (!window) {
        window = make();
        markAsApplet(window);
    }
    bringToFront(window);
    return window;
}

// Makes the action open the window class: the action's data holds the
// meta-object, read back by showWindowFromAction when it is triggered.
void bindActionToWindow(QAction* action, const QMetaObject* meta);

// Opens the window bound to the action; null when it holds no window class.
QWidget* showWindowFromAction(QAction* action);
