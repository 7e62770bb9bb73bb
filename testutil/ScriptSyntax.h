#pragma once

#include "testutil/ScriptTokens.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testutil {

// One part of a compiled script, as the expression library's compiler
// groups it: what it reads, what it assigns and which conditions choose
// what runs. Numbers and operators are not kept: the library computes the
// values, this tree only says where each of them comes from.
struct ScriptNode {
    enum Kind {
        Constant,         // a number, "null", the length of a list "v[]"
        Name,             // a variable, or a whole list
        Element,          // children: the index
        Operation,        // an operator or a function: children are its operands, all evaluated in order
        AndThen,          // "a & b", "mand(a, b)": the second only when the first is true
        OrElse,           // "a | b", "mor(a, b)": the second only when the first is false
        Assignment,       // children: the target (Name or Element), the value
        Swap,             // children: the two targets
        Conditional,      // children: the condition, what it chooses when true, and when false (if any)
        Switch,           // children: condition, consequent, ..., and the default, if any
        MultiSwitch,      // children: condition, consequent, ...: every consequent whose condition is true
        Sequence,         // children in order; its value is the last one's
        Definition,       // a local number "var x", "var x := e" (child: e), "var x {}"
        VectorDefinition, // a local list "var v[n]", children: its initial values
        Return,
    };
    // How a local list begins, which the library fills in various ways.
    enum Initial { Zeros, List, Single, FromVector, Unset };

    Kind kind = Constant;
    // Name, Element, Definition, VectorDefinition; the function of an Operation, and of
    // an AndThen or OrElse read from mand or mor (empty for the operators & and |);
    // "null" for the Constant null.
    std::string name;
    std::vector<ScriptNode> children;
    std::size_t begin = 0;             // the part of the script's text it was read from
    std::size_t end = 0;
    int decision = -1;                 // a condition's or a short circuit's first operand's record, when recorded
    bool compound = false;             // Assignment: "+=" and its kin, which read the target too
    bool withDefault = false;          // Switch: its last child is the default
    bool vector = false;               // Name: a whole list
    Initial initial = Zeros;           // VectorDefinition; Definition: Unset for "var x {}"
    // Element: the text of its index; VectorDefinition: the text of its length.
    std::size_t constantBegin = 0;
    std::size_t constantEnd = 0;
    // Element, VectorDefinition: its value, once the library folded it. AndThen and
    // OrElse of & and |: the constant the library folds the whole to, running neither
    // operand, when its second operand is a constant that decides (0 for &, any
    // other for |).
    std::optional<double> constant;
};

// Where a part of the script's text begins and ends.
struct ScriptSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A script read into its tree, and the parts whose outcome a run must record.
struct ScriptSyntax {
    ScriptNode root;
    // The text of each recorded part, by its decision number: a condition,
    // or the first operand of a short circuit.
    std::vector<ScriptSpan> decisions;
};

// Reads a script the library compiled, as its compiler does; `vectors`
// names the lists the script may use besides its own. None when the script
// uses what this reading does not follow.
std::optional<ScriptSyntax> readScriptSyntax(const std::vector<ScriptToken>& tokens, const std::set<std::string, std::less<>>& vectors);

// What an expression's value is: a number, a list of a known length, or a
// list whose length this reading does not know.
struct ScriptShape {
    enum Kind { Number, List, UnknownList };
    Kind kind = Number;
    std::size_t length = 0;
};

// The shape of the expression's value; `listLength` gives the length of a
// list by its name, none when unknown.
ScriptShape shapeOf(const ScriptNode& expression, const std::function<std::optional<std::size_t>(std::string_view)>& listLength);

// Calls `visit` for every node of the tree, parents first.
template <typename Visit>
void forEachNode(const ScriptNode& node, Visit&& visit)
{
    visit(node);
    for (const ScriptNode& child : node.children)
        forEachNode(child, visit);
}

template <typename Visit>
void forEachNode(ScriptNode& node, Visit&& visit)
{
    visit(node);
    for (ScriptNode& child : node.children)
        forEachNode(child, visit);
}

} // namespace testutil
