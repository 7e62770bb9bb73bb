/*
 * Follows a parsed script tree the way a recorded run went, keeping a shared ValidityByName map up
 * to date. Each evaluate returns whether a node's value comes only from valid inputs, together
 * with its shape. Assignments, swaps and definitions write validity back into the map. Conditions
 * read their outcome from `decisions` through wasTrue. A missing record, an unknown name, a Return
 * node or an unusable list length clears `matched`; from then on every evaluate returns invalid at
 * once, and follow reports false. Where a condition is itself invalid, invalidate marks every name
 * assignable beneath it invalid instead of following one branch.
 */
#include "testutil/ScriptValidity.h"

#include <algorithm>

namespace testutil {

namespace {

// `valid` defaults to true, so a default Value (a constant, a branch not taken, a null) counts as
// valid, with a default shape.
struct Value {
    bool valid = true;
    ScriptShape shape;
};

// An empty flag list gives true.
bool allValid(const NameValidity& name)
{
    return std::all_of(name.valid.begin(), name.valid.end(), [](bool valid) { return valid; });
}

class Follower {
public:
    // The Follower only keeps references: `decisions` and `names` must outlive it, and `names` is
    // changed in place.
    Follower(const std::vector<double>& decisions, ValidityByName& names) : decisions(decisions), names(names) {}

    bool follow(const ScriptNode& root)
    {
        evaluate(root);
        return matched;
    }

private:
    const std::vector<double>& decisions;
    ValidityByName& names;
    // Once false it stays false. evaluate checks it first and returns invalid without descending
    // further.
    bool matched = true;

    ScriptShape shape(const ScriptNode& node) const
    {
        // Only names bound as lists report a length. Numbers and unknown names give none.
        return shapeOf(node, [this](std::string_view name) -> std::optional<std::size_t> {
            const auto found = names.find(name);
            if (found == names.end() || !found->second.vector)
                return std::nullopt;
            return found->second.valid.size();
        });
    }

    // Whether the run reached the recorded part.
    bool recorded(const ScriptNode& part) const
    {
        // A negative decision number marks a part without a record. A number beyond the record
        // also counts as not reached.
        return part.decision >= 0 && std::size_t(part.decision) < decisions.size()
               && isRecorded(decisions[std::size_t(part.decision)]);
    }

    // Whether the recorded part was true in the run; a mismatch when the run did not reach it.
    bool wasTrue(const ScriptNode& part)
    {
        if (!recorded(part)) {
            matched = false;
            return false;
        }
        // The library takes every value but 0 as true, no number included.
        return decisions[std::size_t(part.decision)] != 0;
    }

    NameValidity* find(const std::string& name)
    {
        const auto found = names.find(name);
        if (found != names.end())
            return &found->second;
        matched = false;
        return nullptr;
    }

    std::optional<std::size_t> elementOf(const ScriptNode& element, const NameValidity& name) const
    {
        // The index must be a constant within [0, size). The size_t cast truncates a fraction, so
        // an index of 1.7 reads element 1. Any other index gives none, and callers then treat the
        // access as possibly touching any element.
        if (!element.constant || *element.constant < 0 || *element.constant >= double(name.valid.size()))
            return std::nullopt;
        return std::size_t(*element.constant);
    }

    Value evaluate(const ScriptNode& node)
    {
        if (!matched)
            return {false, {}};
        switch (node.kind) {
        case ScriptNode::Constant: return {};
        case ScriptNode::Name: return read(node);
        case ScriptNode::Element:
            // The index expression is followed for any assignments inside it. Its own validity is
            // not used, because only a constant index selects an element.
            evaluate(node.children.front());
            return read(node);
        case ScriptNode::Operation: {
            bool valid = true;
            // evaluate comes before `&&`, so every child is still followed after an invalid one
            // and their assignments are still recorded.
            for (const ScriptNode& child : node.children)
                valid = evaluate(child).valid && valid;
            return {valid, shape(node)};
        }
        case ScriptNode::AndThen:
        case ScriptNode::OrElse: return shortCircuit(node);
        case ScriptNode::Assignment: {
            const Value value = evaluate(node.children[1]);
            return assign(node.children[0], value, node.compound);
        }
        case ScriptNode::Swap: return swap(node.children[0], node.children[1]);
        case ScriptNode::Conditional: return conditional(node);
        case ScriptNode::Switch: return switchOf(node);
        case ScriptNode::MultiSwitch: return multiSwitch(node);
        case ScriptNode::Sequence: {
            // The value of a sequence is that of its last statement. An empty sequence gives a
            // default, valid Value.
            Value last;
            for (const ScriptNode& child : node.children)
                last = evaluate(child);
            return last;
        }
        case ScriptNode::Definition: return define(node);
        case ScriptNode::VectorDefinition: return defineVector(node);
        case ScriptNode::Return: break;
        }
        // Reached only for Return, which this reading cannot follow.
        matched = false;
        return {false, {}};
    }

