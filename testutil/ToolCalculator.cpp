#include "testutil/ToolCalculator.h"

#include "base/AsciiText.h"
#include "comm/QMixValue.h"
#include "testutil/ExpressionLibrary.h"
#include "testutil/ScriptSafety.h"
#include "testutil/ScriptSyntax.h"
#include "testutil/ScriptTokens.h"
#include "testutil/ScriptValidity.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace testutil {

namespace {

using SymbolTable = exprtk::symbol_table<double>;
using Expression = exprtk::expression<double>;
using Parser = exprtk::parser<double>;
using Token = exprtk::lexer::token;

// The library's default compile options: replacer, joiner, numeric, bracket,
// sequence and commutative checks, strength reduction; and the names the
// script reads are collected.
constexpr std::size_t compileOptions = 127 | Parser::settings_t::e_collect_vars;

Parser::settings_t parserSettings()
{
    // Nothing bounds a loop's turns across nesting, so a script has none.
    // The compiler and the run recurse along the expression's depth.
    Parser::settings_t settings(compileOptions);
    settings.disable_control_structure(Parser::settings_t::e_ctrl_for_loop)
        .disable_control_structure(Parser::settings_t::e_ctrl_while_loop)
        .disable_control_structure(Parser::settings_t::e_ctrl_repeat_loop);
    settings.set_max_stack_depth(ToolCalculator::maxNesting * 4);
    settings.set_max_node_depth(ToolCalculator::maxExpressionDepth);
    return settings;
}

// The value of a text that folds to a constant on its own, without symbols.
// A plain whole number, the usual index, is read without the compiler, whose
// making costs more than the rest of a short script.
std::optional<double> constantValue(const std::string& text, std::optional<Parser>& parser)
{
    const std::string_view digits = trimmedAscii(text);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
        return double(number);
    if (!parser)
        parser.emplace(parserSettings());
    Expression expression;
    if (!parser->compile(text, expression) || !exprtk::expression_helper<double>::is_constant(expression))
        return std::nullopt;
    return expression.value();
}

// The token that closes the square bracket at `open`, or none.
std::optional<std::size_t> closingBracket(exprtk::lexer::generator& tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].type == Token::e_lsqrbracket)
            ++depth;
        else if (tokens[i].type == Token::e_rsqrbracket && --depth == 0)
            return i;
    }
    return std::nullopt;
}

bool opens(const Token& token)
{
    return token.type == Token::e_lbracket || token.type == Token::e_lsqrbracket || token.type == Token::e_lcrlbracket;
}

bool closes(const Token& token)
{
    return token.type == Token::e_rbracket || token.type == Token::e_rsqrbracket || token.type == Token::e_rcrlbracket;
}

