#include "comm/QMixTextFile.h"

#include "base/AsciiText.h"
#include "base/TextLines.h"
#include "comm/QMixToken.h"

#include <QCoreApplication>

#include <string>

namespace {

// Enough of a line to find it by in an editor.
constexpr std::size_t ShownBytes = 40;

QString unreadableText(QByteArrayView line)
{
    const std::string_view text = trimmedAscii(std::string_view(line.data(), size_t(line.size())));
    QString shown = QString::fromLatin1(text.data(), qsizetype(std::min(text.size(), ShownBytes)));
    if (text.size() > ShownBytes)
        shown += QChar(0x2026);
    return QCoreApplication::translate("QMixTextFile", "\"%1\" cannot be read as configuration entries").arg(shown);
}

} // namespace

std::optional<QMixValueMap> parseQMixFileText(QByteArrayView bytes, QString* error)
{
    QMixValueMap map;
    QString refusal;
    forEachNumberedTextLine(bytes, [&](qsizetype number, QByteArrayView line) {
        // Ended as in a whole text, so that a name last on its line takes an empty value.
        const std::string text = std::string(line.data(), size_t(line.size())) + '\n';
        QMixTokenizer tokenizer(text);
        while (tokenizer.next())
            addQMixCommand(map, tokenizer.token);
        // Past the last entry the tokenizer finds no name among the separators left: the line was read whole.
        if (tokenizer.error == QMixTextOk || (tokenizer.error == QMixTextShortName && tokenizer.rest.empty()))
            return true;
        refusal = textLineError(number, unreadableText(line));
        return false;
    });
    if (refusal.isEmpty())
        return map;
    if (error)
        *error = refusal;
    return std::nullopt;
}
