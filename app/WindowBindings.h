#pragma once

#include <QMetaObject>

#include <span>

class QWidget;
class vMainWnd;

// How a menu action of the main window opens its window: through the window
// class's meta-object (one instance, made without arguments), or through an
// opener that builds it with what it needs from the main window.
struct WindowBinding {
    const char* action;                                // object name of the action
    const QMetaObject* window = nullptr;
    QWidget* (*open)(vMainWnd& main, bool checked) = nullptr;
};

// Every window the menus can open. An action that neither this table nor the
// main window itself handles stays disabled until its window is built.
std::span<const WindowBinding> windowBindings();