    Value read(const ScriptNode& node)
    {
        const NameValidity* name = find(node.name);
        if (!name)
            return {false, {}};
        if (node.kind == ScriptNode::Element) {
            const std::optional<std::size_t> element = elementOf(node, *name);
            // When the index is unknown, the element is valid only if every element of the list
            // is.
            return {element ? bool(name->valid[*element]) : allValid(*name), {}};
        }
        if (!name->vector)
            return {name->valid.front(), {}};
        return {allValid(*name), {ScriptShape::List, name->valid.size()}};
    }

    Value shortCircuit(const ScriptNode& node)
    {
        // Folded to a constant by the library: it ran neither operand.
        if (node.constant) {
            // A folded short circuit ran neither operand. A record of its first operand means the
            // run and this tree disagree.
            if (recorded(node.children[0]))
                matched = false;
            return {};
        }
        const Value first = evaluate(node.children[0]);
        if (!first.valid) {
            // With an invalid first operand it is unknown whether the second one ran, so
            // everything the second could assign becomes invalid.
            invalidate(node.children[1]);
            return {false, {}};
        }
        // Example: for AndThen, a recorded 0 gives wasTrue false, which equals (kind == OrElse),
        // which is also false. The first operand decided the result, the second never ran, and the
        // value is valid because the first operand is.
        const bool decided = wasTrue(node.children[0]) == (node.kind == ScriptNode::OrElse);
        if (decided)
            return {};
        return {evaluate(node.children[1]).valid, {}};
    }

    Value conditional(const ScriptNode& node)
    {
        const Value condition = evaluate(node.children[0]);
        if (!condition.valid) {
            invalidate(node);
            return {false, shape(node)};
        }
        // The children are the condition, the consequence and an optional alternative.
        const std::size_t taken = wasTrue(node.children[0]) ? 1 : 2;
        if (taken >= node.children.size())
            return {}; // an if passed by without an else: its value is "null"
        return evaluate(node.children[taken]);
    }

    Value switchOf(const ScriptNode& node)
    {
        // The children are condition and consequence pairs, followed by the default when there is
        // one. Example: 5 children with a default make 2 cases.
        const std::size_t cases = (node.children.size() - (node.withDefault ? 1 : 0)) / 2;
        for (std::size_t i = 0; i < cases; ++i) {
            const ScriptNode& condition = node.children[2 * i];
            if (!evaluate(condition).valid) {
                // Any later case might have run, so the whole switch is invalidated.
                invalidate(node);
                return {false, shape(node)};
            }
            if (wasTrue(condition))
                return evaluate(node.children[2 * i + 1]);
        }
        return node.withDefault ? evaluate(node.children.back()) : Value{};
    }

    // Every case whose condition holds runs; the value is the last one's.
    Value multiSwitch(const ScriptNode& node)
    {
        bool conditionsValid = true;
        Value last;
        // `i + 1 < size` reads whole pairs only.
        for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
            const ScriptNode& condition = node.children[i];
            if (!evaluate(condition).valid) {
                // Only this consequence becomes invalid. Later conditions are still followed.
                invalidate(node.children[i + 1]);
                conditionsValid = false;
            } else if (wasTrue(condition)) {
                last = evaluate(node.children[i + 1]);
            }
        }
        // The last consequence that ran gives the value. The result is not valid if any condition
        // was invalid, even when no consequence ran.
        return {conditionsValid && last.valid, last.shape};
    }

    Value assign(const ScriptNode& target, const Value& value, bool compound)
    {
        NameValidity* name = find(target.name);
        if (!name)
            return {false, {}};
        if (target.kind == ScriptNode::Element) {
            const std::optional<std::size_t> element = elementOf(target, *name);
            if (element)
                name->valid[*element] = value.valid && (!compound || name->valid[*element]);
            else if (!value.valid)
                std::fill(name->valid.begin(), name->valid.end(), false);
            return read(target);
        }
        if (!name->vector) {
            name->valid.front() = value.valid && (!compound || name->valid.front());
            return read(target);
        }
        // A list takes a number into every element, a list into as many as
        // both hold; what the value did not reach keeps its own.
        if (!value.valid) {
            std::fill(name->valid.begin(), name->valid.end(), false);
        } else if (!compound) {
            // Example: a list of 5 assigned a 3-element list makes elements 0 to 2 valid and
            // leaves elements 3 and 4 as they were. A number reaches all 5, and any other shape
            // reaches none. A valid compound assignment leaves each element as it was.
            const std::size_t reached = value.shape.kind == ScriptShape::Number ? name->valid.size()
                                        : value.shape.kind == ScriptShape::List ? std::min(value.shape.length, name->valid.size())
                                                                                  : 0;
            std::fill_n(name->valid.begin(), reached, true);
        }
        return read(target);
    }

