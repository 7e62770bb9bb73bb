#pragma once

#include <QScrollBar>

#include <optional>

// A scroll bar not painted again when its range changes and nothing it draws
// does: a row added to a table of a million moves its slider by less than a
// pixel, and Qt's bar paints itself anew for each.
class SteadyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    // What a paint draws: the slider's place and size, and the ends it has reached.
    struct Drawn {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn() const;

    std::optional<Drawn> m_painted;
};
