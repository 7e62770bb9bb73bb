/*
 * Turns a script's tokens into a ScriptNode tree, grouped the way the expression library's
 * compiler groups them, and tells whether an expression's value is a number or a list.
 * readScriptSyntax builds one Reader per call. The Reader keeps the unread tokens in a deque, the
 * token in hand in current, and the end of the last consumed token in lastEnd, which nodes take as
 * their end. Reading descends by recursion from statements through expression, branch and the
 * statement readers. A mistake sets failed, after which the readers unwind and script gives none.
 * Conditions and the first operands of short circuits are numbered into decisions as they are
 * recorded, and shapeOf later walks a finished tree, asking its caller the length of each named
 * list.
 */
#include "testutil/ScriptSyntax.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string_view>

namespace testutil {

namespace {

using Kind = ScriptToken::Kind;

// The compiler's precedence levels: an operator binds its left operand at
// the first, its right one at the second.
enum Level { L00, L01, L02, L03, L04, L05, L06, L07, L08, L10 = 10, L11, L12, L13 };

// Tells how one token joins the expression before it: the level it needs of its left side, the
// level its right side is read at, the node it makes, whether it is an op-assignment, and whether
// it is an infix operator at all. The default, with binds false, ends an expression.
struct Binding {
    Level left = L00;
    Level right = L00;
    ScriptNode::Kind node = ScriptNode::Operation;
    bool compound = false;
    bool binds = false;
};

// Operator tokens map by kind, and a Symbol maps only when its text is a logic word; anything else
// gives the default Binding. Example: "+" gives L07 and L08, so "a - b + c" reads as (a - b) + c,
// because the second operator's left level L07 is below the L08 at which the right operand is
// read.
Binding bindingOf(const ScriptToken& token)
{
    switch (token.kind) {
    // Assignments bind at the lowest level on both sides, so "a := b := c" assigns c to b first,
    // and only an expression read at L00 takes one.
    case Kind::Assign: return {L00, L00, ScriptNode::Assignment, false, true};
    case Kind::AddAssign:
    case Kind::SubAssign:
    case Kind::MulAssign:
    case Kind::DivAssign:
    case Kind::ModAssign: return {L00, L00, ScriptNode::Assignment, true, true};
    case Kind::Swap: return {L00, L00, ScriptNode::Swap, false, true};
    case Kind::Less:
    case Kind::LessEqual:
    case Kind::Equal:
    case Kind::NotEqual:
    case Kind::GreaterEqual:
    case Kind::Greater: return {L05, L06, ScriptNode::Operation, false, true};
    case Kind::Add:
    case Kind::Sub: return {L07, L08, ScriptNode::Operation, false, true};
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod: return {L10, L11, ScriptNode::Operation, false, true};
    // Equal levels make "^" group to the right: in "a ^ b ^ c" the right operand, read at L12,
    // takes the second "^" too.
    case Kind::Pow: return {L12, L12, ScriptNode::Operation, false, true};
    case Kind::Symbol: break;
    default: return {};
    }
    const std::string_view word = token.text;
    // Only "&" and "|" make short circuits; "and", "or" and their kin share those levels but are
    // plain Operation nodes whose operands all run.
    if (word == "&")
        return {L03, L04, ScriptNode::AndThen, false, true};
    if (word == "|")
        return {L01, L02, ScriptNode::OrElse, false, true};
    if (equalsIgnoringCase(word, "and") || equalsIgnoringCase(word, "nand"))
        return {L03, L04, ScriptNode::Operation, false, true};
    for (const char* logic : {"or", "nor", "xor", "xnor"})
        if (equalsIgnoringCase(word, logic))
            return {L01, L02, ScriptNode::Operation, false, true};
    return {};
}

bool isAnyWord(const ScriptToken& token, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return isWord(token, word); });
}

// The functions that sum a list up into one number.
constexpr std::array<std::string_view, 5> reductions{"sum", "mul", "avg", "min", "max"};

