/*
 * The catalogue gives the locale's name; untranslated, "en" gives English names.
 */
#include "base/LanguageLocale.h"

#include <QCoreApplication>

QLocale languageLocale()
{
    return QLocale(QCoreApplication::translate("LanguageLocale", "en", "locale of month and day names in dates"));
}
