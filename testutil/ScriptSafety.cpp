/*
 * Checks expression scripts for constructs the expression library runs badly. unsafeWords scans
 * the tokens before compiling, and unsafeConstruct walks the compiled tree. Both return the first
 * reason found, or an empty text. multiSwitchesAsSwitches rewrites each "[*]" block into a switch
 * for a trial compile. All texts are translated in the "ToolCalculator" context, where
 * QT_TRANSLATE_NOOP also marks them.
 */
#include "testutil/ScriptSafety.h"

#include <QCoreApplication>

#include <algorithm>

namespace testutil {

namespace {

std::string translated(const char* text)
{
    return QCoreApplication::translate("ToolCalculator", text).toStdString();
}

// The name fills %1, and in the next overload the count fills %2.
std::string translated(const char* text, const std::string& name)
{
    return QCoreApplication::translate("ToolCalculator", text).arg(QString::fromStdString(name)).toStdString();
}

std::string translated(const char* text, const std::string& name, std::size_t count)
{
    return QCoreApplication::translate("ToolCalculator", text).arg(QString::fromStdString(name)).arg(count).toStdString();
}

// Whether the body of a switch that opens at `open` has a "default" of its own.
bool hasDefault(const std::vector<ScriptToken>& tokens, std::size_t open)
{
    if (open >= tokens.size() || tokens[open].kind != ScriptToken::LeftCurly)
        return true; // no switch the library compiles
    // The depth counts every bracket kind, so a "default" in a nested switch counts only for that
    // switch. For "switch { case a: 1; default: 0; }", "default" sits at depth 1, so the result is
    // true.
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (opensBracket(tokens[i].kind))
            ++depth;
        else if (closesBracket(tokens[i].kind) && --depth == 0)
            return false;
        else if (depth == 1 && isWord(tokens[i], "default"))
            return true;
    }
    // The tokens ran out before the closing bracket, so the switch is refused.
    return false;
}

// The first part of the tree the library cannot run safely, by why.
std::string firstUnsafe(const ScriptNode& node, ListLengths& lists)
{
    std::string reason;
    // Unknown names give nullopt.
    const auto length = [&lists](std::string_view name) -> std::optional<std::size_t> {
        const auto found = lists.find(name);
        return found == lists.end() ? std::nullopt : std::optional(found->second);
    };
    // forEachNode keeps visiting after a reason is found. The check below turns those visits into
    // no-ops, so the first reason stands.
    forEachNode(node, [&](const ScriptNode& part) {
        if (!reason.empty())
            return;
        if (part.kind != ScriptNode::VectorDefinition)
            return;
        // A missing constant, or one below 1, gives length 0.
        const std::size_t size = part.constant && *part.constant >= 1 ? std::size_t(*part.constant) : 0;
        if (part.initial == ScriptNode::Unset) {
            reason = translated(QT_TRANSLATE_NOOP("ToolCalculator", "The list '%1' is defined as 'null': it would hold no values of its own"),
                                part.name);
            return;
        }
        if (part.initial == ScriptNode::FromVector) {
            const ScriptShape source = shapeOf(part.children.front(), length);
            // For example, a list of 5 filled from a list of length 3, or from something that is
            // not a list, is refused.
            if (source.kind != ScriptShape::List || source.length < size) {
                reason = translated(QT_TRANSLATE_NOOP("ToolCalculator", "The list '%1' of %2 values is filled from a shorter list"),
                                    part.name, size);
                return;
            }
        }
        // Parts below read it with its length (the tree lists parents first,
        // and a name is defined before it is read).
        lists[part.name] = size;
    });
    return reason;
}

} // namespace

std::string unsafeWords(const std::vector<ScriptToken>& tokens)
{
    // Returns at the first hit in token order. The token after "switch" must be its '{'.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (isWord(tokens[i], "return"))
            return translated(QT_TRANSLATE_NOOP("ToolCalculator", "A script runs to its end: 'return' is refused"));
        if (isWord(tokens[i], "switch") && !hasDefault(tokens, i + 1))
            return translated(QT_TRANSLATE_NOOP("ToolCalculator",
                                                "A 'switch' needs a 'default' case: the expression library cannot run one without"));
    }
    return {};
}

std::string unsafeConstruct(const ScriptSyntax& syntax, const ListLengths& lists)
{
    // Works on a copy, so lengths recorded during the walk never reach the caller's map.
    ListLengths known = lists;
    return firstUnsafe(syntax.root, known);
}

std::optional<std::string> multiSwitchesAsSwitches(const std::string& script, const std::vector<ScriptToken>& tokens)
{
    // Edits from the end of the text back, so that each keeps its place.
    std::vector<std::pair<std::size_t, std::pair<std::size_t, std::string>>> edits;
    // A "[*]" followed by '{' is found, and the depth walk locates its matching '}'. Just before
    // that '}', "default : 0; " is inserted as a zero-length edit. For example, "[*]{ case a: x;
    // }" becomes "switch{ case a: x; default : 0; }".
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].text != "[*]" || tokens[i + 1].kind != ScriptToken::LeftCurly)
            continue;
        int depth = 0;
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            if (opensBracket(tokens[j].kind))
                ++depth;
            else if (closesBracket(tokens[j].kind) && --depth == 0) {
                edits.push_back({tokens[j].begin, {0, "default : 0; "}});
                break;
            }
        }
        edits.push_back({tokens[i].begin, {tokens[i].end - tokens[i].begin, "switch"}});
    }
    if (edits.empty())
        return std::nullopt;
    // Applying edits from the highest offset down leaves the earlier offsets valid.
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string probe = script;
    for (const auto& [position, edit] : edits)
        probe.replace(position, edit.first, edit.second);
    // Only the copy is rewritten; script itself is unchanged.
    return probe;
}

std::string notFollowedText()
{
    return translated(QT_TRANSLATE_NOOP("ToolCalculator",
                                        "quobrin cannot follow where this script's values come from, so it cannot tell valid rows: write it more simply"));
}

} // namespace testutil
