#include "base/WidgetHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QWidget>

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

void remeasureItems(QComboBox* combo)
{
    // Of the changes QComboBox hears of, only a change of style drops both
    // the size hint and the least size it keeps.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(combo, &styleChange);
}