// Accepts names such as "$f12" or "$F07": exactly four characters, "$", an f of either case, then
// two digits.
bool isSpecialFunction(const std::string& name)
{
    return name.size() == 4 && name[0] == '$' && lowerAscii(name[1]) == 'f' && isAsciiDigit(name[2]) && isAsciiDigit(name[3]);
}

// Reads the tokens as the library's compiler does, with its quirks: the same
// precedence, the same places where a condition may follow ("?"), the same
// implied multiplications ("x(y)", "(a)(b)") and the same statements that
// take their ";" along (a list's definition, an if's consequent).
class Reader {
public:
    // The tokens go into a deque so that implied "*" tokens can be pushed in front, and the list
    // names are copied so that definitions read along the way grow this reader's set only.
    Reader(const std::vector<ScriptToken>& tokens, const std::set<std::string, std::less<>>& vectors)
        : stream(tokens.begin(), tokens.end())
        , vectors(vectors)
    {
        // The synthetic end token is placed at the end of the last token, or at 0 when there are
        // no tokens.
        textEnd = tokens.empty() ? 0 : tokens.back().end;
        // Loads the first token, since every reader starts with current on its first token.
        next();
    }

    // Accepts only when nothing failed and the token in hand is an End: the synthetic one or a
    // trailing ";". A leftover token, such as an unmatched ")", gives none.
    std::optional<ScriptSyntax> script()
    {
        ScriptSyntax syntax;
        syntax.root = statements();
        if (failed || current.kind != Kind::End)
            return std::nullopt;
        syntax.decisions = std::move(decisions);
        return syntax;
    }

private:
    // Deeper than the compiler's own bound on recursion: what it compiled reads here.
    static constexpr int maxDepth = 400;

    // Holds the tokens after current; an implied "*" is pushed onto its front.
    std::deque<ScriptToken> stream;
    // Holds the names that read as lists; vectorDefinition adds to it, so only later uses see a
    // new list.
    std::set<std::string, std::less<>> vectors;
    ScriptToken current;
    // Holds the largest end of any consumed token, given by node() and the readers as the end of
    // what they made.
    std::size_t lastEnd = 0;
    std::size_t textEnd = 0;
    // Holds the spans of recorded parts; a node's decision is its index here.
    std::vector<ScriptSpan> decisions;
    int depth = 0;
    // Set by fail() or by nesting past maxDepth; once set, the readers stop and script() returns
    // none.
    bool failed = false;

    // Counts one level of recursion while it lives, and each call of expression and branch holds
    // one, so a bracketed operand adds two levels. Passing maxDepth only marks the read as failed;
    // the callers' checks of failed unwind it.
    struct Deeper {
        explicit Deeper(Reader& reader) : reader(reader)
        {
            if (++reader.depth > maxDepth)
                reader.failed = true;
        }
        ~Deeper() { --reader.depth; }
        Reader& reader;
    };

    // Marks the read as failed and returns an empty node for the caller to pass up.
    ScriptNode fail()
    {
        failed = true;
        return {};
    }

    // Past the last token, this yields a zero-width End at textEnd, and it does so again on every
    // later call.
    void next()
    {
        // Kept as a maximum so that lastEnd never moves back, whatever span a pushed or synthetic
        // token carries.
        lastEnd = current.end > lastEnd ? current.end : lastEnd;
        if (stream.empty()) {
            current = ScriptToken{Kind::End, {}, textEnd, textEnd, false};
            return;
        }
        current = std::move(stream.front());
        stream.pop_front();
    }

    // True when no token waits after current, which is then the last token or the synthetic End.
    bool finished() const { return stream.empty(); }

    Kind peek() const { return stream.empty() ? Kind::End : stream.front().kind; }

    // Consumes current only when it is of the given kind, so a caller tests and skips a bracket or
    // separator in one step.
    bool take(Kind kind)
    {
        if (current.kind != kind)
            return false;
        next();
        return true;
    }

    // The compiler's implied multiplication: a "*" before the next token.
    void insertMultiplication()
    {
        // The "*" has zero width at the begin of the token it precedes, so it widens no span; with
        // nothing left, it sits at textEnd.
        const std::size_t at = stream.empty() ? textEnd : stream.front().begin;
        stream.push_front(ScriptToken{Kind::Mul, "*", at, at, false});
    }

