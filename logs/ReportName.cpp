/*
 * Turns a report name into a folder and file name, giving empty for names of dots only.
 */
#include "logs/ReportName.h"

#include "base/SafeFileName.h"

#include <algorithm>

QString reportFileName(const QString& name)
{
    const QString safe = withSafeFileChars(name.trimmed());
    const bool dotsOnly = std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; });
    return dotsOnly ? QString() : safe;
}
