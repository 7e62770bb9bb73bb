#pragma once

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

} // namespace testsupport
