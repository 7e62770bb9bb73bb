#include "base/WidgetHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QFrame* createHorizontalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void nameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> widgets)
{
    for (const auto& [widget, name] : widgets)
        widget->setObjectName(QLatin1String(name));
}

void reserveTextWidth(QLineEdit* field, const QString& widest)
{
    // The least hint is one widest character inside the field's frame and margins.
    const QFontMetrics metrics = field->fontMetrics();
    const int chrome = field->minimumSizeHint().width() - metrics.maxWidth();
    field->setMinimumWidth(chrome + metrics.horizontalAdvance(widest));
}

void reserveTitleWidth(QWidget* window)
{
    // The window's icon, minimise, maximise and close: each about as wide as the bar is high.
    constexpr int BarItems = 4;
    QFont bold = window->font();
    bold.setBold(true);
    const int item = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int wanted = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + BarItems * item;
    window->setMinimumWidth(std::max(window->minimumWidth(), wanted));
}

void remeasureItems(QComboBox* combo)
{
    // Of the changes QComboBox hears of, only a change of style drops both
    // the size hint and the least size it keeps.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(combo, &styleChange);
}
