#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace memutil {

// One parsed reply of a tool's recorder: "name/C:value|data|" inside the
// recorder item's call, for example Rcdr(GAMA/S|$0A1B|).
struct RecorderReply {
    char command = 0;      // 0: the reply held no recorder part
    std::string name;      // the file, empty for the recorder itself
    std::string value;     // what follows the command letter and ':'
    QByteArray data;       // between the first and the last '|', decoded

    void clear() { *this = {}; }
};

// Reads the recorder part of a reply; false (and an empty reply) when it has
// no name separator or no command letter. A payload of "$" and hexadecimal
// digits gives their bytes; "%" gives the raw bytes that follow.
bool parseRecorderReply(std::string_view text, RecorderReply& reply);

} // namespace memutil