    // The span runs from begin to the end of the last consumed token, so a node is made only after
    // all of its part is read.
    ScriptNode node(ScriptNode::Kind kind, std::size_t begin, std::vector<ScriptNode> children = {})
    {
        ScriptNode made;
        made.kind = kind;
        made.begin = begin;
        made.end = lastEnd;
        made.children = std::move(children);
        return made;
    }

    static bool isNull(const ScriptNode& part) { return part.kind == ScriptNode::Constant && part.name == "null"; }

    // Numbers follow the order of record calls, not the order of the text.
    void record(ScriptNode& condition)
    {
        condition.decision = int(decisions.size());
        decisions.push_back({condition.begin, condition.end});
    }

    // Reads expressions one after another, skipping a ";" (an End token) between them.
    ScriptNode statements()
    {
        const std::size_t begin = current.begin;
        std::vector<ScriptNode> list;
        for (;;) {
            list.push_back(expression(L00));
            // finished() is checked before the skip, so a trailing ";" stays as current and counts
            // as the end for script().
            if (failed || finished())
                break;
            // Without a ";", the next expression starts at the token in hand, as after an if whose
            // body took its ";" along.
            if (current.kind == Kind::End)
                next();
        }
        return node(ScriptNode::Sequence, begin, std::move(list));
    }

    // Reads one operand, then joins each operator whose left level is at least the given one,
    // reading the right operand at that operator's right level. Example: "a + b * c" at L00 takes
    // a, then "+" (L07); its right side, read at L08, takes "b * c" because "*" has L10, giving a
    // + (b * c).
    ScriptNode expression(Level precedence)
    {
        const Deeper deeper(*this);
        ScriptNode left = branch(precedence);
        while (!failed) {
            const Binding binding = bindingOf(current);
            if (!binding.binds) {
                // "not" as an operator, and the string operators, do not compile.
                if (isAnyWord(current, {"not", "in", "like", "ilike"}))
                    return fail();
                break;
            }
            // A lower left level belongs to an enclosing call, which joins the operator once this
            // one returns.
            if (binding.left < precedence)
                break;
            const Kind operation = current.kind;
            next();
            ScriptNode right = expression(binding.right);
            if (failed)
                break;
            const std::size_t begin = left.begin;
            // The library compares with null by keeping null alone: the other
            // side never runs, and the comparison is a constant.
            const bool withNull = (operation == Kind::Equal || operation == Kind::NotEqual) && (isNull(left) || isNull(right));
            // The record comes after the right operand is read, so decisions inside it get lower
            // numbers: in "a & (b & c)" b is recorded before a.
            if (binding.node == ScriptNode::AndThen || binding.node == ScriptNode::OrElse)
                record(left);
            // With null, the whole comparison becomes one childless Constant over both operands'
            // text, so neither operand stays in the tree.
            ScriptNode joined = withNull ? node(ScriptNode::Constant, begin)
                                         : node(binding.node, begin, {std::move(left), std::move(right)});
            joined.compound = binding.compound;
            left = std::move(joined);
            // A "?" after a join at the top level makes the whole joined expression the condition:
            // "a < b ? x : y" tests a < b.
            if (precedence == L00 && current.kind == Kind::Ternary)
                left = ternary(std::move(left));
        }
        return failed ? ScriptNode() : left;
    }

    // Reads one operand, prefix signs included; the operators after it are joined by the calling
    // expression.
    ScriptNode branch(Level precedence)
    {
        const Deeper deeper(*this);
        const std::size_t begin = current.begin;
        ScriptNode made;
        switch (current.kind) {
        case Kind::Number:
            next();
            made = node(ScriptNode::Constant, begin);
            break;
        case Kind::Symbol: made = symbol(); break;
        case Kind::LeftRound: made = bracketed(Kind::RightRound); break;
        case Kind::LeftSquare: made = bracketed(Kind::RightSquare); break;
        case Kind::LeftCurly: made = bracketed(Kind::RightCurly); break;
        // Unary minus reads at L11, above "*" and below "^": "-a * b" is (-a) * b, but "-a ^ b" is
        // -(a ^ b). The result is a nameless Operation with one child.
        case Kind::Sub: {
            next();
            ScriptNode operand = expression(L11);
            made = node(ScriptNode::Operation, begin);
            made.children.push_back(std::move(operand));
            break;
        }
        // Unary plus adds no node; its operand comes back alone, read at L13, above every left
        // level.
        case Kind::Add:
            next();
            made = expression(L13);
            break;
        default: return fail();
        }
        if (failed)
            return {};
        // Lets a bare operand be a condition at the top level, as in "x ? a : b".
        if (precedence == L00 && current.kind == Kind::Ternary)
            made = ternary(std::move(made));
        return made;
    }

