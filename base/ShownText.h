#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Texts that came from outside (a line of a file, the keys it holds) cut to what a
// message can show at once: a refusal quoting a line of a megabyte, or naming fifty
// thousand keys, would make a box wider or taller than any screen and take seconds
// to lay out, while the program stands still.

// Characters of a line a refusal quotes: enough to find it by in an editor.
inline constexpr qsizetype ShownLineChars = 40;
// Names a refusal lists before it gives the count of the others.
inline constexpr qsizetype ShownNames = 5;

// The line without blanks at either end, at most maxChars characters of it and an
// ellipsis where it was cut. Bytes read as Latin-1; a control character (a NUL, a
// tab) shows as its picture (U+2400 on), so that it is seen and ends nothing.
QString lineExcerpt(QByteArrayView line, qsizetype maxChars = ShownLineChars);
QString lineExcerpt(QStringView line, qsizetype maxChars = ShownLineChars);

// The first `shown` names joined by ", ", then "and N more" when there are more.
QString shortNameList(const QStringList& names, qsizetype shown = ShownNames);
