/*
 * Skips the repaint a range change would trigger when the slider rectangle and the reached-end
 * flags match those of the last paint. Each paint records these values.
 */
#include "project/gui/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

SteadyScrollBar::Drawn SteadyScrollBar::drawn() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_painted = drawn();
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // Before the first paint m_painted is empty, so every range change is passed on.
    if (change == SliderRangeChange && m_painted && *m_painted == drawn())
        return;
    QScrollBar::sliderChange(change);
}
