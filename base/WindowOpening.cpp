/*
 * Opens the program's tool windows by their meta-object and keeps one window per class:
 * showWindowByMeta reuses a top-level window whose class name matches, or builds one through
 * newInstance, marks it as an applet and brings it to the front. bindActionToWindow stores the
 * meta-object's address in an action's data, and the triggered action reads it back through
 * showWindowFromAction. Applets are recognised by the "myApplet" property, which appletWindows and
 * closeAllApplets search for across all widgets.
 */
#include "base/WindowOpening.h"

#include "base/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <cstring>

// The name is compared with the most derived class only, so a subclass's window does not match its
// base's name; the first match in allWidgets order is returned.
QWidget* findTopLevelWindow(const char* className)
{
    if (!className)
        return nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->isWindow() && w->windowType() != Qt::Desktop
            && std::strcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

void markAsApplet(QWidget* w)
{
    if (!w)
        return;
    w->setProperty("myApplet", true);
    Qt::WindowFlags flags = w->windowFlags();
    const Qt::WindowType type = w->windowType();
    // Any other type becomes a dialog, with the flag bits outside the type mask kept.
    if (type != Qt::Tool && type != Qt::Dialog)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    // New flags make the window anew, and Qt then takes a place the window
    // already has (restored from its settings) for its frame's: the window
    // would open lower and further right by its frame at every opening.
    const bool placed = w->isWindow() && w->testAttribute(Qt::WA_Moved);
    const QRect geometry = w->geometry();
    w->setWindowFlags(flags);
    if (placed)
        w->setGeometry(geometry);
    // Closing deletes the window, so the next showWindowByMeta for its class builds a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // One Qt gives its first size as it shows takes it anew in each language.
    if (!w->testAttribute(Qt::WA_Resized))
        fitToLanguage(w);
    if (w->windowIcon().isNull())
        w->setWindowIcon(QGuiApplication::windowIcon());
}

QWidgetList appletWindows()
{
    QWidgetList applets;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->isWindow() && w->windowType() != Qt::Desktop && w->property("myApplet").toBool())
            applets << w;
    }
    return applets;
}

bool closeAllApplets()
{
    bool closed = true;
    for (QWidget* w : appletWindows()) {
        // A window that ignores its close is left open and makes the result false, while the
        // remaining applets are still closed.
        if (w->close())
            w->deleteLater();
        else
            closed = false;
    }
    return closed;
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* showWindowByMeta(const QMetaObject* meta)
{
    if (!meta)
        return nullptr;
    const WaitCursor wait;
    QWidget* window = findTopLevelWindow(meta->className());
    if (!window) {
        // Null when the class has no invokable constructor taking no arguments.
        QObject* object = meta->newInstance();
        if (!object)
            return nullptr;
        window = qobject_cast<QWidget*>(object);
        if (!window) {
            delete object;
            return nullptr;
        }
        markAsApplet(window);
    }
    bringToFront(window);
    return window;
}

void bindActionToWindow(QAction* action, const QMetaObject* meta)
{
    if (!action)
        return;
    // Stored as quint64 so that showWindowFromAction can tell this data from other data by its
    // type; a null meta-object is stored as 0, which shows nothing.
    action->setData(QVariant::fromValue(quint64(reinterpret_cast<quintptr>(meta))));
    QObject::connect(action, &QAction::triggered, action, [action] { showWindowFromAction(action); });
}

QWidget* showWindowFromAction(QAction* action)
{
    if (!action)
        return nullptr;
    // Only data stored by bindActionToWindow is taken as an address.
    const QVariant data = action->data();
    if (data.typeId() != QMetaType::ULongLong)
        return nullptr;
    const quint64 address = data.toULongLong();
    if (address == 0)
        return nullptr;
    return showWindowByMeta(reinterpret_cast<const QMetaObject*>(quintptr(address)));
}
