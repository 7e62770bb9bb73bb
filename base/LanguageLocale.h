#pragma once

#include <QLocale>

// The locale of the language the program's texts are in, for the names of
// months and days in dates: the catalogue names it, and the source texts are
// English. Only names are taken from it; numbers keep the program's own form.
QLocale languageLocale();
