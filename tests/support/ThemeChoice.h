#pragma once

#include "base/Theme.h"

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

#include <QApplication>
#include <QPalette>

namespace testsupport {

// The application palette with a dark or light Base colour for the life of a
// test, with the theme record worked out again from it, as on a theme change.
struct ThemePalette {
    explicit ThemePalette(bool dark) : saved(QApplication::palette())
    {
        QPalette palette = saved;
        palette.setColor(QPalette::Base, dark ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
        QApplication::setPalette(palette);
        updateDarkTheme(isDarkTheme());
    }
    ~ThemePalette()
    {
        QApplication::setPalette(saved);
        updateDarkTheme(isDarkTheme());
    }
    ThemePalette(const ThemePalette&) = delete;
    ThemePalette& operator=(const ThemePalette&) = delete;

    QPalette saved;
};

} // namespace testsupport