    // Brackets add no node: the inner expression comes back with its span widened over them.
    ScriptNode bracketed(Kind close)
    {
        const std::size_t begin = current.begin;
        next();
        ScriptNode inner = expression(L00);
        if (failed || !take(close))
            return fail();
        inner.begin = begin;
        inner.end = lastEnd;
        // "(a)(b)" is "(a)*(b)".
        if (opensBracket(current.kind)) {
            // The bracket that follows goes back onto the stream, and a zero-width "*" becomes
            // current, which expression then joins as a multiplication.
            stream.push_front(current);
            current = ScriptToken{Kind::Mul, "*", current.begin, current.begin, false};
        }
        return inner;
    }

    // The condition is recorded before its branches are read, so it numbers below any condition
    // inside them. Both branches are read at L00.
    ScriptNode ternary(ScriptNode condition)
    {
        const std::size_t begin = condition.begin;
        record(condition);
        if (!take(Kind::Ternary))
            return fail();
        ScriptNode consequent = expression(L00);
        if (failed || !take(Kind::Colon))
            return fail();
        ScriptNode alternative = expression(L00);
        if (failed)
            return {};
        return node(ScriptNode::Conditional, begin, {std::move(condition), std::move(consequent), std::move(alternative)});
    }

    // Keywords and function words are tested first, so only a word matching none of them reads as
    // a variable or a list in name().
    ScriptNode symbol()
    {
        const std::string& word = current.text;
        if (word == "~") {
            const std::size_t begin = current.begin;
            next();
            // "~" must be followed by "(" or "{"; the sequence's span is widened back over the
            // "~".
            ScriptNode made = sequence();
            made.begin = begin;
            return made;
        }
        if (word == "[*]")
            return multiSwitch();
        if (isAnyWord(current, {"sum", "mul", "avg", "min", "max", "mand", "mor"}))
            return varargCall();
        if (isWord(current, "not"))
            return call(4);
        if (current.function)
            return call(4);
        if (isWord(current, "if"))
            return conditional();
        if (isWord(current, "switch"))
            return switchStatement();
        if (isSpecialFunction(word))
            return call(4);
        if (isWord(current, "null")) {
            const std::size_t begin = current.begin;
            next();
            ScriptNode made = node(ScriptNode::Constant, begin);
            made.name = "null";
            return made;
        }
        if (isWord(current, "var"))
            return definition();
        if (isWord(current, "swap"))
            return swapStatement();
        // Loops, "return", "break" and the words of the language that name no value.
        if (isAnyWord(current, {"for", "while", "repeat", "return", "break", "continue"}))
            return fail();
        return name();
    }

    ScriptNode name()
    {
        // A known list reads as a whole list or as one of its elements.
        if (vectors.contains(current.text))
            return vectorPart();
        const std::size_t begin = current.begin;
        ScriptNode variable;
        variable.kind = ScriptNode::Name;
        variable.name = current.text;
        // "x(y)" is "x*(y)".
        if (opensBracket(peek()))
            insertMultiplication();
        next();
        variable.begin = begin;
        variable.end = lastEnd;
        return variable;
    }

