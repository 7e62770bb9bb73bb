#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

// One axis of a 2-D plot: the value range it shows in its band beside the plot
// area, the mapping between values and pixels, and its ticks and grid.
// pixel = (value - originValue) × signedScale + originPixel
struct PlotAxis {
    // The scale never leaves this range, so that the mapping stays finite and
    // keeps more precision than a pixel.
    static constexpr double MinScale = 1e-9;
    static constexpr double MaxScale = 1e9;

    explicit PlotAxis(uint32_t position) : position(position) {}

    uint32_t position; // Qt::AlignLeft, AlignRight, AlignTop or AlignBottom
    double min = -1.0;
    double max = 1.0;
    double scale = 1.0; // pixels per value unit
    double tickStep = 1.0;
    int minorTicks = 4;
    bool inverted = false;
    bool autoTicks = true;
    QString title;
    QRectF rect {0, 0, 2, 2}; // the axis band, pixels
    double originPixel = 0.0;
    double originValue = 0.0;
    double signedScale = 1.0;

    bool isHorizontal() const;
    bool isFarSide() const; // top or right
    // The band's extent along the axis.
    double length() const;

    // Keeps the centre, spreads the range over the band at the scale and refreshes the mapping.
    void update();
    void setRect(const QRectF& band);
    void setScale(double newScale);
    void setCenterAndScale(double centre, double newScale);
    void pan(int pixels);
    // Takes the tick spacing of another axis, so that both show the same.
    void copyTicks(const PlotAxis& other);

    double toPixel(double value) const { return (value - originValue) * signedScale + originPixel; }
    double toValue(double pixel) const { return (pixel - originPixel) / signedScale + originValue; }

    // The axis line's ticks, labels and title, and the grid across the plot area
    // from gridFrom to gridTo (pixels across the axis).
    void draw(QPainter& painter, int gridFrom, int gridTo) const;

private:
    double boundedScale(double candidate) const;
    void drawTitle(QPainter& painter) const;
    void drawTick(QPainter& painter, int pixel, bool major, int gridFrom, int gridTo) const;
    void drawTickLabel(QPainter& painter, int pixel, double value) const;
};
