/*
 * Sets the organization and application names, which QSettings uses to find its default store, and
 * the version string.
 */
#include "app/ApplicationNames.h"

#include <QCoreApplication>

void setVelmoraApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.59"));
}
