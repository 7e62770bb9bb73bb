#pragma once

#include "base/AsciiText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testutil {

// One token of a script as the expression library's compiler reads it.
struct ScriptToken {
    enum Kind {
        End, // ";", and the end of the text
        Number,
        Symbol, // a name, a word of the language, "&", "|", "~", "[*]"
        Assign,
        AddAssign,
        SubAssign,
        MulAssign,
        DivAssign,
        ModAssign,
        Swap,
        Less,
        LessEqual,
        Equal,
        NotEqual,
        GreaterEqual,
        Greater,
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        Pow,
        Ternary,
        Colon,
        Comma,
        LeftRound,
        RightRound,
        LeftSquare,
        RightSquare,
        LeftCurly,
        RightCurly,
        Other,
    };

    Kind kind = End;
    std::string text;
    std::size_t begin = 0; // where it starts in the script
    std::size_t end = 0;   // one past where it ends
    // A symbol the language reads as one of its own functions (sqrt, atan2, not, ...).
    bool function = false;
};

// A symbol that is this word of the language, in any case, as the compiler reads its words.
inline bool isWord(const ScriptToken& token, std::string_view word)
{
    return token.kind == ScriptToken::Symbol && equalsIgnoringCase(token.text, word);
}

inline bool opensBracket(ScriptToken::Kind kind)
{
    return kind == ScriptToken::LeftRound || kind == ScriptToken::LeftSquare || kind == ScriptToken::LeftCurly;
}

inline bool closesBracket(ScriptToken::Kind kind)
{
    return kind == ScriptToken::RightRound || kind == ScriptToken::RightSquare || kind == ScriptToken::RightCurly;
}

// The script's tokens as the compiler reads them, once its helpers have
// inserted the implied multiplications ("2x"), joined operators written
// apart (": =") and read "true" and "false" as numbers. None for a text the
// library cannot split into tokens.
std::optional<std::vector<ScriptToken>> scriptTokens(std::string_view script);

} // namespace testutil