// Why the script is refused before compiling, or an empty text.
//
// The library checks a constant index against the vector's length but reads
// any other index unchecked, so every "name[...]" must fold to a constant;
// local vectors ("var name[size]") are bounded together.
//
// Without loops a script runs each statement once, so what one evaluation
// costs follows from its text: its size, its statements, its nesting, and
// the vector elements its whole-vector operands touch (each such operand also
// costs a temporary vector of its length when compiled).
std::string refusal(const std::string& script, std::unordered_map<std::string, std::size_t> vectorSizes)
{
    constexpr double indexLimit = 2147483648.0; // the library reads indexes as 32-bit integers
    if (script.size() > ToolCalculator::maxScriptBytes)
        return fmt::format("The script is longer than {} bytes", ToolCalculator::maxScriptBytes);
    exprtk::lexer::generator tokens;
    if (!tokens.process(script))
        return {}; // the compiler reports it
    std::optional<Parser> indexParser;
    double localElements = 0;
    double touched = 0;
    std::size_t statements = 1;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type == Token::e_eof && ++statements > ToolCalculator::maxStatements)
            return fmt::format("The script has more than {} statements", ToolCalculator::maxStatements);
        if (opens(tokens[i]) && ++depth > ToolCalculator::maxNesting)
            return fmt::format("The script nests deeper than {} brackets", ToolCalculator::maxNesting);
        if (closes(tokens[i]) && depth > 0)
            --depth;
        const std::string& name = tokens[i].value;
        if (tokens[i].type != Token::e_symbol || exprtk::details::is_reserved_word(name))
            continue;
        const bool indexed = i + 1 < tokens.size() && tokens[i + 1].type == Token::e_lsqrbracket;
        if (!indexed) {
            if (const auto vector = vectorSizes.find(name); vector != vectorSizes.end())
                touched += double(vector->second);
            if (touched > ToolCalculator::maxElementsTouched)
                return fmt::format("The script touches more than {} vector values", ToolCalculator::maxElementsTouched);
            continue;
        }
        const std::optional<std::size_t> close = closingBracket(tokens, i + 1);
        if (!close)
            return {};
        const bool declared = i > 0 && tokens[i - 1].type == Token::e_symbol && exprtk::details::imatch(tokens[i - 1].value, "var");
        // The library reads "name[i]" on a number as the number times i.
        if (!declared && !vectorSizes.contains(name))
            return fmt::format("'{}' is not a list: it takes no index", name);
        if (*close == i + 2)
            continue; // "name[]", the vector's length
        const std::size_t from = tokens[i + 2].position;
        const std::optional<double> index = constantValue(script.substr(from, tokens[*close].position - from), indexParser);
        if (!index)
            return fmt::format("Index of '{}' is not a constant", name);
        if (!(*index >= 0 && *index < indexLimit))
            return fmt::format("Index of '{}' is out of range", name);
        if (declared) {
            localElements += *index;
            if (localElements > ToolCalculator::maxLocalVectorElements)
                return fmt::format("Local vectors hold more than {} values", ToolCalculator::maxLocalVectorElements);
            vectorSizes[name] = std::size_t(*index);
            touched += *index;
        }
    }
    return {};
}

// A list value between bars or square brackets.
bool isList(const QMixToken& token)
{
    return token.quote == '|' || token.quote == ']';
}

bool isScalar(const QMixToken& token)
{
    return token.quote == 0;
}

bool assigns(const Token& token)
{
    switch (token.type) {
    case Token::e_assign:
    case Token::e_addass:
    case Token::e_subass:
    case Token::e_mulass:
    case Token::e_divass:
    case Token::e_modass:
    case Token::e_swap: return true;
    default: return false;
    }
}

// The names the script gives a value to, as its text reads, whether it
// compiles or not: the name before an assignment, and both sides of a swap.
std::set<std::string, std::less<>> assignedNames(const std::string& script)
{
    std::set<std::string, std::less<>> names;
    exprtk::lexer::generator tokens;
    if (!tokens.process(script))
        return names;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!assigns(tokens[i + 1]))
            continue;
        if (tokens[i].type == Token::e_symbol)
            names.insert(tokens[i].value);
        if (tokens[i + 1].type == Token::e_swap && i + 2 < tokens.size() && tokens[i + 2].type == Token::e_symbol)
            names.insert(tokens[i + 2].value);
    }
    return names;
}

// The symbols the script's text names.
std::set<std::string, std::less<>> symbolsOf(const std::string& script)
{
    std::set<std::string, std::less<>> symbols;
    exprtk::lexer::generator tokens;
    if (tokens.process(script))
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].type == Token::e_symbol)
                symbols.insert(tokens[i].value);
    return symbols;
}

// The item each bound name takes from a reply: the last of its kind that
// spells the name, or, when the reply does not spell it at all, the last
// that spells it in another case.
class ReplyItems {
public:
    explicit ReplyItems(const QMixTokenList& reply)
    {
        for (const QMixToken& token : reply.tokens) {
            if (token.kind != QMixToken::Value)
                continue;
            spelled.insert(token.name);
            if (isList(token))
                lists.keep(token);
            else if (isScalar(token))
                scalars.keep(token);
        }
    }

