/*
 * Pushes the busy override cursor on construction and restores the previous one on destruction.
 */
#include "base/WaitCursor.h"

#include <QGuiApplication>

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
