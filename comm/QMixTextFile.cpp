#include "comm/QMixTextFile.h"

#include "base/AsciiText.h"
#include "base/ShownText.h"
#include "base/TextLines.h"
#include "comm/QMixToken.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The texts of the reader, in a translation context of their own.
struct QMixTextFile {
    Q_DECLARE_TR_FUNCTIONS(QMixTextFile)
};

QString shown(std::string_view text)
{
    return lineExcerpt(QByteArrayView(text.data(), qsizetype(text.size())));
}

bool isList(const QMixToken& token)
{
    return token.quote == '|' || token.quote == ']';
}

// The kind a tool's reply would give the token (qmixTokenValue): what an unknown key's value must read as.
QMixValueKind kindOfText(const QMixToken& token)
{
    if (isList(token))
        return std::holds_alternative<std::vector<double>>(qmixTokenValue(token).value) ? QMixDoubleList : QMixIntList;
    if (token.quote != 0)
        return QMixString;
    if (token.value.empty())
        return QMixEmpty;
    return std::holds_alternative<double>(qmixTokenValue(token).value) ? QMixDouble : QMixInt;
}

std::optional<int> wholeInt(const QMixToken& token, std::string_view text)
{
    return integerText<std::int32_t>(text, token.format == 'h' ? 16 : 10);
}

std::optional<double> wholeDouble(const QMixToken& token, std::string_view text)
{
    if (token.format == 'h') {
        const std::optional<std::uint32_t> value = integerText<std::uint32_t>(text, 16);
        return value ? std::optional<double>(*value) : std::nullopt;
    }
    // Blanks before it, as a reply's reader passes them over.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return doubleText(text);
}

template <typename T, typename Reader>
std::optional<QMixValue> wholeList(const QMixToken& token, Reader read)
{
    std::vector<T> list;
    for (std::string_view element : splitQMixList(token)) {
        const std::optional<T> number = read(token, element);
        if (!number)
            return std::nullopt;
        list.push_back(*number);
    }
    return list;
}

// The token's value read whole in the kind its text shows (as a tool's reply is read,
// qmixTokenValue); none when what is written there is not read so whole.
std::optional<QMixValue> wholeValue(const QMixToken& token, QMixValueKind kind)
{
    switch (kind) {
    case QMixEmpty: return QMixValue{};
    case QMixInt:
        if (const std::optional<int> value = wholeInt(token, token.value))
            return *value;
        return std::nullopt;
    case QMixDouble:
        if (const std::optional<double> value = wholeDouble(token, token.value))
            return *value;
        return std::nullopt;
    case QMixString: return std::string(token.value);
    case QMixIntList: return wholeList<int>(token, wholeInt);
    case QMixDoubleList: return wholeList<double>(token, wholeDouble);
    }
    return std::nullopt;
}

// The value as a key of that kind holds it: a whole number is a number too; none when it is not one.
std::optional<QMixValue> asKind(QMixValue value, QMixValueKind kind)
{
    if (value.index() == std::size_t(kind))
        return value;
    if (const auto* number = std::get_if<int>(&value); number && kind == QMixDouble)
        return double(*number);
    if (const auto* list = std::get_if<std::vector<int>>(&value); list && kind == QMixDoubleList)
        return std::vector<double>(list->begin(), list->end());
    return std::nullopt;
}

bool beginsAsKey(std::string_view name)
{
    return !name.empty() && (isAsciiLetter(name.front()) || name.front() == '_' || name.front() == '@');
}

// Why the token is not taken; empty when it is, its value then in *value.
QString refusalOf(const QMixToken& token, const QMixFileRules& rules, QMixValue* value)
{
    const QString key = shown(token.name);
    if (!beginsAsKey(token.name))
        return QMixTextFile::tr("\"%1\" is no key: a key begins with a letter").arg(key);
    if (token.value.find('\0') != std::string_view::npos)
        return QMixTextFile::tr("the value of %1 holds a NUL byte, which no value may hold").arg(key);
    const std::optional<QMixValueKind> known = rules.kindOf ? rules.kindOf(token.name) : std::nullopt;
    std::optional<QMixValue> read = wholeValue(token, kindOfText(token));
    if (read && known)
        read = asKind(std::move(*read), *known);
    if (!read) {
        if (known)
            return QMixTextFile::tr("%1 holds %2: \"%3\" is none").arg(key, qmixKindText(*known), shown(token.value));
        return QMixTextFile::tr("the value of %1, \"%2\", is no number (a text is written in double quotes)")
            .arg(key, shown(token.value));
    }
    if (rules.range) {
        if (const std::optional<QString> range = rules.range(token.name, *read))
            return QMixTextFile::tr("%1 holds %2: \"%3\" is not one").arg(key, *range, shown(token.value));
    }
    *value = std::move(*read);
    return {};
}

} // namespace

QString qmixKindText(QMixValueKind kind)
{
    switch (kind) {
    case QMixInt: return QMixTextFile::tr("a whole number");
    case QMixDouble: return QMixTextFile::tr("a number");
    case QMixString: return QMixTextFile::tr("a text");
    case QMixIntList: return QMixTextFile::tr("a list of whole numbers");
    case QMixDoubleList: return QMixTextFile::tr("a list of numbers");
    case QMixEmpty: break;
    }
    return QMixTextFile::tr("nothing");
}

std::optional<QMixValueMap> parseQMixFileText(QByteArrayView bytes, QString* error, const QMixFileRules& rules)
{
    QMixValueMap map;
    QString refusal;
    forEachNumberedTextLine(bytes, [&](qsizetype number, QByteArrayView line) {
        // Ended as in a whole text, so that a name last on its line takes an empty value.
        const std::string text = std::string(line.data(), size_t(line.size())) + '\n';
        QMixTokenizer tokenizer(text);
        while (tokenizer.next()) {
            const QMixToken& token = tokenizer.token;
            if (token.kind != QMixToken::Value && token.kind != QMixToken::Call)
                continue;
            QMixValue value;
            if (const QString why = refusalOf(token, rules, &value); !why.isEmpty()) {
                refusal = textLineError(number, why);
                return false;
            }
            auto entry = map.find(token.name);
            if (entry == map.end())
                entry = map.emplace(std::string(token.name), QMixParam{}).first;
            entry->second = {std::move(value), token.separator == ':'};
        }
        // Past the last entry the tokenizer finds no name among the separators left: the line was read whole.
        if (tokenizer.error == QMixTextOk || (tokenizer.error == QMixTextShortName && tokenizer.rest.empty()))
            return true;
        refusal = textLineError(number, QMixTextFile::tr("\"%1\" cannot be read as configuration entries").arg(shown(text)));
        return false;
    });
    if (refusal.isEmpty())
        return map;
    if (error)
        *error = refusal;
    return std::nullopt;
}
