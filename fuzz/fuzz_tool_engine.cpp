// Any script with any replies, and the mark of every row against its rule.
//
// An input that starts with the byte 1 is read as choices: a script put
// together from the statements a test script uses (assignments, conditions,
// ternaries, swaps, switches, short circuits, local values and lists) and a
// sequence of replies, so that nearly every input compiles and runs. Any
// other input is the script up to its first zero byte, each further zero
// byte starting a reply.
//
// The engine must neither crash nor hang (the fuzzer's time-out), and every
// row must follow the rule of its mark: a valid row shows only values its
// own reply gave or the script computed from such values, so that
// - a valid row shows numbers only;
// - a row reads the same, mark and values, whatever came before it: the
//   same reply after other histories gives it again;
// - a column named like a function of the language marks every row;
// - a script made of choices is followed, conditions the library folds to a
//   constant included: no row is marked as one quobrin cannot follow.
#include "comm/QMixToken.h"
#include "fuzz/FuzzCheck.h"
#include "testutil/ToolEngine.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using testutil::ToolConfig;
using testutil::ToolDataRow;
using testutil::ToolEngine;

// Takes choices from the input, 0 once it is used up.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data(data), size(size) {}

    unsigned next(unsigned count)
    {
        return at < size ? unsigned(data[at++]) % count : 0;
    }
    bool done() const { return at >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr std::array<const char*, 4> columns{"Xv", "Yv", "Zv", "Temp"};

class ScriptMaker {
public:
    explicit ScriptMaker(Choices& choices) : choices(choices) {}

    std::string script()
    {
        std::string text;
        const unsigned statements = 1 + choices.next(8);
        for (unsigned i = 0; i < statements; ++i)
            text += statement() + '\n';
        return text;
    }

private:
    Choices& choices;
    unsigned locals = 0;
    unsigned depth = 0;

    std::string target() { return columns[choices.next(unsigned(columns.size()))]; }

    std::string value()
    {
        switch (choices.next(locals > 0 ? 9 : 8)) {
        case 0: return std::to_string(int(choices.next(7)) - 3);
        case 1: return "Vc[" + std::to_string(choices.next(2)) + "]";
        case 2: return "null";
        case 8: return "t" + std::to_string(choices.next(locals));
        default: return target();
        }
    }

    std::string expression()
    {
        if (++depth > 3 || choices.next(3) == 0) {
            --depth;
            return value();
        }
        std::string made;
        switch (choices.next(10)) {
        case 0: made = expression() + " + " + expression(); break;
        case 1: made = expression() + " - " + expression(); break;
        case 2: made = expression() + " * " + expression(); break;
        case 3: made = expression() + " / " + expression(); break;
        case 4: made = "(" + condition() + " ? " + expression() + " : " + expression() + ")"; break;
        case 5: made = "min(" + expression() + ", " + expression() + ")"; break;
        case 6: made = "if (" + condition() + ", " + expression() + ", " + expression() + ")"; break;
        case 7: made = "sum(Vc)"; break;
        case 8: made = "~{" + assignment() + "; " + expression() + "}"; break;
        default: made = "abs(" + expression() + ")"; break;
        }
        --depth;
        return made;
    }

    std::string condition()
    {
        static constexpr std::array<const char*, 4> comparisons{" > ", " < ", " == ", " != "};
        const std::string compared = expression() + comparisons[choices.next(unsigned(comparisons.size()))] + expression();
        // Some the expression library folds to a constant, running neither
        // side, and one whose second operand decides nothing.
        static constexpr std::array<const char*, 5> joined{") | 1", ") & 0", ") | (0 <= 1)", ") & (1 < 0)", ") | 0"};
        const unsigned join = choices.next(unsigned(joined.size()) + 3);
        return join < joined.size() ? "(" + compared + joined[join] : compared;
    }

    std::string assignment()
    {
        static constexpr std::array<const char*, 3> operators{" := ", " += ", " -= "};
        return target() + operators[choices.next(unsigned(operators.size()))] + expression();
    }

    std::string statement()
    {
        switch (choices.next(16)) {
        case 12: return "if (" + condition() + ") { " + assignment() + "; " + assignment() + "; } else { " + assignment() + "; }";
        case 13: return "Vc := Vc " + std::string(choices.next(2) ? "+ " : "* ") + expression() + ";";
        case 14: return "swap(" + target() + ", " + target() + ");";
        case 15: return "var t" + std::to_string(locals++) + " {};";
        case 0: return "if (" + condition() + ") " + assignment() + ";";
        case 1: return "if (" + condition() + ") " + assignment() + "; else " + assignment() + ";";
        case 2: return target() + " := " + condition() + " ? " + expression() + " : " + expression() + ";";
        case 3: return target() + " <=> " + target() + ";";
        case 4:
            return "switch { case " + condition() + " : " + assignment() + "; case " + condition() + " : " + assignment()
                   + "; default : " + assignment() + "; }";
        case 5: return "[*] { case " + condition() + " : " + assignment() + "; case " + condition() + " : " + assignment() + "; }";
        case 6: return condition() + " & (" + assignment() + ") > 0;";
        case 7: return "mor(" + condition() + ", (" + assignment() + ") > 0);";
        case 8: {
            const std::string initial = expression();
            return "var t" + std::to_string(locals++) + " := " + initial + ";";
        }
        case 9: return "Vc[" + std::to_string(choices.next(2)) + "] := " + expression() + ";";
        case 10: return "Vc[" + std::to_string(choices.next(2)) + "] <=> " + target() + ";";
        default: return assignment() + ";";
        }
    }
};

// A reply of some of the names, and a list.
QByteArray reply(Choices& choices)
{
    QByteArray text;
    for (const char* name : columns)
        if (choices.next(2) != 0)
            text += QByteArray(name) + ':' + QByteArray::number(int(choices.next(7)) - 3) + ';';
    if (choices.next(4) != 0) {
        text += "Vc:|";
        for (unsigned i = 0, n = 1 + choices.next(3); i < n; ++i)
            text += QByteArray::number(int(choices.next(5)) - 2) + ' ';
        text += '|';
    }
    return text;
}

struct Test {
    QByteArray script;
    QList<QByteArray> replies;
    // Put together from choices: a script quobrin follows.
    bool made = false;
};

Test testOf(const uint8_t* data, size_t size)
{
    Test test;
    if (size > 0 && data[0] == 1) {
        Choices choices(data + 1, size - 1);
        test.script = QByteArray::fromStdString(ScriptMaker(choices).script());
        test.made = true;
        do
            test.replies.append(reply(choices));
        while (!choices.done() && test.replies.size() < 12);
        return test;
    }
    QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    test.script = parts.takeFirst();
    test.replies = parts;
    return test;
}

ToolConfig configOf(const QByteArray& script, QStringList cols)
{
    ToolConfig config;
    config.expr = script;
    config.cols = std::move(cols);
    return config;
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]) && !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    return true;
}

