/*
 * Parses a text of items and counted loops such as "3{a 2{b c}}" into a flat node list, with node
 * 0 as the root loop, then walks it item by item as a cursor. parse fills the list: it keeps a
 * stack of open loop bodies, uses parseLoop to open loops and parseItemText to add items, and on
 * the first error records a code and the offending text. A successful parse resets the cursor to
 * the first item. next and currentItem then step through the items in their repeated order, and
 * itemCount and symbolsAndSlots total a node's items and symbols over all repeats.
 */
#include "decoder/SequenceFormat.h"

#include "base/AsciiText.h"
#include "decoder/SequenceItemParser.h"

#include <array>

namespace {

// fail keeps at most this many characters of the offending text for the error message.
constexpr size_t errorPositionLength = 16;

bool isSeparator(char c)
{
    return c == ' ' || c == ';' || c == ',' || c == '\n' || c == '\r';
}

// The position of the brace that closes the one at `open`, or npos.
size_t matchingBrace(std::string_view text, size_t open, size_t end)
{
    // For "2{a{b}}" with open at 1, depth runs 1, 2, 1 and then reaches 0 at the last brace, whose
    // position is returned.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string SequenceFormat::errorMessage(uint32_t code)
{
    // The table is indexed by the error code, so its order must match the code values; any other
    // code gives an empty string.
    static constexpr std::array<const char*, 9> messages{
        "No error",
        "Missed loop tag '{'",
        "Missed loop tag '}'",
        "Invalid loop counter",
        "Empty loop",
        "Unknown character",
        "Invalid name",
        "Syntax error",
        "Constraints error",
    };
    return code < messages.size() ? messages[code] : std::string();
}

void SequenceFormat::clear()
{
    m_error = NoError;
    m_errorPosition.clear();
    m_nodes.clear();
    m_cursor = 0;
}

bool SequenceFormat::fail(uint32_t code, std::string_view at)
{
    m_error = code;
    m_errorPosition = std::string(at.substr(0, errorPositionLength));
    return false;
}

uint64_t SequenceFormat::addNode(uint32_t kind, uint64_t parent)
{
    SequenceNode node;
    node.kind = kind;
    node.index = m_nodes.size();
    node.parent = parent;
    // The new node's index is the list size before the push, so the parent's child list can take
    // it first.
    if (parent != SequenceNode::noParent)
        m_nodes[parent].children.push_back(node.index);
    m_nodes.push_back(std::move(node));
    return m_nodes.size() - 1;
}

// Loops are walked with an explicit list of open bodies, so that deep nesting
// cannot exhaust the stack.
bool SequenceFormat::parse(std::string_view text)
{
    clear();
    addNode(SequenceNode::Loop, SequenceNode::noParent);
    // The root body spans the whole text and belongs to node 0; its element bounds and resume
    // point are the text's end.
    std::vector<Body> bodies{{0, text.size(), 0, 0, text.size(), text.size()}};
    while (!bodies.empty()) {
        Body& body = bodies.back();
        while (body.pos < body.end && isSeparator(text[body.pos]))
            ++body.pos;
        if (body.pos == body.end) {
            // The root loop is exempt, so an empty text parses with no items; "2{ }" passes
            // parseLoop but fails here because its body holds only separators.
            if (body.loop != 0 && m_nodes[body.loop].children.empty())
                return fail(EmptyLoop, text.substr(body.elementStart, body.elementEnd - body.elementStart));
            const size_t resume = body.resume;
            bodies.pop_back();
            // The enclosing body carries on after the closing brace of the loop just finished.
            if (!bodies.empty())
                bodies.back().pos = resume;
            continue;
        }
        const char first = text[body.pos];
        if (isAsciiDigit(first) || first == '{') {
            if (!parseLoop(text, bodies))
                return false;
        } else if (isAsciiLetter(first) || first == '>' || first == '^') {
            // A loop body's end is its closing brace, so in "2{a}" the item is "a" and not "a}".
            size_t end = body.pos;
            while (end < body.end && !isSeparator(text[end]))
                ++end;
            const std::string_view itemText = text.substr(body.pos, end - body.pos);
            if (const uint32_t code = parseItemText(itemText, body.loop); code != NoError)
                return fail(code, itemText);
            body.pos = end;
        } else {
            // Any other character, a stray '}' among them, fails with the rest of the body as
            // context.
            return fail(UnknownCharacter, text.substr(body.pos, body.end - body.pos));
        }
    }
    // This puts the cursor on the first item, descending into leading loops.
    reset(0);
    return true;
}

bool SequenceFormat::parseLoop(std::string_view text, std::vector<Body>& bodies)
{
    // A copy, because the push_back below may reallocate the stack and leave a reference dangling.
    const Body body = bodies.back();
    const std::string_view element = text.substr(body.pos, body.end - body.pos);
    // The search stops at the body's end, so a brace after the enclosing loop's close is never
    // taken.
    const size_t open = text.substr(0, body.end).find('{', body.pos);
    if (open == std::string_view::npos)
        return fail(MissingOpenBrace, element);
    const size_t close = matchingBrace(text, open, body.end);
    if (close == std::string_view::npos)
        return fail(MissingCloseBrace, element);
    // The counter is the text between the loop's start and its brace, checked against the bounds 1
    // and 255.
    const auto repeat = integerTextWithin<int32_t>(text.substr(body.pos, open - body.pos), 1, 255);
    if (!repeat)
        return fail(InvalidLoopCounter, element);
    // Only "{}" is caught here; a body of separators alone fails later, when its body is popped.
    if (close - open < 2)
        return fail(EmptyLoop, element);
    const uint64_t loop = addNode(SequenceNode::Loop, body.loop);
    m_nodes[loop].repeat = static_cast<uint64_t>(*repeat);
    // The child body covers the text inside the braces, keeps the element's bounds for an
    // EmptyLoop message, and resumes its parent after the closing brace.
    bodies.push_back({open + 1, close, loop, body.pos, body.end, close + 1});
    return true;
}

uint32_t SequenceFormat::parseItemText(std::string_view text, uint64_t parent)
{
    if (text.find('+') == std::string_view::npos) {
        SequenceItem item;
        if (const uint32_t code = parseSequenceItem(text, item); code != NoError)
            return code;
        m_nodes[addNode(SequenceNode::Item, parent)].item = std::move(item);
        return NoError;
    }
    // "a+b" becomes one Joined node named "a+b" whose bits are the parts' sum and whose check is
    // the last part's, with both parts stored as Item children beneath it.
    SequenceItem joined;
    joined.encoding = SequenceItem::Unsigned;
    std::vector<SequenceItem> parts;
    size_t start = 0;
    while (true) {
        const size_t plus = text.find('+', start);
        SequenceItem part;
        // For the last piece plus is npos, and substr clamps the count so that the piece runs to
        // the end of the text.
        if (const uint32_t code = parseSequenceItem(text.substr(start, plus - start), part); code != NoError)
            return code;
        joined.name += (parts.empty() ? "" : "+") + part.name;
        joined.bits += part.bits;
        joined.check = part.check;
        parts.push_back(std::move(part));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    if (joined.symbolBits() > SequenceItem::maxJoinedSymbolBits)
        return ConstraintsError;
    const uint64_t node = addNode(SequenceNode::Joined, parent);
    m_nodes[node].item = std::move(joined);
    for (SequenceItem& part : parts)
        m_nodes[addNode(SequenceNode::Item, node)].item = std::move(part);
    return NoError;
}

void SequenceFormat::descend()
{
    while (true) {
        // The cursor enters each loop that stands at its current child, so it always rests on the
        // loop whose current child is an item or whose children are exhausted.
        const SequenceNode& loop = m_nodes[m_cursor];
        if (loop.childCursor >= loop.children.size())
            return;
        SequenceNode& child = m_nodes[loop.children[loop.childCursor]];
        if (child.kind != SequenceNode::Loop)
            return;
        child.iteration = 0;
        child.childCursor = 0;
        m_cursor = child.index;
    }
}

void SequenceFormat::reset(uint64_t loop)
{
    if (loop >= m_nodes.size() || m_nodes[loop].kind != SequenceNode::Loop)
        return;
    m_nodes[loop].iteration = 0;
    m_nodes[loop].childCursor = 0;
    m_cursor = loop;
    descend();
}

bool SequenceFormat::next()
{
    if (m_nodes.empty())
        return false;
    uint64_t loop = m_cursor;
    while (true) {
        SequenceNode& node = m_nodes[loop];
        // The cursor moves to the loop's next child, else starts the loop's next iteration, else
        // climbs to the parent, whose child cursor still points at the finished loop. For "2{a b}"
        // this yields a, b, a, b and then false.
        if (node.childCursor + 1 < node.children.size()) {
            ++node.childCursor;
            break;
        }
        if (node.iteration + 1 < node.repeat) {
            ++node.iteration;
            node.childCursor = 0;
            break;
        }
        // At the end of the root the cursor is left as it was.
        if (node.parent == SequenceNode::noParent)
            return false;
        loop = node.parent;
    }
    m_cursor = loop;
    descend();
    return true;
}

const SequenceItem* SequenceFormat::currentItem() const
{
    if (m_nodes.empty())
        return nullptr;
    const SequenceNode& loop = m_nodes[m_cursor];
    if (loop.childCursor >= loop.children.size())
        return nullptr;
    const SequenceNode& child = m_nodes[loop.children[loop.childCursor]];
    // A Joined node is returned as one item; its parts are never visited.
    return child.kind == SequenceNode::Loop ? nullptr : &child.item;
}

// Descendants always follow their loop in the node list, so one backward pass
// sums every loop from its children.
uint64_t SequenceFormat::itemCount(uint64_t node) const
{
    if (node >= m_nodes.size())
        return 0;
    std::vector<uint64_t> counts(m_nodes.size(), 0);
    // Children always have higher indices than their loop, so one backward pass suffices. For "3{a
    // 2{b c}}" the inner loop counts 2×2=4 and the outer 3×(1+4)=15.
    for (size_t i = m_nodes.size(); i-- > node;) {
        const SequenceNode& current = m_nodes[i];
        if (current.kind != SequenceNode::Loop) {
            counts[i] = 1;
            continue;
        }
        uint64_t sum = 0;
        for (uint64_t child : current.children)
            sum += counts[child];
        counts[i] = current.repeat * sum;
    }
    return counts[node];
}

std::pair<uint64_t, uint64_t> SequenceFormat::symbolsAndSlots(uint64_t node) const
{
    if (node >= m_nodes.size())
        return {0, 0};
    std::vector<std::pair<uint64_t, uint64_t>> sums(m_nodes.size(), {0, 0});
    for (size_t i = m_nodes.size(); i-- > node;) {
        const SequenceNode& current = m_nodes[i];
        if (current.kind != SequenceNode::Loop) {
            // The first value counts a node's symbols and the second sums their lengths. An item
            // with lengths {2,3} gives (2,5), and the same item inside a loop repeated 3 times
            // gives (6,15).
            for (uint32_t length : current.item.symbolLengths()) {
                ++sums[i].first;
                sums[i].second += length;
            }
            continue;
        }
        for (uint64_t child : current.children) {
            sums[i].first += sums[child].first;
            sums[i].second += sums[child].second;
        }
        sums[i].first *= current.repeat;
        sums[i].second *= current.repeat;
    }
    return sums[node];
}
