/*
 * Holds the counter-to-height calibration and moves it between the settings JSON, a semicolon text
 * file and the in-memory table. Lookups in both directions go through segmentFor, a binary search
 * on one column, so they need columns that do not fall. fromJson replaces a table that fails that
 * check with the default, while the file reader leaves the rows unchecked.
 */
#include "session/DrawworksLayers.h"

#include "base/AsciiText.h"
#include "base/ShownText.h"
#include "base/TextLines.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace depth {

namespace {

// A segment whose heights differ by no more than this counts as level in counter(), where the
// height difference is the divisor.
constexpr double kLevelSegment = 1e-12;

} // namespace

DrawworksLayers DrawworksLayers::defaultTable()
{
    return DrawworksLayers({{10000, 0.0}, {11360, 16.0}, {12530, 29.0}, {13586, 40.0}});
}

DrawworksLayers DrawworksLayers::fromJson(const QJsonValue& settings)
{
    QList<DrawworksLayer> layers;
    for (const QJsonValue element : settings[QLatin1String("layers")].toArray())
        layers.append({element[QLatin1String("x")].toInt(0), element[QLatin1String("y")].toDouble(0.0)});
    DrawworksLayers table(std::move(layers));
    return table.isValid() ? table : defaultTable();
}

QJsonValue DrawworksLayers::toJson() const
{
    QJsonArray layers;
    for (const DrawworksLayer& layer : m_layers)
        layers.append(QJsonObject{{QStringLiteral("x"), layer.counter}, {QStringLiteral("y"), layer.height}});
    return QJsonObject{{QStringLiteral("layers"), layers}};
}

bool DrawworksLayers::isValid() const
{
    if (m_layers.size() < 2)
        return false;
    for (qsizetype i = 0; i < m_layers.size(); ++i) {
        if (!std::isfinite(m_layers[i].height))
            return false;
        // Equal neighbours pass, so level segments and repeated counters are allowed here;
        // counter() and height() return 0 on those.
        if (i > 0 && (m_layers[i].counter < m_layers[i - 1].counter || m_layers[i].height < m_layers[i - 1].height))
            return false;
    }
    return true;
}

template <class Key, class Value>
std::pair<DrawworksLayer, DrawworksLayer> DrawworksLayers::segmentFor(Key key, Value value) const
{
    const auto found = std::lower_bound(m_layers.begin(), m_layers.end(), value,
                                        [key](const DrawworksLayer& layer, Value v) { return layer.*key < v; });
    // Clamping to 1..size-1 sends values below the table to the first segment and values beyond it
    // to the last, which is what extrapolates. With the default table, counter 14000 falls past
    // the end and uses 12530-13586, giving 29 + 11/1056 × 1470 ≈ 44.31 m.
    const qsizetype upper = std::clamp<qsizetype>(found - m_layers.begin(), 1, m_layers.size() - 1);
    return {m_layers[upper - 1], m_layers[upper]};
}

double DrawworksLayers::height(int32_t counter) const
{
    if (m_layers.size() < 2)
        return 0.0;
    const auto [a, b] = segmentFor(&DrawworksLayer::counter, counter);
    // In 64 bits: counters far apart do not fit a 32-bit difference.
    const int64_t span = int64_t(b.counter) - a.counter;
    if (span == 0)
        return 0.0;
    // For counter 9000 in the default table: 0 + 16/1360 × (−1000) ≈ −11.76 m.
    return a.height + (b.height - a.height) / double(span) * double(int64_t(counter) - a.counter);
}

int32_t DrawworksLayers::counter(double height) const
{
    if (m_layers.size() < 2)
        return 0;
    const auto [a, b] = segmentFor(&DrawworksLayer::height, height);
    if (std::fabs(b.height - a.height) <= kLevelSegment)
        return 0;
    // Height 20 m in the default table lands in the 16-29 m segment: 11360 + 1170/13 × 4 = 11720.
    const double value = std::round(a.counter + (double(b.counter) - a.counter) / (b.height - a.height) * (height - a.height));
    // Clamped before the conversion, which is undefined outside the range.
    if (!(value > 0.0))
        return 0;
    return value >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(value);
}

std::optional<QList<DrawworksLayer>> readDrawworksLayersFile(QByteArrayView text, QString* error)
{
    QList<DrawworksLayer> layers;
    QString refusal;
    // The callback returns false to stop at the first refused line. An empty refusal afterwards is
    // what marks success, so a text of only blank lines gives an empty list.
    forEachNumberedTextLine(text, [&](qsizetype number, QByteArrayView read) {
        const std::string_view line = trimmedAscii(std::string_view(read.data(), size_t(read.size())));
        if (line.empty())
            return true;
        const size_t first = line.find(';');
        const std::string_view rest = first == std::string_view::npos ? std::string_view() : line.substr(first + 1);
        const std::optional<int32_t> counter =
            integerText<int32_t>(withoutLeadingPlus(trimmedAscii(line.substr(0, first))));
        // Only the field between the first and second ';' is the height; anything after a second
        // ';' is passed over.
        const std::optional<double> height = signedDoubleText(trimmedAscii(rest.substr(0, rest.find(';'))));
        // A layer read as 0 would change the calibration unseen.
        if (first == std::string_view::npos || !counter || !height) {
            refusal = textLineError(
                number, QCoreApplication::translate("depth::DrawworksLayers",
                                                    "\"%1\" is no layer: a line holds the counter, \";\" and the "
                                                    "block height in metres")
                            .arg(lineExcerpt(QByteArrayView(line.data(), qsizetype(line.size())))));
            return false;
        }
        layers.append({*counter, *height});
        return true;
    });
    if (refusal.isEmpty())
        return layers;
    if (error)
        *error = refusal;
    return std::nullopt;
}

QByteArray drawworksLayersFileText(const QList<DrawworksLayer>& layers)
{
    std::string text;
    for (const DrawworksLayer& layer : layers)
        fmt::format_to(std::back_inserter(text), "{};{}\n", layer.counter, layer.height);
    return QByteArray::fromStdString(text);
}

} // namespace depth