    ScriptNode vectorPart()
    {
        const std::size_t begin = current.begin;
        const std::string vectorName = current.text;
        next();
        // Without "[", the node is the whole list, marked vector so that shapeOf asks its length.
        if (!take(Kind::LeftSquare)) {
            ScriptNode whole = node(ScriptNode::Name, begin);
            whole.name = vectorName;
            whole.vector = true;
            return whole;
        }
        if (take(Kind::RightSquare))
            return node(ScriptNode::Constant, begin);
        ScriptNode index = expression(L00);
        if (failed || !take(Kind::RightSquare))
            return fail();
        ScriptNode element = node(ScriptNode::Element, begin);
        element.name = vectorName;
        element.constantBegin = index.begin;
        element.constantEnd = index.end;
        element.children.push_back(std::move(index));
        return element;
    }

    // A function of the language: its arguments between brackets, split by commas.
    ScriptNode call(std::size_t maxArguments)
    {
        const std::size_t begin = current.begin;
        const std::string function = current.text;
        next();
        // A call needs "(" and at least one argument: "f()" fails.
        if (!take(Kind::LeftRound) || current.kind == Kind::RightRound)
            return fail();
        std::vector<ScriptNode> arguments;
        for (;;) {
            arguments.push_back(expression(L00));
            // With a maximum of 4, a fifth argument fails the read.
            if (failed || arguments.size() > maxArguments)
                return fail();
            if (take(Kind::RightRound))
                break;
            if (!take(Kind::Comma))
                return fail();
        }
        ScriptNode made = node(ScriptNode::Operation, begin, std::move(arguments));
        made.name = function;
        return made;
    }

    // sum, avg and their kin take any number of arguments; "mand" and "mor"
    // stop at the first that decides.
    ScriptNode varargCall()
    {
        const std::size_t begin = current.begin;
        const bool allOf = isWord(current, "mand");
        const bool anyOf = isWord(current, "mor");
        const std::string function = current.text;
        next();
        // There is no upper bound here, but "f()" still fails, since expression cannot start at
        // ")".
        if (!take(Kind::LeftRound))
            return fail();
        std::vector<ScriptNode> arguments;
        for (;;) {
            arguments.push_back(expression(L00));
            if (failed)
                return {};
            if (take(Kind::RightRound))
                break;
            if (!take(Kind::Comma))
                return fail();
        }
        if (!allOf && !anyOf) {
            ScriptNode made = node(ScriptNode::Operation, begin, std::move(arguments));
            made.name = function;
            return made;
        }
        // mand(a, b, c) reads as a & (b & c).
        ScriptNode chain = std::move(arguments.back());
        // Builds from the right: for mand(a, b, c), b joins c first, then a joins that. i counts
        // down from size - 2, so a single argument skips the loop.
        for (std::size_t i = arguments.size() - 1; i-- > 0;) {
            // Records run from the second-to-last argument back to the first, so in mand(a, b, c)
            // b gets the lower number.
            record(arguments[i]);
            const std::size_t from = arguments[i].begin;
            chain = node(allOf ? ScriptNode::AndThen : ScriptNode::OrElse, from, {std::move(arguments[i]), std::move(chain)});
            chain.name = function;
        }
        // The outermost node, or a lone argument, takes the span of the whole call, its name
        // included.
        chain.begin = begin;
        chain.end = lastEnd;
        return chain;
    }

    // "~(a, b)", "~{a; b}" and the bodies of if, else and default in braces.
    ScriptNode sequence()
    {
        // Braces separate with ";" and round brackets with ","; a separator just before the close
        // is allowed, as in "{a; b;}".
        const std::size_t begin = current.begin;
        Kind close = Kind::RightCurly;
        Kind separator = Kind::End;
        if (!take(Kind::LeftCurly)) {
            if (!take(Kind::LeftRound))
                return fail();
            close = Kind::RightRound;
            separator = Kind::Comma;
        } else if (take(Kind::RightCurly)) {
            return node(ScriptNode::Constant, begin);
        }
        std::vector<ScriptNode> list;
        for (;;) {
            list.push_back(expression(L00));
            if (failed)
                return {};
            if (take(close))
                break;
            // A missing separator fails only when the token after the one in hand closes the list;
            // otherwise reading goes on at the token in hand, as after a statement that took its
            // ";" along.
            const bool closesNext = peek() == close;
            if (!take(separator) && closesNext)
                return fail();
            if (take(close))
                break;
        }
        return node(ScriptNode::Sequence, begin, std::move(list));
    }

