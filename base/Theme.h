#pragma once

#include <QColor>
#include <QString>

// The look of the application palette, worked out once per process.
struct ThemeRecord {
    QColor base;        // QPalette::Base of the application palette
    bool dark = false;  // base lightness below 128
};

// The process-wide record; computed on the first call (safe from any thread).
ThemeRecord& isDarkTheme();

// Recomputes the record from the current palette; GUI thread, on a theme change.
void updateDarkTheme(ThemeRecord& theme);

// The colour of warnings that reads well on a dark or a light background.
QColor warningColor(bool darkBackground);

// Rich text in the warning colour that reads well on the theme.
QString coloredText(const ThemeRecord& theme, const QString& text);
