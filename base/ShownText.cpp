/*
 * Shortens outside text for messages: a line is trimmed, cut and given visible control characters,
 * and a name list is cut to a count.
 */
#include "base/ShownText.h"

#include <QCoreApplication>

namespace {

QChar shownChar(char16_t c)
{
    // Example: a tab (0x09) becomes U+2409, and DEL (0x7F) becomes U+2421.
    if (c < 0x20)
        return QChar(char16_t(0x2400 + c));
    if (c == 0x7F)
        return QChar(char16_t(0x2421));
    return QChar(c);
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

char16_t unitAt(QByteArrayView line, qsizetype i)
{
    // The byte goes through unsigned char, so a byte from 0x80 up gives its Latin-1 code point
    // rather than a negative value.
    return char16_t(static_cast<unsigned char>(line[i]));
}

char16_t unitAt(QStringView line, qsizetype i)
{
    return line[i].unicode();
}

template <typename View>
QString excerpt(View line, qsizetype maxChars)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(unitAt(line, begin)))
        ++begin;
    while (end > begin && isBlank(unitAt(line, end - 1)))
        --end;
    // Example: "  abcdef  " with maxChars 3 keeps indices 2 to 4 and gives "abc…".
    const qsizetype kept = std::min(end - begin, maxChars);
    QString shown;
    shown.reserve(kept + 1);
    for (qsizetype i = begin; i < begin + kept; ++i)
        shown += shownChar(unitAt(line, i));
    if (end - begin > kept)
        shown += QChar(0x2026);
    return shown;
}

} // namespace

QString lineExcerpt(QByteArrayView line, qsizetype maxChars)
{
    return excerpt(line, maxChars);
}

QString lineExcerpt(QStringView line, qsizetype maxChars)
{
    return excerpt(line, maxChars);
}

QString shortNameList(const QStringList& names, qsizetype shown)
{
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    // Example: seven names with shown at 5 give the first five names followed by "and 2 more".
    return QCoreApplication::translate("ShownText", "%1 and %2 more")
        .arg(names.first(shown).join(QStringLiteral(", ")))
        .arg(names.size() - shown);
}
