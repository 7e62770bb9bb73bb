#pragma once

#include <QMetaObject>

class QAction;
class QWidget;

// Secondary windows exist at most once per class: an open one is found by its
// class name among the top-level widgets and brought to the front.

// The open top-level window whose class name is exactly className, or null.
QWidget* findTopLevelWindow(const char* className);

// Makes w a closable, deleted-on-close dialog window marked "myApplet", so
// that opening another project file can close it.
void markAsApplet(QWidget* w);

// Shows the open window of the class, or creates one through the class's
// invokable constructor without arguments; null when none can be made.
QWidget* showWindowByMeta(const QMetaObject* meta);

// Makes the action open the window class: the action's data holds the
// meta-object, read back by showWindowFromAction when it is triggered.
void bindActionToWindow(QAction* action, const QMetaObject* meta);

// Opens the window bound to the action; null when it holds no window class.
QWidget* showWindowFromAction(QAction* action);
