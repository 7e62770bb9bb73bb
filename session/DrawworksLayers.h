#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace depth {

// One calibration point: a drawworks encoder counter and the block height it
// stands for, in metres.
struct DrawworksLayer {
    int32_t counter = 0;
    double height = 0.0;

    friend bool operator==(const DrawworksLayer&, const DrawworksLayer&) = default;
};

// The drawworks calibration: counter against block height, interpolated
// piecewise linearly and extrapolated along the first and last layer.
class DrawworksLayers {
public:
    DrawworksLayers() = default;
    explicit DrawworksLayers(QList<DrawworksLayer> layers) : m_layers(std::move(layers)) {}

    // 10000 → 0 m, 11360 → 16 m, 12530 → 29 m, 13586 → 40 m.
    static DrawworksLayers defaultTable();
    // {"layers": [{"x": counter, "y": height}, ...]}; a table that is not
    // valid reads as the default table.
    static DrawworksLayers fromJson(const QJsonValue& settings);
    QJsonValue toJson() const;

    // At least two layers, neither column falling, every height finite.
    bool isValid() const;

    // The block height at a counter; 0 without two layers or inside a segment
    // of equal counters.
    double height(int32_t counter) const;
    // The counter at a block height, rounded half away from zero and kept
    // within 0 to 2^31 - 1; 0 without two layers or on a level segment.
    int32_t counter(double height) const;

    const QList<DrawworksLayer>& layers() const { return m_layers; }
    friend bool operator==(const DrawworksLayers&, const DrawworksLayers&) = default;

private:
    // The segment that ends at the first layer whose key is at or above the
    // value: the first segment below the table, the last one beyond it.
    template <class Key, class Value>
    std::pair<DrawworksLayer, DrawworksLayer> segmentFor(Key key, Value value) const;

    QList<DrawworksLayer> m_layers;
};

// A calibration text file: one "counter;height" per line (fields after the
// height are passed over), lines ended by LF, CR LF, LF CR or a lone CR, a byte order
// mark before the first left out, blank lines skipped. A line that gives no
// 32-bit counter and finite height ("+" may lead either) refuses the file: none,
// with "Line N: why" quoting at most the start of the line
// in *error when given. The rows are not checked.
std::optional<QList<DrawworksLayer>> readDrawworksLayersFile(QByteArrayView text, QString* error = nullptr);
// The same text for a table: "{};{}\n" with the height in its shortest exact form.
QByteArray drawworksLayersFileText(const QList<DrawworksLayer>& layers);

} // namespace depth