    ScriptNode conditional()
    {
        const std::size_t begin = current.begin;
        next();
        if (!take(Kind::LeftRound))
            return fail();
        ScriptNode condition = expression(L00);
        if (failed)
            return {};
        record(condition);
        std::vector<ScriptNode> parts;
        parts.push_back(std::move(condition));
        // A comma after the condition means the function form: exactly three arguments and no
        // body.
        if (take(Kind::Comma)) {
            // if (x, y, z)
            parts.push_back(expression(L00));
            if (failed || !take(Kind::Comma))
                return fail();
            parts.push_back(expression(L00));
            if (failed || !take(Kind::RightRound))
                return fail();
            return node(ScriptNode::Conditional, begin, std::move(parts));
        }
        if (!take(Kind::RightRound))
            return fail();
        parts.push_back(body());
        if (failed)
            return {};
        // "else if" nests a further Conditional as the third child, so a chain of else-ifs leans
        // right.
        if (isWord(current, "else")) {
            next();
            parts.push_back(isWord(current, "if") ? conditional() : body());
            if (failed)
                return {};
        }
        return node(ScriptNode::Conditional, begin, std::move(parts));
    }

    // The consequent of an if or its else: a sequence in braces, or one
    // expression with its ";".
    ScriptNode body()
    {
        if (current.kind == Kind::LeftCurly)
            return sequence();
        // The helpers put a "*" between ")" and a name.
        if (current.kind == Kind::Mul)
            next();
        ScriptNode made = expression(L00);
        // The lone expression must end with ";", which is consumed here.
        if (failed || !take(Kind::End))
            return fail();
        return made;
    }

    // One "case condition : consequent;" of a switch, its condition recorded;
    // false on a mistake.
    bool caseInto(std::vector<ScriptNode>& parts)
    {
        // Steps past "case". The condition is recorded only once its ":" is seen, before the
        // consequent is read.
        next();
        ScriptNode condition = expression(L00);
        if (failed || !take(Kind::Colon))
            return false;
        record(condition);
        parts.push_back(std::move(condition));
        parts.push_back(expression(L00));
        return !failed && take(Kind::End);
    }

    ScriptNode switchStatement()
    {
        const std::size_t begin = current.begin;
        next();
        if (!take(Kind::LeftCurly))
            return fail();
        std::vector<ScriptNode> parts;
        std::optional<ScriptNode> otherwise;
        for (;;) {
            if (isWord(current, "case")) {
                if (!caseInto(parts))
                    return fail();
            } else if (isWord(current, "default")) {
                // A second default fails the read.
                if (otherwise)
                    return fail();
                next();
                if (!take(Kind::Colon))
                    return fail();
                // A default in braces is a sequence; either form must then be followed by ";".
                otherwise = current.kind == Kind::LeftCurly ? sequence() : expression(L00);
                if (failed || !take(Kind::End))
                    return fail();
            } else if (take(Kind::RightCurly)) {
                break;
            } else {
                return fail();
            }
        }
        // The default runs after every case, wherever it stands among them.
        ScriptNode made = node(ScriptNode::Switch, begin, std::move(parts));
        made.withDefault = otherwise.has_value();
        if (otherwise)
            made.children.push_back(std::move(*otherwise));
        return made;
    }

    ScriptNode multiSwitch()
    {
        const std::size_t begin = current.begin;
        next();
        if (!take(Kind::LeftCurly))
            return fail();
        std::vector<ScriptNode> parts;
        for (;;) {
            // Every entry must be a case, and there must be at least one; the loop stops when "}"
            // follows a case's ";".
            if (!isWord(current, "case") || !caseInto(parts))
                return fail();
            if (current.kind == Kind::RightCurly)
                break;
        }
        if (!take(Kind::RightCurly))
            return fail();
        return node(ScriptNode::MultiSwitch, begin, std::move(parts));
    }

