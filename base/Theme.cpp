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
    theme.dark = theme.base.lightness() < 128;
}

QString coloredText(const ThemeRecord& theme, const QString& text)
{
    const QColor warning = theme.dark ? QColor(0xEF5350) : QColor(0xC62828);
    return QStringLiteral("<font color=\"%1\">%2</font>").arg(warning.name(QColor::HexRgb), text);
}
