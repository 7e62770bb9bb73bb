#pragma once

#include "session/WaveformAxis.h"
#include "session/WaveformRaster.h"

#include <QPen>
#include <QRect>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class PressureRange;
class QFontMetrics;
class QPainter;
class SampleRing;

// Where a decoded word lies in the filtered signal.
struct WaveformLabel {
    QString text;
    double pulseWidth = 0.0; // samples
    uint64_t layout = 0;     // low 4 bits: symbol count; then 4 bits per symbol: its length in pulse widths
};

struct WaveformTrace {
    WaveformTrace(bool line, uint32_t argb, Qt::Alignment alignment)
        : lineMode(line), axis(alignment, argb), colour(argb)
    {
    }

    int enabled = 1;
    bool lineMode;
    WaveformAxis axis;
    uint32_t colour;
};

// What a frame is drawn from: the decoder's rings and ranges. The rings are
// written by other threads while a frame reads them.
struct WaveformSource {
    const SampleRing* filtered = nullptr;
    const SampleRing* raw = nullptr;
    const PressureRange* pulse = nullptr;
    const PressureRange* pumps = nullptr;
    uint64_t filterDelay = 0; // samples
};

// Draws one frame of the pressure waveform: the filtered pulse trace, the raw
// pumps trace, their axes and the labels of the decoded words, right-aligned
// on the newest sample or on a position scrolled back.
class WaveformRenderer {
public:
    static constexpr uint64_t live = ~uint64_t(0);
    static constexpr uint64_t ringSize = 65536;

    WaveformRenderer();

    void draw(QPainter& painter, const WaveformSource& source, int scrollValue);

    // A stored or chosen time scale: anything but 1, 2, 4, 8 and 16 reads as 4.
    static uint32_t usableDecimate(qint64 value);
    void setDecimate(qint64 value);
    uint32_t decimate() const { return m_decimate; }
    void setLayoutDirty() { m_layoutDirty = true; }
    // True once after a new layout: the scroll bar's steps and range follow it.
    bool takeScrollRangeChanged();
    int pageStep() const;
    int scrollMaximum() const;

    void setShowLabels(bool show) { m_showLabels = show; }
    bool showLabels() const { return m_showLabels; }
    // Adds or replaces; then drops the labels that have left the ring.
    void addLabel(uint64_t position, WaveformLabel label);
    void removeLabelsFrom(uint64_t position);
    const std::map<uint64_t, WaveformLabel>& labels() const { return m_labels; }

    WaveformTrace& pulseTrace() { return m_pulse; }
    WaveformTrace& pumpsTrace() { return m_pumps; }
    uint64_t windowStart() const { return m_windowStart; }
    uint64_t windowEnd() const { return m_windowEnd; }
    uint64_t sampleCount() const { return m_sampleCount; }
    uint32_t blankColumns() const { return m_blankColumns; }
    const QRect& plotRect() const { return m_plot; }
    const WaveformRaster& raster() const { return m_raster; }

    // The window's samples of a ring, averaged per column; a column of
    // samples the ring no longer holds is NaN.
    std::vector<float> decimated(const SampleRing& ring, uint64_t count) const;

private:
    void layout(QPainter& painter);
    void placeWindow(int scrollValue);
    void drawTrace(QPainter& painter, WaveformTrace& trace, const SampleRing& ring, uint64_t count,
                   const PressureRange& range);
    void updateAxisRange(WaveformTrace& trace, const std::vector<float>& data, const PressureRange& range);
    struct LabelText {
        QRect box;
        QString text;
    };
    void drawCanvas(QPainter& painter) const;
    // The label lines go onto the canvas; the texts to draw over it are returned.
    std::vector<LabelText> drawLabelLines(const QFontMetrics& metrics);
    // A screen column's line from top to the plot's bottom, drawn on the canvas.
    void drawColumnLine(int x, int top, uint32_t argb, int step = 1);
    void drawLabelTexts(QPainter& painter, const std::vector<LabelText>& texts) const;
    void drawSymbolLines(uint64_t layout, double pixelsPerPulse, int x0, int x1, int top);
    // Dotted lines a pulse width apart; true when one reached stopAt.
    bool drawPulseLines(double from, double step, int count, int stopAt, int top);

    bool m_scrollRangeChanged = false;
    WaveformTrace m_pulse;
    WaveformTrace m_pumps;
    uint64_t m_windowStart = 0;
    uint64_t m_windowEnd = 0;
    uint64_t m_sampleCount = 0;
    uint64_t m_anchor = live;
    uint32_t m_decimate = 1;
    uint32_t m_blankColumns = 0;
    QRect m_plot;
    QPen m_labelPen;
    bool m_showLabels = true;
    std::map<uint64_t, WaveformLabel> m_labels;
    bool m_layoutDirty = true;
    WaveformRaster m_raster;
};
