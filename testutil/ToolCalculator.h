#pragma once

#include "comm/QMixToken.h"

#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testutil {

// The expression library's objects for one test script: the variables of the
// result columns, the values of the first reply bound as variables and
// vectors, and the script compiled against them. An index in square brackets
// is for a list only: on a number it is a script error. Every name is bound as it
// is spelled, as the script names it (`a` and `A` are two); a reply's item
// also sets the names of its own in another case that the reply does not
// spell itself, so that a reply in another case still gives its values.
//
// A script comes from a file, so it must neither crash nor hang the program:
// loops are refused, an index in square brackets must be a constant (the
// compiler checks it against the vector's length), local vectors are bounded,
// what one evaluation may cost is bounded (below), what the library compiles
// but cannot run safely is refused (ScriptSafety.h), and nothing is thrown
// out of it. Within these bounds a script compiles and runs in milliseconds.
//
// Each run records which way its conditions went, so that the marks follow
// the run through the script's tree (ScriptValidity.h).
class ToolCalculator {
public:
    // The store that reply lists share; at most vectorSlots - 1 slots are filled.
    static constexpr std::size_t vectorSlots = 256;
    // All local vectors of a script together.
    static constexpr double maxLocalVectorElements = 65536;
    // The script's text, its statements, its brackets inside each other.
    static constexpr std::size_t maxScriptBytes = 32 * 1024;
    static constexpr std::size_t maxStatements = 1000;
    static constexpr std::size_t maxNesting = 32;
    // The depth of the compiled expression, which the run recurses along.
    static constexpr std::size_t maxExpressionDepth = 1000;
    // Vector values that whole-vector operands touch in one run, together.
    static constexpr double maxElementsTouched = 1 << 20;

    ToolCalculator(const QStringList& columnNames, std::string_view script, const QMixTokenList& firstReply);
    ~ToolCalculator();
    ToolCalculator(const ToolCalculator&) = delete;
    ToolCalculator& operator=(const ToolCalculator&) = delete;

    // Copies a later reply's values into the variables and vectors that exist;
    // new names are dropped.
    void update(const QMixTokenList& reply);
    // A name the row shows (the script reads it or a column holds it, and
    // the script does not compute it) that the last reply did not give: no
    // value, a value of the other kind (a number for a list, or the other
    // way), a list shorter than the first reply's. Empty when it gave them all.
    std::string missingValue() const;

    bool compiled() const;
    // Runs the script once; false when it could not run to its end.
    bool run();

    // Why a row may not show its values as valid: the first column that
    // holds no value of its reply's own.
    struct Mark {
        enum Why {
            None,
            NotComputed, // neither the reply gave it nor the script computed it from the reply's values only
            NoNumber,    // the script computed no number for it
            NoVariable,  // named like a word of the script language, or no name: it can hold no value
            NotFollowed, // the run went where the script's reading did not expect
        };
        Why why = None;
        std::string column;
    };
    // After a run. A value is the reply's own when the reply gave it or the
    // script computed it for this reply from such values only: a condition
    // that passed an assignment by leaves the reply's value valid, a value
    // taken from one an earlier reply left (a swap, "x := x", a branch) is not.
    Mark mark() const;
    // The current value of each column's variable, 0 for a column without one.
    std::vector<double> columnValues() const;
    // What a row that was not computed holds: the last reply's value of each
    // column the script does not compute, no number for the others.
    std::vector<double> heldValues() const;
    // "No Error", or the first diagnostic of the compilation.
    std::string errorText() const;

private:
    struct Library;
    std::unique_ptr<Library> library;
};

} // namespace testutil