    const QMixToken* list(std::string_view name) const { return lists.find(name, spelled.contains(name)); }
    const QMixToken* scalar(std::string_view name) const { return scalars.find(name, spelled.contains(name)); }

private:
    struct Last {
        std::map<std::string_view, const QMixToken*> spelled;
        std::map<std::string_view, const QMixToken*, QMixKeyLess> anyCase;

        void keep(const QMixToken& token)
        {
            spelled[token.name] = &token;
            anyCase[token.name] = &token;
        }
        const QMixToken* find(std::string_view name, bool spelledSo) const
        {
            if (spelledSo) {
                const auto item = spelled.find(name);
                return item == spelled.end() ? nullptr : item->second;
            }
            const auto item = anyCase.find(name);
            return item == anyCase.end() ? nullptr : item->second;
        }
    };

    std::set<std::string_view> spelled;
    Last lists;
    Last scalars;
};

// The script with the outcome of each recorded part kept in `record`: each
// part's text becomes "(record[i] := (part))", which has the part's value.
std::string recordingScript(const std::string& script, const std::vector<ScriptSpan>& parts, const std::string& record)
{
    // Where text goes in: at the same place, a part closes before another
    // opens, an inner part closes before an outer one and an outer part
    // opens before an inner one.
    struct Insertion {
        std::size_t position;
        bool opens;
        std::size_t extent; // the other end of its part
        std::string text;
    };
    std::vector<Insertion> insertions;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        insertions.push_back({parts[i].begin, true, parts[i].end, "(" + record + "[" + std::to_string(i) + "] := ("});
        insertions.push_back({parts[i].end, false, parts[i].begin, "))"});
    }
    std::sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) {
        if (a.position != b.position)
            return a.position < b.position;
        if (a.opens != b.opens)
            return !a.opens;
        return a.extent > b.extent;
    });
    std::string recorded;
    recorded.reserve(script.size() + insertions.size() * (record.size() + 16));
    std::size_t copied = 0;
    for (const Insertion& insertion : insertions) {
        recorded.append(script, copied, insertion.position - copied);
        recorded += insertion.text;
        copied = insertion.position;
    }
    recorded.append(script, copied);
    return recorded;
}

// The text of a part the library may fold, as the text recording the
// conditions reads, each short circuit it folds put as its value; none when
// the parts do not follow each other in the text.
std::optional<std::string> foldedText(const ScriptNode& node, const std::string& script)
{
    if ((node.kind == ScriptNode::AndThen || node.kind == ScriptNode::OrElse) && node.constant)
        return *node.constant == 0 ? "(0)" : "(1)";
    std::string text;
    std::size_t copied = node.begin;
    for (const ScriptNode& child : node.children) {
        if (child.begin < copied || child.end > node.end)
            return std::nullopt;
        text.append(script, copied, child.begin - copied);
        const std::optional<std::string> part = foldedText(child, script);
        if (!part)
            return std::nullopt;
        text += *part;
        copied = child.end;
    }
    return text.append(script, copied, node.end - copied);
}

// Finds the short circuits "a & b" and "a | b" the library folds whole in
// the text that records the conditions, running neither operand: those whose
// second operand folds to a value that decides them (0 for "&", any other
// for "|"). Each is marked with its constant, so that the run is followed as
// the library made it. The library itself says what folds; a part it may
// fold (a number, an operation on such, a short circuit it folds) is tried
// with the symbols it would see, the lengths of the script's own lists
// among them. A recorded part is never a constant.
class ShortCircuitFolding {
public:
    ShortCircuitFolding(const std::string& script, SymbolTable& symbols, std::optional<Parser>& parser, const ScriptNode& root)
        : script(script)
        , symbols(symbols)
        , parser(parser)
    {
        forEachNode(root, [this](const ScriptNode& node) {
            if (node.kind != ScriptNode::VectorDefinition || !node.constant)
                return;
            // A list defined twice at other lengths has no one length.
            const auto [list, added] = listLengths.try_emplace(node.name, *node.constant);
            if (!added && list->second != *node.constant)
                list->second = 0;
        });
    }

