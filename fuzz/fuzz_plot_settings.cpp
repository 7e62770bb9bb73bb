// Any bytes as the stored plan and section settings ("mwdplot3"): read leniently,
// written back so that a second reading changes nothing, and shown on a plot:
// whatever the ranges, pens and label places, the axes stay finite.
#include "fuzz/FuzzCheck.h"
#include "plot2d/Plot2DWidget.h"
#include "wellpath/gui/wpPlotSettings.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdint>

namespace {

// Makes the offscreen application once, on the first call; the platform variable is set first
// because the application picks its platform only when it is built.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_plot_settings";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// Passes only when both ends are finite with min strictly below max and the scale is finite inside
// PlotAxis's bounds; a NaN end fails every comparison, so it fails here.
bool isFiniteAxis(const PlotAxis& axis)
{
    return std::isfinite(axis.min) && std::isfinite(axis.max) && axis.min < axis.max && std::isfinite(axis.scale)
           && axis.scale >= PlotAxis::MinScale && axis.scale <= PlotAxis::MaxScale;
}

void checkSettings(const wpPlotSettings& settings)
{
    // Every track read from the text, however malformed, must come out with a valid color, a width
    // and marker in 0..100 and a known pen style; no tracks passes.
    for (const wpPlotSettings::Track& track : settings.tracks) {
        fuzzRequire(track.pen.color.isValid());
        fuzzRequire(track.pen.width >= 0.0 && track.pen.width <= 100.0);
        fuzzRequire(track.marker >= 0.0 && track.marker <= 100.0);
        fuzzRequire(isPlotPenStyle(track.pen.style));
    }
}

// The section's label corners are reused for label placement: x1 and y1 as the anchor, x2 as the
// angle and y2 as the distance.
PlotObject trackCurve(const wpPlotSettings::Track& track, const RectCorners& label)
{
    PlotObject curve;
    curve.id = {0, track.id};
    curve.pen = track.pen.toQPen(1.0);
    curve.pointPen = QPen(QBrush(track.pen.color), track.marker);
    curve.name = track.name.left(64);
    curve.showName = track.labels;
    curve.points = {{0, 0}, {120, 80}, {300, 450}};
    curve.labelAnchor = QPointF(label.x1, label.y1);
    curve.labelAngle = label.x2;
    curve.labelDistance = label.y2;
    return curve;
}

void show(const wpPlotSettings& settings)
{
    mwdplot::Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
    plot.resize(240, 180);
    // At most eight tracks are drawn, which bounds the work each input takes.
    for (size_t i = 0; i < settings.tracks.size() && i < 8; ++i)
        plot.addObject(trackCurve(settings.tracks[i], settings.tracks[i].labelH));
    plot.setVisibleRect(settings.viewH.toRect());
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);
    fuzzRequire(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
    plot.setVisibleRect(settings.viewV.toRect());
    // viewV.x1 comes straight from the input, so it may be zero, negative, NaN or huge; the axes
    // must still stay finite and share one scale.
    plot.setScale(plot.scale() * settings.viewV.x1);
    plot.render(&image);
    fuzzRequire(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
    fuzzRequire(plot.xAxis().scale == plot.yAxis().scale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    silenceQtMessages();
    const wpPlotSettings settings =
        wpPlotSettings::fromStoredText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    checkSettings(settings);
    const QJsonObject written = settings.toJson();
    // Written JSON read and written again must not change, so one pass already settles every
    // value.
    fuzzRequire(wpPlotSettings::fromJson(written).toJson() == written);
    show(settings);
    return 0;
}
