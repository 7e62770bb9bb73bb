#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <type_traits>

// The text without the UTF-8 byte order mark (U+FEFF in a string) that editors
// saving UTF-8 may put first: it is no part of the first line.
template <typename View>
View withoutByteOrderMark(View text)
{
    if constexpr (std::is_same_v<View, QStringView>) {
        if (text.startsWith(QChar(0xFEFF)))
            return text.sliced(1);
    } else if (text.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
        return text.sliced(3);
    }
    return text;
}

// Calls line(number, text) for each line of a text held whole (QStringView or
// QByteArrayView), numbered from 1, without its line end. A line ends at LF,
// CR LF, LF CR or a lone CR, so that a text written on any system reads alike
// and each line is numbered as an editor shows it; a last
// line without an end is a line too, and no empty line follows a text's last
// line end. A byte order mark before the first line is left out. A line(...)
// that returns a bool stops the reading with false.
template <typename View, typename Line>
void forEachNumberedTextLine(View text, Line&& line)
{
    text = withoutByteOrderMark(text);
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype number = 1; start < size; ++number) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if constexpr (std::is_same_v<std::invoke_result_t<Line&, qsizetype, View>, bool>) {
            if (!line(number, text.sliced(start, end - start)))
                return;
        } else {
            line(number, text.sliced(start, end - start));
        }
        // CR LF, or LF CR as some systems write it, is one line end.
        const bool pair = end + 1 < size && text[end + 1] != text[end]
                          && (text[end + 1] == u'\n' || text[end + 1] == u'\r');
        start = end + (pair ? 2 : 1);
    }
}

// The same, calling line(text) without the number.
template <typename View, typename Line>
void forEachTextLine(View text, Line&& line)
{
    forEachNumberedTextLine(text, [&line](qsizetype, View lineText) { return line(lineText); });
}

// The operator's words for a line of a file that cannot be read: "Line 12: why".
QString textLineError(qsizetype number, const QString& reason);
