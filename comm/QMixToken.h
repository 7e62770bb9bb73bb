#pragma once

#include <string_view>
#include <vector>

// One item of a QMix text. Name and value are views into the text and are
// valid only while the text lives.
struct QMixToken {
    enum Kind : int { None = 0, Query = 1, Value = 2, Action = 3, Call = 4 };

    int kind = None;
    std::string_view name;
    std::string_view value;
    char quote = 0;     // closing character of the value: '"', '\'', '|', ']', ')' or 0
    char format = 0;    // lower-cased letter after '/', 'h' also for a '$' value
    char separator = 0; // ':' or '=' right after the name, else 0
};

// Tokenizer error codes.
enum QMixTextError : int {
    QMixTextOk = 0,
    QMixTextUnexpectedEnd = 1,
    QMixTextShortName = 2,
    QMixTextFormatAtEnd = 3,
    QMixTextUnclosedCall = 4,
    QMixTextUnclosedQuote = 5,
};

// Cuts a text into tokens one call at a time, without copying it.
struct QMixTokenizer {
    explicit QMixTokenizer(std::string_view text) : rest(text) {}

    // The next token into `token`; false at the end or at an error.
    bool next();

    int error = QMixTextOk;
    QMixToken token;
    std::string_view rest;

private:
    bool fail(int code);
    bool skipBlanksOrFail();
    bool readName();
    bool readIndexed();
    bool readCall();
    bool readValue();
    bool takeUntil(char closing, int errorCode);
    void takeRestButLast(char quote);
};

struct QMixTokenList {
    int error = QMixTextOk;
    std::vector<QMixToken> tokens;
};

QMixTokenList tokenizeQMixText(std::string_view text);

// The first value or call token whose name equals `name` ignoring case.
const QMixToken* findQMixToken(const QMixTokenList& list, std::string_view name);

// The names that the text queries (Name?), in order.
std::vector<std::string_view> queriedQMixNames(std::string_view text);

// True when every name queried by the request is answered in the reply.
bool qmixReplyComplete(const QMixTokenList& reply, std::string_view requestText);

// Readers of one element of a token's value, in the token's format.
bool qmixTokenToInt(const QMixToken& token, std::string_view text, int& out);
bool qmixTokenToDouble(const QMixToken& token, std::string_view text, double& out);

// The element texts of a list value.
std::vector<std::string_view> splitQMixList(const QMixToken& token);

// The whole value read in the token's format; 0 when it does not read.
int qmixTokenIntValue(const QMixToken& token);
double qmixTokenDoubleValue(const QMixToken& token);

// Every element of a list value read in the token's format; one that does not read is 0.
std::vector<int> qmixTokenToInts(const QMixToken& token);
std::vector<double> qmixTokenToDoubles(const QMixToken& token);
