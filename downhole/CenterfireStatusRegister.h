#pragma once

#include <QString>

// The Centerfire tool's resistivity status register (ReSR) explained for the operator.
namespace tool {

struct StatusRegisterHelp {
    QString html;       // what the register says, for a tool tip
    bool fault = false; // a fault or warning bit is set
};

// The text read as a hexadecimal number; text that is none says so.
StatusRegisterHelp centerfireStatusHelp(const QString& text);

} // namespace tool
