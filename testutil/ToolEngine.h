#pragma once

#include "comm/QMixToken.h"
#include "testutil/ToolConfig.h"
#include "testutil/ToolDataRow.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace testutil {

class ToolCalculator;

// Turns a reply of the tool into one row of column values with the test
// script of a configuration. The first reply that holds every requested name
// binds the variables and compiles the script; later replies only refresh
// the values. A row is valid only when every value it shows is its own
// reply's or computed by the script for it from such values only: a reply
// that leaves out a value the row shows (a name no reply gave yet included)
// is not computed, and a run that leaves a column with a value of an earlier
// reply, or with no number, marks its row; so does a column that can hold no
// value. A script that does not compile, or that the library cannot run
// safely, stays so: only a new engine tries again.
class ToolEngine {
public:
    enum Result : int {
        Valid = 0,
        MissingName = 1,
        NotCompiled = 2,
        MissingValue = 3,
        NotComputed = 4,
        NoNumber = 5,
        NoVariable = 6,
        NotFollowed = 7,
    };

    // Copies what it needs of the configuration, which may change afterwards.
    explicit ToolEngine(const ToolConfig& config);
    ~ToolEngine();
    ToolEngine(const ToolEngine&) = delete;
    ToolEngine& operator=(const ToolEngine&) = delete;

    // Reads the row's message, writes its values and ok flag. A row not
    // computed holds the reply's values of the columns the script does not
    // compute, and no number (NaN) for the others.
    Result evaluate(ToolDataRow& row);
    // Empty before the first reply that passed the name test, then "No
    // Error" or the compiler's first diagnostic.
    std::string errorText() const;
    // After MissingValue: the name the reply did not give; after NotComputed,
    // NoNumber or NoVariable: the column that marked the row.
    std::string missingValue() const;

private:
    std::vector<std::string> requestedNames;
    QStringList columnNames;
    std::string script;
    std::unique_ptr<ToolCalculator> calculator;
    Result last = Valid;
    std::string markedColumn;
};

// Whether every requested name is answered by a value or a call item of the
// reply, ignoring case; no names always pass.
bool replyHasRequestedNames(const QMixTokenList& reply, const std::vector<std::string>& names);

} // namespace testutil
