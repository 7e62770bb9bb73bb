/*
 * Works out whether the application palette is dark and gives a warning colour, and rich text in
 * it, to suit that. isDarkTheme fills its shared record on first use, and updateDarkTheme
 * refreshes the record in place.
 */
#include "base/Theme.h"

#include <QGuiApplication>
#include <QPalette>

ThemeRecord& isDarkTheme()
{
    static ThemeRecord theme = [] {
        ThemeRecord record;
        updateDarkTheme(record);
        return record;
    }();
    return theme;
}

void updateDarkTheme(ThemeRecord& theme)
{
    // Without an application there is no palette to ask: assume the light default.
    theme.base = qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white);
    // Lightness runs from 0 to 255, so anything below 128 counts as dark.
    theme.dark = theme.base.lightness() < 128;
}

QColor warningColor(bool darkBackground)
{
    return darkBackground ? QColor(0xEF5350) : QColor(0xC62828);
}

QString coloredText(const ThemeRecord& theme, const QString& text)
{
    return QStringLiteral("<font color=\"%1\">%2</font>").arg(warningColor(theme.dark).name(QColor::HexRgb), text);
}
