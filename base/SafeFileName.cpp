/*
 * Makes names usable as file names by replacing separators and control characters, then cutting
 * them to a byte bound in UTF-8.
 */
#include "base/SafeFileName.h"

namespace {

constexpr qsizetype MaxSuggestedBytes = 200;

} // namespace

QString withSafeFileChars(QString name)
{
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return name;
}

QString suggestedFileName(const QString& name)
{
    QString safe = withSafeFileChars(name);
    safe.replace(u'"', u'_');
    qsizetype bytes = safe.toUtf8().size();
    // Example: a name of 201 ASCII bytes loses its last character, while one ending in a two-byte
    // character ends at 199 bytes.
    while (bytes > MaxSuggestedBytes) {
        // A character outside the first plane is two halves: both go.
        const qsizetype cut = safe.size() > 1 && safe.back().isLowSurrogate() ? 2 : 1;
        bytes -= safe.right(cut).toUtf8().size();
        safe.chop(cut);
    }
    return safe;
}
