#pragma once

#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QtGlobal>

namespace testsupport {

// The child widget of that class and object name; the test stops when there is none.
template <class T>
T* child(const QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s named %s in %s", T::staticMetaObject.className(), name, parent->metaObject()->className());
    return widget;
}

// The one visible top-level window of that class, or null; the test stops when there are more.
template <class T>
T* visibleTopLevel()
{
    T* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
            if (found)
                qFatal("more than one %s is open", T::staticMetaObject.className());
            found = window;
        }
    }
    return found;
}

} // namespace testsupport
