#include "logs/ReportName.h"

#include <algorithm>

QString reportFileName(const QString& name)
{
    QString safe = name.trimmed();
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    const bool dotsOnly = std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; });
    return dotsOnly ? QString() : safe;
}