    ScriptNode definition()
    {
        const std::size_t begin = current.begin;
        next();
        const std::string local = current.text;
        // The defined name must be a Symbol token.
        if (!take(Kind::Symbol))
            return fail();
        if (current.kind == Kind::LeftSquare)
            return vectorDefinition(begin, local);
        ScriptNode made;
        made.kind = ScriptNode::Definition;
        made.name = local;
        if (current.kind == Kind::LeftCurly) {
            next();
            // "var x {}" must be followed directly by ";", which is left for the caller.
            if (!take(Kind::RightCurly) || current.kind != Kind::End)
                return fail();
            made.initial = ScriptNode::Unset;
        } else if (take(Kind::Assign)) {
            made.children.push_back(expression(L00));
            if (failed)
                return {};
        }
        // Only a closing bracket or ";" may follow, and neither is consumed, so a number's
        // definition leaves its ";" to statements or sequence.
        if (!closesBracket(current.kind) && current.kind != Kind::End)
            return fail();
        made.begin = begin;
        made.end = lastEnd;
        return made;
    }

    // Reads "[length]" and an optional ":= initials"; unlike a number's definition, it consumes
    // its ";".
    ScriptNode vectorDefinition(std::size_t begin, const std::string& local)
    {
        next();
        ScriptNode length = expression(L00);
        if (failed || !take(Kind::RightSquare))
            return fail();
        ScriptNode made;
        made.kind = ScriptNode::VectorDefinition;
        made.name = local;
        made.constantBegin = length.begin;
        made.constantEnd = length.end;
        if (!take(Kind::End)) {
            if (!take(Kind::Assign) || !vectorInitials(made))
                return fail();
            if (!closesBracket(current.kind) && !take(Kind::End))
                return fail();
        }
        // The name becomes a list only after its definition is read, so uses inside its own length
        // or initials read as plain names.
        vectors.insert(local);
        made.begin = begin;
        made.end = lastEnd;
        return made;
    }

    bool vectorInitials(ScriptNode& made)
    {
        // "[e]" gives Single, with e as the only child.
        if (take(Kind::LeftSquare)) {
            made.initial = ScriptNode::Single;
            made.children.push_back(expression(L00));
            return !failed && take(Kind::RightSquare);
        }
        if (!take(Kind::LeftCurly)) {
            if (current.kind != Kind::Symbol)
                return false;
            // A known list's name is read through expression, so an element or an expression of
            // lists may follow it.
            if (vectors.contains(current.text)) {
                made.initial = ScriptNode::FromVector;
                made.children.push_back(expression(L00));
                return !failed;
            }
            // Besides a list, only "null" may stand here, giving Unset with no children.
            if (!isWord(current, "null"))
                return false;
            next();
            made.initial = ScriptNode::Unset;
            return true;
        }
        made.initial = ScriptNode::List;
        // Follows the same separator rule as sequence, with commas and "}"; "{}" gives a List with
        // no children.
        if (take(Kind::RightCurly))
            return true;
        for (;;) {
            made.children.push_back(expression(L00));
            if (failed)
                return false;
            if (take(Kind::RightCurly))
                return true;
            const bool closesNext = peek() == Kind::RightCurly;
            if (!take(Kind::Comma) && closesNext)
                return false;
            if (take(Kind::RightCurly))
                return true;
        }
    }

    // Reads two targets between brackets, split by a comma, each a name or an element.
    ScriptNode swapStatement()
    {
        const std::size_t begin = current.begin;
        next();
        if (!take(Kind::LeftRound))
            return fail();
        ScriptNode first = swapOperand();
        if (failed || !take(Kind::Comma))
            return fail();
        ScriptNode second = swapOperand();
        if (failed || !take(Kind::RightRound))
            return fail();
        return node(ScriptNode::Swap, begin, {std::move(first), std::move(second)});
    }

    ScriptNode swapOperand()
    {
        if (current.kind != Kind::Symbol)
            return fail();
        // Any name followed by "[" reads as an element here, known list or not.
        if (peek() == Kind::LeftSquare)
            return vectorPart();
        const std::size_t begin = current.begin;
        ScriptNode variable;
        variable.kind = ScriptNode::Name;
        variable.name = current.text;
        // A name without "[" is a whole list when it is known, and a variable otherwise.
        variable.vector = vectors.contains(current.text);
        next();
        variable.begin = begin;
        variable.end = lastEnd;
        return variable;
    }
};

