#pragma once

#include "app/shared/Theme.h"

namespace testsupport {

// The process's theme taken as dark or light for the life of a test, so
// that the colours meant for either can be checked.
struct ThemeChoice {
    explicit ThemeChoice(bool dark) : saved(isDarkTheme().dark) { isDarkTheme().dark = dark; }
    ~ThemeChoice() { isDarkTheme().dark = saved; }
    ThemeChoice(const ThemeChoice&) = delete;
    ThemeChoice& operator=(const ThemeChoice&) = delete;

    bool saved;
};

} // namespace testsupport