    // Whether the library may fold `node` to a constant.
    bool fold(ScriptNode& node)
    {
        bool operandsFold = true;
        bool secondFolds = false;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const bool folds = fold(node.children[i]);
            operandsFold = operandsFold && folds;
            if (i == 1)
                secondFolds = folds;
        }
        switch (node.kind) {
        case ScriptNode::Constant: return true;
        case ScriptNode::Operation:
        case ScriptNode::Sequence: return operandsFold;
        case ScriptNode::AndThen:
        case ScriptNode::OrElse: break;
        default: return false;
        }
        // mand and mor fold only when every argument is a constant, which a recorded one is not.
        if (!node.name.empty() || !secondFolds)
            return false;
        const std::optional<double> second = constantOf(node.children[1]);
        const bool andThen = node.kind == ScriptNode::AndThen;
        if (!second || (*second == 0) != andThen)
            return false;
        node.constant = andThen ? 0 : 1;
        return true;
    }

private:
    std::optional<double> constantOf(const ScriptNode& node)
    {
        const std::optional<std::string> text = foldedText(node, script);
        if (!text)
            return std::nullopt;
        if (!parser)
            parser.emplace(parserSettings());
        Expression probe;
        probe.register_symbol_table(symbols);
        probe.register_symbol_table(localLists());
        if (!parser->compile(*text, probe) || !exprtk::expression_helper<double>::is_constant(probe))
            return std::nullopt;
        return probe.value();
    }

    SymbolTable& localLists()
    {
        if (lists)
            return *lists;
        lists.emplace();
        for (const auto& [name, length] : listLengths) {
            if (!(length >= 1) || length != std::floor(length) || symbols.symbol_exists(name))
                continue;
            std::vector<double>& elements = listElements.emplace_back(std::size_t(length), 0.0);
            lists->add_vector(name, elements.data(), elements.size());
        }
        return *lists;
    }

    const std::string& script;
    SymbolTable& symbols;
    std::optional<Parser>& parser;
    std::map<std::string, double> listLengths;
    std::deque<std::vector<double>> listElements;
    std::optional<SymbolTable> lists;
};

// A name of no symbol of the script's or of a reply's, starting so.
template <typename Taken>
std::string freeName(std::string name, const std::set<std::string, std::less<>>& symbols, const Taken& taken)
{
    const auto clashes = [&](const std::string& candidate) {
        return std::any_of(symbols.begin(), symbols.end(), [&](const std::string& symbol) { return symbol.starts_with(candidate); })
               || taken(candidate);
    };
    while (clashes(name))
        name += 'x';
    return name;
}

} // namespace


struct ToolCalculator::Library {
    struct Slice {
        std::size_t first = 0;
        std::size_t size = 0;
    };
    // Each name is bound as it is spelled, as the script names it.
    template <typename T>
    using ByName = std::map<std::string, T, std::less<>>;
    using Names = std::set<std::string, std::less<>>;

    SymbolTable symbols;
    Expression expression;
    Parser parser{parserSettings()};
    std::array<double, vectorSlots> store{};
    std::size_t usedSlots = 0;
    bool compiled = false;
    std::string refused;

    // What was bound, by name, so that later replies find it at once.
    ByName<double*> variables;
    ByName<Slice> vectors;
    std::vector<const double*> columns;
    std::vector<std::string> columnNames;
    // What the script computes is its own, whatever a reply says.
    Names assigned;
    // The names the rows show (the script reads them or a column holds them)
    // that the script does not compute: each reply must give them.
    Names shown;
    // The names the last reply gave (a list only when whole), how many
    // elements of each list it gave, and the first shown name it left out.
    Names given;
    ByName<std::size_t> givenElements;
    std::string missing;