// A reply that gives every name the first reply bound, and the columns, one
// value: whatever came before, the names hold after it what a run on it alone
// leaves, so that it puts a history of its own behind the next reply.
QByteArray everyNameGiven(const QByteArray& firstReply, const QStringList& cols, int value)
{
    const QByteArray number = QByteArray::number(value);
    QByteArray text;
    for (const QString& column : cols)
        text += column.toUtf8() + ':' + number + ';';
    const QMixTokenList items = tokenizeQMixText(std::string_view(firstReply.data(), std::size_t(firstReply.size())));
    for (const QMixToken& item : items.tokens) {
        if (item.kind != QMixToken::Value || (item.quote != 0 && item.quote != '|' && item.quote != ']'))
            continue;
        text += QByteArray(item.name.data(), qsizetype(item.name.size())) + ':';
        if (item.quote == 0) {
            text += number + ';';
            continue;
        }
        text += '|';
        for (std::size_t i = 0; i < qmixTokenToDoubles(item).size(); ++i)
            text += number + ' ';
        text += "|;";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const Test test = testOf(data, size);
    if (test.replies.isEmpty())
        return 0;
    // The names the script uses are its columns: a column no reply gives and
    // the script does not compute marks every row, and would hide the rest.
    QStringList cols;
    for (const char* name : columns)
        if (test.script.contains(name))
            cols.append(QString::fromLatin1(name));
    if (cols.isEmpty())
        cols.append(QStringLiteral("Xv"));
    const ToolConfig config = configOf(test.script, cols);
    ToolEngine engine(config);
    // Each reply again, each time after one that gave every name a value of
    // its own: a row may read otherwise only where it is marked.
    std::array<ToolEngine, 2> others{ToolEngine(config), ToolEngine(config)};
    const std::array<QByteArray, 2> histories{everyNameGiven(test.replies.front(), cols, 5),
                                              everyNameGiven(test.replies.front(), cols, -4)};
    ToolEngine::Result firstResult = ToolEngine::Valid;
    for (qsizetype i = 0; i < test.replies.size(); ++i) {
        ToolDataRow row(test.replies[i], {});
        const ToolEngine::Result result = engine.evaluate(row);
        if (i == 0)
            firstResult = result;
        fuzzRequire(row.values.size() == std::size_t(cols.size()));
        fuzzRequire(row.ok == (result == ToolEngine::Valid));
        fuzzRequire(!test.made || result != ToolEngine::NotFollowed);
        fuzzRequire(!engine.errorText().empty());
        if (row.ok)
            for (double value : row.values)
                fuzzRequire(std::isfinite(value));
        for (std::size_t k = 0; k < others.size(); ++k) {
            if (i == 0) {
                ToolDataRow first(test.replies.front(), {});
                others[k].evaluate(first);
            }
            ToolDataRow history(histories[k], {});
            others[k].evaluate(history);
            ToolDataRow again(test.replies[i], {});
            fuzzRequire(others[k].evaluate(again) == result);
            if (row.ok)
                fuzzRequire(sameValues(again.values, row.values));
        }
    }
    // A column no script can name.
    ToolEngine withFunctionColumn(configOf(test.script, cols + QStringList{"max"}));
    ToolDataRow first(test.replies.front(), {});
    const ToolEngine::Result result = withFunctionColumn.evaluate(first);
    fuzzRequire(result != ToolEngine::Valid);
    if (firstResult == ToolEngine::Valid)
        fuzzRequire(result == ToolEngine::NoVariable);
    return 0;
}
