#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

// The traces' canvas: one row per screen column (time), one column per
// screen row (value), drawn turned by -90 degrees. Every primitive blends
// its colour 3:1 over what is there and stays inside the image.
class WaveformRaster {
public:
    void resize(QSize size, double ratio);
    // The values mapped onto columns 0 .. width - 1.
    void setRange(float low, float high);
    void setColour(uint32_t argb) { m_colour = argb; }

    void blendPixel(int x, int row);
    void blendSpan(int row, int x1, int x2);
    // A line along a row in a colour of its own alpha, on every step-th
    // pixel from x1 (3: dotted), for what is drawn over the traces.
    void blendLine(int row, int x1, int x2, uint32_t argb, int step = 1);
    // From the low value's column to each value's, one row per value; a
    // non-finite value leaves its row empty.
    void drawFilled(int firstRow, std::span<const float> data);
    // The values joined row by row; a non-finite value breaks the line.
    void drawLine(int firstRow, std::span<const float> data);

    void fill(uint32_t argb) { m_image.fill(argb); }
    const QImage& image() const { return m_image; }
    QRect rect() const { return m_rect; }
    float low() const { return m_low; }
    float high() const { return m_high; }

private:
    // False for a value without a column (non-finite, or a range without span).
    bool columnOf(float value, int& column) const;
    void updateScale();

    float m_low = 0.0f;
    float m_high = 0.0f;
    float m_scale = 0.0f;
    float m_origin = 0.0f;
    bool m_inverted = false;
    uint32_t m_colour = 0xff000000u;
    QImage m_image;
    QRect m_rect;
};
