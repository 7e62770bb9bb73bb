#pragma once

#include <QAbstractScrollArea>
#include <QPen>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

class PressureDecoder;
class SessionClock;
class WaveformRenderer;
struct DecodedValue;

// The live strip chart of the standpipe pressure: the filtered pulse trace,
// the raw pumps trace, the pulse threshold to drag and the labels of the
// decoded words, newest at the right. Reads the decoder's rings every 60 ms;
// scrolling back freezes the window until the scroll bar returns to 0.
class WaveformView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The clock times the frames (by default the computer's).
    explicit WaveformView(QWidget* parent = nullptr, std::shared_ptr<const SessionClock> clock = {});
    ~WaveformView() override;

    void setClock(std::shared_ptr<const SessionClock> clock);
    void setDecoder(PressureDecoder* decoder);
    void addDecodedValue(const DecodedValue& value, const std::string& displayText);

    WaveformRenderer& renderer() const { return *m_renderer; }
    // The smoothed time of one frame, in milliseconds.
    double renderTime() const { return m_renderTime; }
    int thresholdLineY() const { return m_thresholdY; }
    int dragMode() const { return m_dragMode; }
    // The sample under the cursor when the context menu last opened.
    uint64_t selectedPosition() const { return m_selectedPosition; }

public slots:
    void setTimeScale();
    void overrideSync();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawFrame(QPainter& painter);
    void drawThresholdLine(QPainter& painter);
    void addVisualMenu(QMenu& menu);
    void resync();
    void clearLabelsFromWindow();

    PressureDecoder* m_decoder = nullptr;
    std::shared_ptr<const SessionClock> m_clock;
    int m_timerId = -1;
    double m_renderTime = 0.0;
    int m_thresholdY = 0;
    QPen m_thresholdPen{Qt::yellow};
    int m_dragMode = 0;
    QPoint m_pressPoint;
    QPoint m_mousePoint;
    uint64_t m_selectedPosition = 0;
    std::unique_ptr<WaveformRenderer> m_renderer;
};
