// Any bytes dropped on a plot view as a table column ("velmora/MwdParam") or
// a curve ("velmora/PlotCurve"), from another process or from the view itself:
// a drop adds at most one curve, always of a column of the well's tables, and
// never takes a column away.
#include "fuzz/FuzzCheck.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableView.h"
#include "project/MwdTables.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

struct DropWell {
    QTemporaryDir dir;
    std::unique_ptr<PlotterWidget> view;
    QJsonValue sheet;

    DropWell()
    {
        static int argc = 1;
        static char name[] = "fuzz_plot_drop";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept to the end of the process: torn down at exit, the application
        // would outlive nothing of the project file it still holds open.
        static QApplication* app = new QApplication(argc, argv);
        Q_UNUSED(app);
        fuzzRequire(MwdDatabase::instance()->create(dir.filePath(QStringLiteral("drop.db"))));
        MwdTable* gamma = nullptr;
        for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
            if (header.name == QLatin1String("Gamma"))
                gamma = MwdTables::instance()->table(header.trackId);
        }
        fuzzRequire(gamma != nullptr);
        QList<MwdRecord> rows(50);
        for (int i = 0; i < rows.size(); ++i) {
            rows[i].values[0] = 1700000000.0 + i;
            rows[i].values[1] = 1000.0 + i;
            rows[i].values[3] = 40.0 + i;
        }
        gamma->appendRecords(rows);
        const QJsonObject curve{{"item", gamma->header().columns.at(3).toJson()}};
        sheet = QJsonObject{{"columns", QJsonArray{QJsonObject{{"curves", QJsonArray{curve}}}, QJsonObject()}}};
        view = std::make_unique<PlotterWidget>(sheet);
        view->resize(800, 600);
    }
};

bool isWellColumn(const MwdParam& param)
{
    const MwdTrackHeader* header = MwdTables::instance()->header(param.track);
    return header && header->indexOf(param.name) >= 0;
}

std::size_t curveCount(const PlotSheet& sheet)
{
    std::size_t count = 0;
    for (const PlotColumn& column : sheet.columns)
        count += column.curves.size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    static DropWell* well = new DropWell;
    if (size < 1)
        return 0;
    PlotterWidget& view = *well->view;
    view.engine()->setSettings(well->sheet);
    // First byte: the format, where it lands and whether the drag is the view's own.
    const uint8_t how = data[0];
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QMimeData mime;
    mime.setData(QLatin1String((how & 1) ? PlotterWidget::CurveMimeType : MwdTableView::ColumnMimeType), payload);
    const PlotEngine& engine = *view.engine();
    const std::size_t column = (how >> 1) & 1;
    const QPoint at = (how & 4) ? engine.itemRect({column, 0}).center()
                                : QPoint(engine.itemRect({column, PlotItemKey::None}).center().x(),
                                         engine.headerHeight() + 20);
    const bool own = how & 8;
    if (own)
        delete view.startCurveDrag({0, 0});
    const std::size_t before = curveCount(engine.sheet());
    const bool dropped = view.dropAt(&mime, at, own ? &view : nullptr);
    const PlotSheet& sheet = engine.sheet();
    fuzzRequire(sheet.columns.size() == 2);
    fuzzRequire(curveCount(sheet) <= before + 1);
    fuzzRequire(dropped || curveCount(sheet) == before);
    for (const PlotColumn& c : sheet.columns) {
        for (const PlotCurve& curve : c.curves)
            fuzzRequire(isWellColumn(curve.item));
    }
    return 0;
}