    // The script as the library compiled it, and the outcome of each of its
    // conditions in the last run.
    std::optional<ScriptSyntax> syntax;
    std::vector<double> decisions;
    // After a run: the first column the row may not show as valid.
    Mark mark;

    bool isBound(std::string_view name) const;
    void addVariable(const std::string& name, double value);
    void bindList(const std::string& name, const std::vector<double>& elements);
    void take(const QMixTokenList& reply);
    void compile(const std::string& script);
    // Whether the library can try the script without losing memory on a
    // mistake in it; false, with its diagnostic, when it found one.
    bool compilesWithoutLoss(const std::string& script, const std::optional<std::vector<ScriptToken>>& tokens);
    // The names the script reads, from its compilation, and the columns.
    Names namesShownBy();
    // Reads the script into its tree and refuses what cannot run safely; the
    // refusal, or an empty text.
    std::string readSyntax(const std::string& script, const std::optional<std::vector<ScriptToken>>& tokens);
    void foldConstants(const std::string& script);
    ListLengths listLengths() const;
    // Compiles the script with the outcome of every condition recorded.
    bool compileRecording(const std::string& script);
    void findMissing();
    // Which values of the run's names are of this reply only.
    std::optional<ValidityByName> validityOfRun() const;
    Mark markOf(const ValidityByName& validity) const;
    std::optional<double> heldValue(const std::string& column) const;
};

bool ToolCalculator::Library::isBound(std::string_view name) const
{
    return variables.contains(name) || vectors.contains(name);
}

void ToolCalculator::Library::addVariable(const std::string& name, double value)
{
    if (!isBound(name) && symbols.create_variable(name, value))
        variables.emplace(name, &symbols.get_variable(name)->ref());
}

void ToolCalculator::Library::bindList(const std::string& name, const std::vector<double>& elements)
{
    const std::size_t n = elements.size();
    if (usedSlots + n >= vectorSlots)
        return;
    std::copy(elements.begin(), elements.end(), store.begin() + usedSlots);
    if (n > 0 && !isBound(name) && symbols.add_vector(name, store.data() + usedSlots, n))
        vectors.emplace(name, Slice{usedSlots, n});
    usedSlots += n;
}

// Every bound name takes its item of the reply, as the first reply's did.
void ToolCalculator::Library::take(const QMixTokenList& reply)
{
    given.clear();
    givenElements.clear();
    const ReplyItems items(reply);
    for (const auto& [name, slice] : vectors) {
        const QMixToken* item = items.list(name);
        if (!item)
            continue;
        const std::vector<double> elements = qmixTokenToDoubles(*item);
        const std::size_t count = std::min(elements.size(), slice.size);
        std::copy_n(elements.begin(), count, store.begin() + slice.first);
        givenElements[name] = count;
        // A shorter list leaves the tail of an earlier one.
        if (count == slice.size)
            given.insert(name);
    }
    for (const auto& [name, variable] : variables) {
        if (const QMixToken* item = items.scalar(name)) {
            *variable = qmixTokenDoubleValue(*item);
            given.insert(name);
        }
    }
}

void ToolCalculator::Library::compile(const std::string& script)
{
    for (const std::string& column : columnNames) {
        const auto variable = variables.find(column);
        columns.push_back(variable == variables.end() ? nullptr : variable->second);
    }
    expression.register_symbol_table(symbols);
    std::unordered_map<std::string, std::size_t> vectorSizes;
    for (const auto& [name, slice] : vectors)
        vectorSizes.emplace(name, slice.size);
    refused = refusal(script, std::move(vectorSizes));
    const std::optional<std::vector<ScriptToken>> tokens = scriptTokens(script);
    if (refused.empty() && tokens)
        refused = unsafeWords(*tokens);
    if (!refused.empty() || !compilesWithoutLoss(script, tokens))
        return;
    // The script as written is compiled first: its diagnostics and the names
    // it reads are the operator's, not those of the recording text.
    if (!parser.compile(script, expression))
        return;
    refused = readSyntax(script, tokens);
    if (!refused.empty())
        return;
    const Names shownNames = namesShownBy();
    for (const std::string& name : shownNames)
        if (!assigned.contains(name) && isBound(name))
            shown.insert(name);
    compiled = compileRecording(script);
    if (!compiled)
        refused = notFollowedText();
}

