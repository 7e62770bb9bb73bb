#pragma once

#include <QtGlobal>

#include <type_traits>

// Calls line(text) for each line of a text held whole (QStringView or
// QByteArrayView), without its line end. A line ends at LF, CR LF or a lone
// CR, so that a text written on any system reads alike; a last line without
// an end is a line too, and no empty line follows a text's last line end.
// A line(text) that returns a bool stops the reading with false.
template <typename View, typename Line>
void forEachTextLine(View text, Line&& line)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if constexpr (std::is_same_v<std::invoke_result_t<Line&, View>, bool>) {
            if (!line(text.sliced(start, end - start)))
                return;
        } else {
            line(text.sliced(start, end - start));
        }
        const bool crLf = end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
}
