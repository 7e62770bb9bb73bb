#pragma once

#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;

// A trace's amplitude axis beside the plot, kept as a pixmap and painted
// again only when its range, title or place changes.
class WaveformAxis {
public:
    WaveformAxis(Qt::Alignment alignment, uint32_t colour);

    void setRange(double minimum, double maximum);
    void setRect(const QRect& rect);
    void setTitle(const QString& title);
    void paint(QPainter& painter);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double pixelsPerUnit() const { return m_pixelsPerUnit; }
    const QRect& rect() const { return m_rect; }
    const QString& title() const { return m_title; }

private:
    void updateScale();
    void draw(QPainter& painter) const;

    Qt::Alignment m_alignment;
    uint32_t m_background = 0xff252627u;
    QPen m_pen;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_pixelsPerUnit = 1.0;
    QString m_title;
    QPixmap m_cache;
    QRect m_rect;
    bool m_dirty = true;
};
