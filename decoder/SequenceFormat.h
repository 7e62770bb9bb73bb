#pragma once

#include "decoder/SequenceItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One node of a parsed sequence: a loop, an item or a joined item.
struct SequenceNode {
    enum Kind : uint32_t { Loop = 0, Item = 1, Joined = 2 };
    static constexpr uint64_t noParent = UINT64_MAX;

    uint32_t kind = Loop;
    uint64_t index = 0;
    uint64_t parent = noParent;
    uint64_t repeat = 1;
    uint64_t iteration = 0;
    uint64_t childCursor = 0;
    SequenceItem item;
    std::vector<uint64_t> children;
};

// Parser of the telemetry sequence language ("Inc:11:P 20{aTFA:6:P;Gama:8:P}")
// and the cursor that walks a parsed sequence item by item.
class SequenceFormat {
public:
    enum Error : uint32_t {
        NoError = 0,
        MissingOpenBrace = 1,
        MissingCloseBrace = 2,
        InvalidLoopCounter = 3,
        EmptyLoop = 4,
        UnknownCharacter = 5,
        InvalidName = 6,
        SyntaxError = 7,
        ConstraintsError = 8,
    };

    bool parse(std::string_view text);
    void clear();
    static std::string errorMessage(uint32_t code);

    uint32_t error() const { return m_error; }
    const std::string& errorPosition() const { return m_errorPosition; }
    const std::vector<SequenceNode>& nodes() const { return m_nodes; }

    void reset(uint64_t loop = 0);
    bool next();
    const SequenceItem* currentItem() const;

    uint64_t itemCount(uint64_t node = 0) const;
    std::pair<uint64_t, uint64_t> symbolsAndSlots(uint64_t node = 0) const;

private:
    struct Body {
        size_t pos;
        size_t end;
        uint64_t loop;
        size_t elementStart; // the loop element in the enclosing body
        size_t elementEnd;
        size_t resume;
    };

    bool fail(uint32_t code, std::string_view at);
    bool parseLoop(std::string_view text, std::vector<Body>& bodies);
    uint32_t parseItemText(std::string_view text, uint64_t parent);
    uint64_t addNode(uint32_t kind, uint64_t parent);
    void descend();

    uint32_t m_error = NoError;
    std::string m_errorPosition;
    std::vector<SequenceNode> m_nodes;
    uint64_t m_cursor = 0;
};
