#include "logs/ReportName.h"

#include <algorithm>

QString withSafeFileChars(QString name)
{
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return name;
}

QString reportFileName(const QString& name)
{
    const QString safe = withSafeFileChars(name.trimmed());
    const bool dotsOnly = std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; });
    return dotsOnly ? QString() : safe;
}