    Value swap(const ScriptNode& left, const ScriptNode& right)
    {
        NameValidity* first = find(left.name);
        NameValidity* second = find(right.name);
        if (!first || !second)
            return {false, {}};
        // Lists swap element by element only when both sides are plain list names, and only up to
        // the shorter length.
        const bool wholeLists = left.kind == ScriptNode::Name && right.kind == ScriptNode::Name && first->vector && second->vector;
        if (wholeLists) {
            const std::size_t both = std::min(first->valid.size(), second->valid.size());
            for (std::size_t i = 0; i < both; ++i) {
                const bool kept = first->valid[i];
                first->valid[i] = second->valid[i];
                second->valid[i] = kept;
            }
            return read(left);
        }
        // Both sides are read before either is set, so setting the left side cannot change what
        // the right side reads when both name the same list.
        const bool leftValid = read(left).valid;
        const bool rightValid = read(right).valid;
        setOne(left, *first, rightValid);
        setOne(right, *second, leftValid);
        return read(left);
    }

    // One number's validity: a variable, or one element of a list.
    void setOne(const ScriptNode& target, NameValidity& name, bool valid)
    {
        if (target.kind == ScriptNode::Element) {
            if (const std::optional<std::size_t> element = elementOf(target, name))
                name.valid[*element] = valid;
            else if (!valid)
                std::fill(name.valid.begin(), name.valid.end(), false);
            return;
        }
        // For a plain name every flag is set: the single flag of a number, or each element of a
        // list.
        std::fill(name.valid.begin(), name.valid.end(), valid);
    }

    Value define(const ScriptNode& node)
    {
        // "var x {}" keeps what it held after the last run.
        bool valid = node.initial != ScriptNode::Unset;
        if (!node.children.empty())
            valid = evaluate(node.children.front()).valid && valid;
        // This replaces any earlier entry for the name, even a list, with a single number's flag.
        names[node.name] = NameValidity{false, {valid}};
        return {valid, {}};
    }

    Value defineVector(const ScriptNode& node)
    {
        // The length must be a constant of at least 1. `!(c >= 1)` also rejects NaN.
        if (!node.constant || !(*node.constant >= 1)) {
            matched = false;
            return {false, {}};
        }
        std::vector<bool> valid(std::size_t(*node.constant), node.initial != ScriptNode::Unset);
        if (node.initial == ScriptNode::List) {
            // Initial values are taken element by element. Elements beyond the initial list keep
            // the default.
            for (std::size_t i = 0; i < node.children.size() && i < valid.size(); ++i)
                valid[i] = evaluate(node.children[i]).valid;
        } else if (!node.children.empty()) {
            // One value for every element, or a list at least as long.
            std::fill(valid.begin(), valid.end(), evaluate(node.children.front()).valid);
        }
        names[node.name] = NameValidity{true, valid};
        return read(node);
    }

    // What a condition that is not valid might have run: every name it
    // could assign holds no value of this reply whichever way it went.
    void invalidate(const ScriptNode& node)
    {
        forEachNode(node, [this](const ScriptNode& part) {
            switch (part.kind) {
            case ScriptNode::Assignment: makeInvalid(part.children[0]); break;
            case ScriptNode::Swap:
                makeInvalid(part.children[0]);
                makeInvalid(part.children[1]);
                break;
            case ScriptNode::Definition:
            case ScriptNode::VectorDefinition: {
                // `names[]` adds an entry for a name defined under the condition. Its flags, at
                // least one so that later reads of front() work, all become invalid.
                NameValidity& name = names[part.name];
                name.vector = part.kind == ScriptNode::VectorDefinition;
                std::fill(name.valid.begin(), name.valid.end(), false);
                if (name.valid.empty())
                    name.valid.push_back(false);
                break;
            }
            default: break;
            }
        });
    }

    void makeInvalid(const ScriptNode& target)
    {
        // An unknown name is skipped here without a mismatch, unlike find.
        const auto found = names.find(target.name);
        if (found != names.end())
            setOne(target, found->second, false);
    }
};

} // namespace

bool followRun(const ScriptSyntax& syntax, const std::vector<double>& decisions, ValidityByName& names)
{
    // A fresh Follower per call. `names` has been updated in place even when the result is false.
    return Follower(decisions, names).follow(syntax.root);
}

} // namespace testutil