// Combines the operands of an element-wise operator: an unknown list wins at once, lists give the
// shortest length, and all numbers give a number. Example: {List 3, Number, List 5} gives List 3.
ScriptShape listOrUnknown(const std::vector<ScriptShape>& shapes)
{
    ScriptShape combined;
    for (const ScriptShape& shape : shapes) {
        if (shape.kind == ScriptShape::UnknownList)
            return shape;
        if (shape.kind == ScriptShape::List)
            combined = {ScriptShape::List, combined.kind == ScriptShape::List ? std::min(combined.length, shape.length) : shape.length};
    }
    return combined;
}

} // namespace

// Works by recursion on children, asking listLength only for whole lists and list definitions.
// Kinds it does not handle, such as Constant, Element and the short circuits, are numbers.
ScriptShape shapeOf(const ScriptNode& expression, const std::function<std::optional<std::size_t>(std::string_view)>& listLength)
{
    const auto shapesOf = [&](auto first, auto last) {
        std::vector<ScriptShape> shapes;
        for (auto child = first; child != last; ++child)
            shapes.push_back(shapeOf(*child, listLength));
        return shapes;
    };
    const auto allNumbers = [](const std::vector<ScriptShape>& shapes) {
        return std::all_of(shapes.begin(), shapes.end(), [](const ScriptShape& shape) { return shape.kind == ScriptShape::Number; });
    };
    const std::vector<ScriptNode>& children = expression.children;
    switch (expression.kind) {
    case ScriptNode::Name: {
        if (!expression.vector)
            return {};
        const std::optional<std::size_t> length = listLength(expression.name);
        return length ? ScriptShape{ScriptShape::List, *length} : ScriptShape{ScriptShape::UnknownList, 0};
    }
    case ScriptNode::Operation: {
        const std::vector<ScriptShape> shapes = shapesOf(children.begin(), children.end());
        // An operator works element by element; a function of lists is known
        // only when it sums them up.
        if (expression.name.empty())
            return listOrUnknown(shapes);
        const bool reduces = std::any_of(std::begin(reductions), std::end(reductions),
                                         [&](std::string_view word) { return equalsIgnoringCase(word, expression.name); });
        // A named function gives a number when it is a reduction (matched by case) or when all its
        // arguments are numbers; any other function of a list gives an unknown list.
        return reduces || allNumbers(shapes) ? ScriptShape{} : ScriptShape{ScriptShape::UnknownList, 0};
    }
    // An assignment has the shape of its target, the first child.
    case ScriptNode::Assignment: return shapeOf(children.front(), listLength);
    case ScriptNode::Conditional:
    case ScriptNode::Switch:
    case ScriptNode::MultiSwitch: {
        // Skips only the first child, a condition. Every later child, including a Switch's later
        // conditions and its default, must be a number; otherwise the shape is an unknown list.
        const std::vector<ScriptShape> shapes = shapesOf(children.begin() + 1, children.end());
        return allNumbers(shapes) ? ScriptShape{} : ScriptShape{ScriptShape::UnknownList, 0};
    }
    // A Sequence's value is its last child's; an empty one is a number.
    case ScriptNode::Sequence: return children.empty() ? ScriptShape{} : shapeOf(children.back(), listLength);
    case ScriptNode::VectorDefinition: {
        // A list definition is looked up by its own name, as a whole list is.
        const std::optional<std::size_t> length = listLength(expression.name);
        return length ? ScriptShape{ScriptShape::List, *length} : ScriptShape{ScriptShape::UnknownList, 0};
    }
    default: return {};
    }
}

// A new Reader for each call, so no state passes from one read to the next.
std::optional<ScriptSyntax> readScriptSyntax(const std::vector<ScriptToken>& tokens, const std::set<std::string, std::less<>>& vectors)
{
    return Reader(tokens, vectors).script();
}

} // namespace testutil
