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
#include <bit>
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

bool isVar(const Token& token)
{
    return token.type == Token::e_symbol && exprtk::details::imatch(token.value, "var");
}

// Where the operand before the token at `end` begins: a name, or a name and its index.
std::optional<std::size_t> operandStart(exprtk::lexer::generator& tokens, std::size_t end)
{
    if (tokens[end].type == Token::e_symbol)
        return end;
    if (tokens[end].type != Token::e_rsqrbracket)
        return std::nullopt;
    int depth = 0;
    for (std::size_t i = end + 1; i-- > 0;) {
        if (tokens[i].type == Token::e_rsqrbracket)
            ++depth;
        else if (tokens[i].type == Token::e_lsqrbracket && --depth == 0)
            return i > 0 && tokens[i - 1].type == Token::e_symbol ? std::optional(i - 1) : std::nullopt;
    }
    return std::nullopt;
}

// A name the script gives a value to, and where the assignment that does so
// begins in the text: at the name before an assignment, at the left operand
// of a swap for the name after it.
struct AssignmentSite {
    std::string name;
    std::size_t position = 0;
    bool declaration = false; // "var name := ...", a local of the script's own
};

// Every assignment of a name, as the script's text reads, whether it compiles or not.
std::vector<AssignmentSite> assignmentSites(const std::string& script)
{
    std::vector<AssignmentSite> sites;
    exprtk::lexer::generator tokens;
    if (!tokens.process(script))
        return sites;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!assigns(tokens[i + 1]))
            continue;
        if (tokens[i].type == Token::e_symbol)
            sites.push_back({tokens[i].value, tokens[i].position, i > 0 && isVar(tokens[i - 1])});
        const std::optional<std::size_t> left = operandStart(tokens, i);
        if (tokens[i + 1].type == Token::e_swap && left && i + 2 < tokens.size() && tokens[i + 2].type == Token::e_symbol)
            sites.push_back({tokens[i + 2].value, tokens[*left].position, false});
    }
    return sites;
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

// A value no computation makes: a quiet NaN of a payload of its own, which
// only a value read from it carries on. What still holds it after a run was
// not computed in it.
constexpr std::uint64_t notComputedBits = 0x7FF8'0000'7175'6F62;

bool isNotComputed(double value)
{
    return std::bit_cast<std::uint64_t>(value) == notComputedBits;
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
    // that the script does not compute: each reply must give them.
    Names shown;
    // The names the rows show that the script computes, each with a variable
    // of its own that every assignment of it sets too: a run must compute them.
    struct Flag {
        std::string name;
        double* value = nullptr;
    };
    ByName<Flag> computedFlags;
    // The names the last reply gave, and the first shown one it left out.
    Names given;
    std::string missing;

    bool isBound(std::string_view name) const;
    void addVariable(const std::string& name, double value);
    void bindList(const std::string& name, const std::vector<double>& elements);
    void take(const QMixTokenList& reply);
    void compile(const std::string& script);
    // The names the script reads, from its compilation, and the columns.
    Names namesShownBy();
    // The script with a flag set by every assignment of a shown name it computes.
    std::string flagAssignments(const std::string& script, const Names& shownNames);
    void findMissing();
    std::string firstNotComputed() const;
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
    // The script as written is compiled first: its diagnostics and the names
    // it reads are the operator's, not those of the flagged text.
    Expression asWritten;
    asWritten.register_symbol_table(symbols);
    if (!refused.empty() || !parser.compile(script, asWritten))
        return;
    const Names shownNames = namesShownBy();
    for (const std::string& name : shownNames)
        if (!assigned.contains(name) && isBound(name))
            shown.insert(name);
    compiled = parser.compile(flagAssignments(script, shownNames), expression);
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

std::string ToolCalculator::Library::flagAssignments(const std::string& script, const Names& shownNames)
{
    // The flags' names are no name of the script's nor of a reply's.
    std::string prefix = "computed";
    const Names symbolsNamed = symbolsOf(script);
    const auto taken = [&](const std::string& name) { return isBound(name) || symbolsNamed.contains(name); };
    while (std::any_of(symbolsNamed.begin(), symbolsNamed.end(), [&](const std::string& name) { return name.starts_with(prefix); })
           || std::any_of(variables.begin(), variables.end(), [&](const auto& variable) { return variable.first.starts_with(prefix); }))
        prefix += 'x';
    std::vector<std::pair<std::size_t, std::string>> insertions;
    for (const AssignmentSite& site : assignmentSites(script)) {
        if (site.declaration || !shownNames.contains(site.name) || !variables.contains(site.name))
            continue;
        auto flag = computedFlags.find(site.name);
        if (flag == computedFlags.end()) {
            const std::string flagName = prefix + std::to_string(computedFlags.size());
            if (taken(flagName) || !symbols.create_variable(flagName))
                continue;
            flag = computedFlags.emplace(site.name, Flag{flagName, &symbols.get_variable(flagName)->ref()}).first;
        }
        insertions.emplace_back(site.position, flag->second.name + " := ");
    }
    // An assignment is a value: "flag := name := value" sets both.
    std::string flagged = script;
    std::sort(insertions.begin(), insertions.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [position, text] : insertions)
        flagged.insert(position, text);
    return flagged;
}

void ToolCalculator::Library::findMissing()
{
    const auto left = std::find_if(shown.begin(), shown.end(), [this](const std::string& name) { return !given.contains(name); });
    missing = left == shown.end() ? std::string() : *left;
}

std::string ToolCalculator::Library::firstNotComputed() const
{
    for (const auto& [name, flag] : computedFlags)
        if (isNotComputed(*flag.value))
            return name;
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
        for (const AssignmentSite& site : assignmentSites(scriptText))
            library->assigned.insert(site.name);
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
    if (!library->compiled)
        return false;
    for (auto& [name, flag] : library->computedFlags)
        *flag.value = std::bit_cast<double>(notComputedBits);
    try {
        library->expression.value();
        return true;
    } catch (...) {
        return false;
    }
}

std::string ToolCalculator::notComputed() const
{
    return library->firstNotComputed();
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
