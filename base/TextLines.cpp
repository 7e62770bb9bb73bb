/*
 * Builds the translated "Line N: reason" message for a bad line.
 */
#include "base/TextLines.h"

#include <QCoreApplication>

QString textLineError(qsizetype number, const QString& reason)
{
    return QCoreApplication::translate("TextLines", "Line %1: %2").arg(number).arg(reason);
}
