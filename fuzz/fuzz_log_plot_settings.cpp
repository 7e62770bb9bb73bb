// Any bytes as the well's stored plot list ("lwdplot2", CBOR) or as one plot's
// JSON: every plot is laid out, hit-tested and exported to LAS text, and each
// of those ends with bounded pages and a complete file.
#include "fuzz/FuzzCheck.h"
#include "logs/LwdPlotList.h"
#include "logs/las/LasExport.h"
#include "logs/plot/PlotEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>
#include <cstdint>

namespace {

// Builds one offscreen QApplication per process; argc and argv are static because QApplication
// keeps references to them for its lifetime.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_log_plot_settings";
    static char* argv[] = {name, nullptr};
    // Set before the static QApplication is built, so it takes effect only on the first call.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

void exportLas(const PlotEngine& engine)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    engine.createLasExport()->write(stream);
    // Flushed before the check, or text still held in the stream may not have reached the buffer.
    stream.flush();
    fuzzRequire(buffer.data().contains("~Ascii\n"));
}

void layOut(const QJsonValue& plot)
{
    PlotEngine engine(plot);
    const PlotSheet& sheet = engine.sheet();
    // The sheet's scale must be clamped into range and hold at least one column, whatever the
    // input said.
    fuzzRequire(sheet.scale >= PlotSheet::MinScale && sheet.scale <= PlotSheet::MaxScale && !sheet.columns.empty());
    fuzzRequire(std::isfinite(engine.startValue()) && engine.endValue() > engine.startValue());
    fuzzRequire(engine.textStyle(PlotEngine::AxisStyle).blockHeight <= engine.pageSize().height() * PlotEngine::MaxPages);
    fuzzRequire(engine.pageCount() >= 1);
    // Hit-tests at the top and on both sides of the header's edge; results are discarded, so only
    // that the calls complete is checked.
    for (int y : {0, engine.headerHeight() - 1, engine.headerHeight() + 1})
        engine.itemRect(engine.hitTest(QPoint(engine.pageSize().width() / 3, y)));
    // Always picks a column other than the current one: 2 when it is 1, otherwise 1.
    engine.setSortColumn(sheet.sort_column == 1 ? 2 : 1);
    // The doubled scale may pass MaxScale; the export still runs.
    engine.setScale(sheet.scale * 2);
    exportLas(engine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    silenceQtMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonArray plots = lwdplots::fromCbor(bytes);
    for (const QJsonValue& plot : plots)
        layOut(plot.toObject().value(QLatin1String("plot")));
    // The same bytes are also tried as one plot's JSON object.
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    if (json.isObject())
        layOut(json.object());
    return 0;
}