bool ToolCalculator::Library::compilesWithoutLoss(const std::string& script, const std::optional<std::vector<ScriptToken>>& tokens)
{
    const std::optional<std::string> probe = tokens ? multiSwitchesAsSwitches(script, *tokens) : std::nullopt;
    if (!probe)
        return true;
    Expression probeExpression;
    probeExpression.register_symbol_table(symbols);
    return parser.compile(*probe, probeExpression);
}

ToolCalculator::Library::Names ToolCalculator::Library::namesShownBy()
{
    std::vector<Parser::dependent_entity_collector::symbol_t> read;
    parser.dec().symbols(read);
    Names names(columnNames.begin(), columnNames.end());
    for (const auto& [name, type] : read)
        names.insert(name);
    return names;
}

std::string ToolCalculator::Library::readSyntax(const std::string& script, const std::optional<std::vector<ScriptToken>>& tokens)
{
    if (!tokens)
        return notFollowedText();
    Names lists;
    for (const auto& [name, slice] : vectors)
        lists.insert(name);
    syntax = readScriptSyntax(*tokens, lists);
    if (!syntax)
        return notFollowedText();
    foldConstants(script);
    return unsafeConstruct(*syntax, listLengths());
}

// The index of each element and the length of each local list, as the
// library folds them (a script passes only constants there), and each
// short circuit the library folds.
void ToolCalculator::Library::foldConstants(const std::string& script)
{
    std::optional<Parser> constantParser;
    forEachNode(syntax->root, [&](ScriptNode& node) {
        if (node.constantEnd > node.constantBegin)
            node.constant = constantValue(script.substr(node.constantBegin, node.constantEnd - node.constantBegin), constantParser);
    });
    ShortCircuitFolding(script, symbols, constantParser, syntax->root).fold(syntax->root);
}

ListLengths ToolCalculator::Library::listLengths() const
{
    ListLengths lengths;
    for (const auto& [name, slice] : vectors)
        lengths.emplace(name, slice.size);
    return lengths;
}

bool ToolCalculator::Library::compileRecording(const std::string& script)
{
    if (syntax->decisions.empty())
        return true; // as written
    const std::string record = freeName("decided", symbolsOf(script), [this](const std::string& name) {
        return std::any_of(variables.begin(), variables.end(), [&](const auto& variable) { return variable.first.starts_with(name); })
               || std::any_of(vectors.begin(), vectors.end(), [&](const auto& vector) { return vector.first.starts_with(name); });
    });
    decisions.assign(syntax->decisions.size(), notRecorded);
    if (!symbols.add_vector(record, decisions.data(), decisions.size()))
        return false;
    // The recording text is compiled anew, and may hold a "[*]" too.
    const std::string recorded = recordingScript(script, syntax->decisions, record);
    return compilesWithoutLoss(recorded, scriptTokens(recorded)) && parser.compile(recorded, expression);
}

void ToolCalculator::Library::findMissing()
{
    const auto left = std::find_if(shown.begin(), shown.end(), [this](const std::string& name) { return !given.contains(name); });
    missing = left == shown.end() ? std::string() : *left;
}

