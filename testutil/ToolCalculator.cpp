#include "testutil/ToolCalculator.h"

#include "base/AsciiText.h"
#include "comm/QMixValue.h"

// The one file that includes the expression library: it is large, so only
// what the scripts use is compiled in (no strings, file or vector routines,
// enhanced nodes or unrolled loops), and names match case-sensitively.
#define exprtk_disable_caseinsensitivity
#define exprtk_disable_enhanced_features
#define exprtk_disable_string_capabilities
#define exprtk_disable_superscalar_unroll
#define exprtk_disable_rtl_io
#define exprtk_disable_rtl_io_file
#define exprtk_disable_rtl_vecops
#include <mrpt/3rdparty/exprtk.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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
        if (*close == i + 2)
            continue; // "name[]", the vector's length
        const std::size_t from = tokens[i + 2].position;
        const std::optional<double> index = constantValue(script.substr(from, tokens[*close].position - from), indexParser);
        if (!index)
            return fmt::format("Index of '{}' is not a constant", name);
        if (!(*index >= 0 && *index < indexLimit))
            return fmt::format("Index of '{}' is out of range", name);
        if (i > 0 && tokens[i - 1].type == Token::e_symbol && exprtk::details::imatch(tokens[i - 1].value, "var")) {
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
// compiles or not: a name before an assignment, or beside a swap.
std::set<std::string, std::less<>> namesAssignedBy(const std::string& script)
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
    // that the script does not compute.
    Names shown;
    // The shown names some reply gave: each later reply must give them again.
    Names carried;
    // The names the last reply gave, and the first carried one it left out.
    Names given;
    std::string missing;

    bool isBound(std::string_view name) const;
    void addVariable(const std::string& name, double value);
    void bindList(const std::string& name, const std::vector<double>& elements);
    void take(const QMixTokenList& reply);
    void compile(const std::string& script);
    void findShownNames();
    // Finds the first carried name the last reply left out; what it gave is carried from now on.
    void checkCarried();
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
    const ReplyItems items(reply);
    for (const auto& [name, slice] : vectors) {
        const QMixToken* item = items.list(name);
        if (!item)
            continue;
        const std::vector<double> elements = qmixTokenToDoubles(*item);
        const std::size_t count = std::min(elements.size(), slice.size);
        std::copy_n(elements.begin(), count, store.begin() + slice.first);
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
    compiled = refused.empty() && parser.compile(script, expression);
    if (compiled)
        findShownNames();
}

void ToolCalculator::Library::findShownNames()
{
    std::vector<Parser::dependent_entity_collector::symbol_t> read;
    parser.dec().symbols(read);
    for (const auto& [name, type] : read)
        shown.insert(name);
    shown.insert(columnNames.begin(), columnNames.end());
    for (const std::string& name : assigned)
        shown.erase(name);
}

void ToolCalculator::Library::checkCarried()
{
    const auto left = std::find_if(carried.begin(), carried.end(), [this](const std::string& name) { return !given.contains(name); });
    missing = left == carried.end() ? std::string() : *left;
    for (const std::string& name : given)
        if (shown.contains(name))
            carried.insert(name);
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
        library->assigned = namesAssignedBy(scriptText);
        library->compile(scriptText);
        library->checkCarried();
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
    library->checkCarried();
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
    if (!library->compiled)
        return false;
    try {
        library->expression.value();
        return true;
    } catch (...) {
        return false;
    }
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
