/*
 * Splits a script into the library lexer's tokens after running the same inserter, joiner and
 * replacer helpers the compiler runs, and reports each token's kind, text and span in the written
 * script. Before the helpers run, the start and end of every written token are recorded. Each
 * output token's end is then taken from those records, so a joined or replaced token still covers
 * the words as written and an inserted token covers none. kindOf maps the lexer's types onto
 * ScriptToken kinds, and isFunction marks symbols the library's operations map knows. A lexer
 * failure, or any error token left after the helpers, gives no tokens at all.
 */
#include "testutil/ScriptTokens.h"

#include "testutil/ExpressionLibrary.h"

#include <algorithm>
#include <map>
#include <utility>

namespace testutil {

namespace {

using Token = exprtk::lexer::token;

ScriptToken::Kind kindOf(Token::token_type type)
{
    switch (type) {
    case Token::e_eof: return ScriptToken::End;
    case Token::e_number: return ScriptToken::Number;
    case Token::e_symbol: return ScriptToken::Symbol;
    case Token::e_assign: return ScriptToken::Assign;
    case Token::e_addass: return ScriptToken::AddAssign;
    case Token::e_subass: return ScriptToken::SubAssign;
    case Token::e_mulass: return ScriptToken::MulAssign;
    case Token::e_divass: return ScriptToken::DivAssign;
    case Token::e_modass: return ScriptToken::ModAssign;
    case Token::e_swap: return ScriptToken::Swap;
    case Token::e_lt: return ScriptToken::Less;
    case Token::e_lte: return ScriptToken::LessEqual;
    case Token::e_eq: return ScriptToken::Equal;
    case Token::e_ne: return ScriptToken::NotEqual;
    case Token::e_gte: return ScriptToken::GreaterEqual;
    case Token::e_gt: return ScriptToken::Greater;
    case Token::e_add: return ScriptToken::Add;
    case Token::e_sub: return ScriptToken::Sub;
    case Token::e_mul: return ScriptToken::Mul;
    case Token::e_div: return ScriptToken::Div;
    case Token::e_mod: return ScriptToken::Mod;
    case Token::e_pow: return ScriptToken::Pow;
    case Token::e_ternary: return ScriptToken::Ternary;
    case Token::e_colon: return ScriptToken::Colon;
    case Token::e_comma: return ScriptToken::Comma;
    case Token::e_lbracket: return ScriptToken::LeftRound;
    case Token::e_rbracket: return ScriptToken::RightRound;
    case Token::e_lsqrbracket: return ScriptToken::LeftSquare;
    case Token::e_rsqrbracket: return ScriptToken::RightSquare;
    case Token::e_lcrlbracket: return ScriptToken::LeftCurly;
    case Token::e_rcrlbracket: return ScriptToken::RightCurly;
    // scriptTokens returns before mapping an error token, so here Other covers the remaining lexer
    // types.
    default: return ScriptToken::Other;
    }
}

// The functions the compiler reads by their names, whatever their case.
bool isFunction(const std::string& name)
{
    // Built once, on the first call. The map compares without case, so "SQRT" finds "sqrt". A name
    // may appear more than once, which is why the test is count() > 0.
    static const auto functions = [] {
        std::multimap<std::string, exprtk::details::base_operation_t, exprtk::details::ilesscompare> map;
        exprtk::details::load_operations_map(map);
        return map;
    }();
    return functions.count(name) > 0;
}

// Where the written tokens from `begin` up to the next token's place end: a
// token the helpers inserted ("2x" is "2*x") takes no place of its own.
std::size_t writtenEnd(const std::vector<std::pair<std::size_t, std::size_t>>& written, std::size_t begin, std::size_t next)
{
    std::size_t end = begin;
    // `written` is in the order the lexer produced the tokens, which is text order, so lower_bound
    // finds the first written token starting at or after `begin`. Example: ": =" written as (0,1)
    // and (2,3) and joined to ":=" at 0, with the next token at 4. The search starts at (0,1),
    // then takes (2,3) because 2 < 4, so the end is 3. If no written token starts before `next`,
    // the end stays `begin` and the span is empty.
    auto token = std::lower_bound(written.begin(), written.end(), std::pair(begin, std::size_t(0)));
    for (; token != written.end() && token->first < next; ++token)
        end = std::max(end, token->second);
    return end;
}

} // namespace

std::optional<std::vector<ScriptToken>> scriptTokens(std::string_view script)
{
    exprtk::lexer::generator lexer;
    // A text the lexer cannot split gives no tokens.
    if (!lexer.process(std::string(script)))
        return std::nullopt;
    // Where each token of the text ends, before the helpers read "true" as
    // "1" or join "[", "*" and "]": a part of the text keeps its words whole.
    std::vector<std::pair<std::size_t, std::size_t>> written;
    for (std::size_t i = 0; i < lexer.size(); ++i)
        written.emplace_back(lexer[i].position, lexer[i].position + lexer[i].value.size());

    // The helpers the compiler runs with its default options, in its order.
    exprtk::lexer::helper::commutative_inserter inserter;
    // The reserved words are excluded from the inserter, so a keyword beside a number or bracket
    // gets no implied multiplication.
    for (std::size_t i = 0; i < exprtk::details::reserved_words_size; ++i)
        inserter.ignore_symbol(exprtk::details::reserved_words[i]);
    exprtk::lexer::helper::operator_joiner joiner2(2);
    exprtk::lexer::helper::operator_joiner joiner3(3);
    exprtk::lexer::helper::symbol_replacer replacer;
    replacer.add_replace("true", "1", Token::e_number);
    replacer.add_replace("false", "0", Token::e_number);
    exprtk::lexer::helper::helper_assembly helpers;
    helpers.register_inserter(&inserter);
    helpers.register_joiner(&joiner2);
    helpers.register_joiner(&joiner3);
    helpers.register_modifier(&replacer);
    // The helpers run in this order: inserters, then joiners, then modifiers. Positions and values
    // change only after `written` has been filled.
    helpers.run_inserters(lexer);
    helpers.run_joiners(lexer);
    helpers.run_modifiers(lexer);

    std::vector<ScriptToken> tokens;
    tokens.reserve(lexer.size());
    for (std::size_t i = 0; i < lexer.size(); ++i) {
        const Token& token = lexer[i];
        // One error token left by the lexer or the helpers rejects the whole text.
        if (token.is_error())
            return std::nullopt;
        ScriptToken scriptToken;
        scriptToken.kind = kindOf(token.type);
        scriptToken.text = token.value;
        scriptToken.begin = token.position;
        // For the last token the limit is the largest size_t, so every written token from its
        // start onward counts toward its end.
        scriptToken.end = writtenEnd(written, token.position, i + 1 < lexer.size() ? lexer[i + 1].position : std::size_t(-1));
        // Only symbols can be functions. The lookup ignores case, as the compiler does.
        scriptToken.function = token.type == Token::e_symbol && isFunction(token.value);
        tokens.push_back(std::move(scriptToken));
    }
    return tokens;
}

} // namespace testutil