std::optional<ValidityByName> ToolCalculator::Library::validityOfRun() const
{
    ValidityByName validity;
    for (const auto& [name, variable] : variables)
        validity.emplace(name, NameValidity{false, {given.contains(name)}});
    for (const auto& [name, slice] : vectors) {
        const auto elements = givenElements.find(name);
        const std::size_t count = elements == givenElements.end() ? 0 : elements->second;
        NameValidity list{true, std::vector<bool>(slice.size, false)};
        std::fill_n(list.valid.begin(), count, true);
        validity.emplace(name, std::move(list));
    }
    if (!followRun(*syntax, decisions, validity))
        return std::nullopt;
    return validity;
}

ToolCalculator::Mark ToolCalculator::Library::markOf(const ValidityByName& validity) const
{
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        const std::string& column = columnNames[i];
        if (!columns[i])
            return {Mark::NoVariable, column};
        const auto name = validity.find(column);
        if (name == validity.end() || !name->second.valid.front())
            return {Mark::NotComputed, column};
        if (!std::isfinite(*columns[i]))
            return {Mark::NoNumber, column};
    }
    return {};
}

std::optional<double> ToolCalculator::Library::heldValue(const std::string& column) const
{
    const auto variable = variables.find(column);
    if (variable == variables.end() || assigned.contains(column) || !given.contains(column))
        return std::nullopt;
    return *variable->second;
}

// The first reply binds its names; its values are then taken as every later
// reply's are.
ToolCalculator::ToolCalculator(const QStringList& columnNames, std::string_view script, const QMixTokenList& firstReply)
    : library(std::make_unique<Library>())
{
    try {
        const std::string scriptText(script);
        // Named before anything can fail: a row holds one value per column whatever happens.
        for (const QString& column : columnNames)
            library->columnNames.push_back(column.toStdString());
        for (const std::string& column : library->columnNames)
            library->addVariable(column, 0);
        for (const QMixToken& token : firstReply.tokens) {
            if (token.kind != QMixToken::Value)
                continue;
            if (isList(token))
                library->bindList(std::string(token.name), qmixTokenToDoubles(token));
            else if (isScalar(token))
                library->addVariable(std::string(token.name), 0);
        }
        library->take(firstReply);
        library->assigned = assignedNames(scriptText);
        library->compile(scriptText);
        library->findMissing();
    } catch (const std::exception& error) {
        library->compiled = false;
        library->refused = fmt::format("The script cannot be compiled: {}", error.what());
    } catch (...) {
        library->compiled = false;
        library->refused = "The script cannot be compiled";
    }
}

ToolCalculator::~ToolCalculator() = default;

void ToolCalculator::update(const QMixTokenList& reply)
{
    library->take(reply);
    library->findMissing();
}

std::string ToolCalculator::missingValue() const
{
    return library->missing;
}

bool ToolCalculator::compiled() const
{
    return library->compiled;
}

bool ToolCalculator::run()
{
    library->mark = {};
    if (!library->compiled)
        return false;
    std::fill(library->decisions.begin(), library->decisions.end(), notRecorded);
    try {
        library->expression.value();
    } catch (...) {
        return false;
    }
    const std::optional<ValidityByName> validity = library->validityOfRun();
    library->mark = validity ? library->markOf(*validity) : Mark{Mark::NotFollowed, {}};
    return true;
}

ToolCalculator::Mark ToolCalculator::mark() const
{
    return library->mark;
}

std::vector<double> ToolCalculator::columnValues() const
{
    std::vector<double> values;
    values.reserve(library->columns.size());
    for (const double* column : library->columns)
        values.push_back(column ? *column : 0.0);
    return values;
}

std::vector<double> ToolCalculator::heldValues() const
{
    std::vector<double> values;
    values.reserve(library->columnNames.size());
    for (const std::string& column : library->columnNames)
        values.push_back(library->heldValue(column).value_or(std::numeric_limits<double>::quiet_NaN()));
    return values;
}

std::string ToolCalculator::errorText() const
{
    if (!library->refused.empty())
        return library->refused;
    if (library->parser.error_count() == 0)
        return "No Error";
    return library->parser.get_error(0).diagnostic;
}

} // namespace testutil
