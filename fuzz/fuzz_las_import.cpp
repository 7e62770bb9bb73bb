// Any bytes as a LAS file: read, then the curve list edited as the dialog does.
// Every value read is a finite number, rows are cut from whole values only, and
// no two curves share a column name.
#include "fuzz/FuzzCheck.h"
#include "logs/las/LasImport.h"

#include <QBuffer>
#include <QByteArray>
#include <QSet>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    las::LasImport import;
    if (!import.read(buffer)) {
        fuzzRequire(!import.errorText().isEmpty() && import.values.empty());
        return 0;
    }
    fuzzRequire(import.importCurves.size() >= 3 && import.importCurves[0].param.name == QLatin1String("Date"));
    for (double value : import.values)
        fuzzRequire(std::isfinite(value));
    QSet<QString> names;
    for (const las::LasImport::Curve& curve : import.importCurves) {
        fuzzRequire(curve.column < int(import.valuesPerRow));
        names.insert(curve.param.name.toLower());
    }
    fuzzRequire(names.size() == qsizetype(import.importCurves.size()));

    // Drop the last curve, move one to the front, add one without values.
    std::vector<MwdParam> edited = import.curves();
    std::vector<int> sources;
    for (size_t i = 0; i + 1 < edited.size(); ++i)
        sources.push_back(int(i));
    edited.pop_back();
    sources.push_back(-1);
    edited.push_back(MwdParam(QStringLiteral("ADDED")));
    import.setCurves(edited, sources);
    import.moveCurve(edited.back().name, 0);
    fuzzRequire(import.importCurves.size() == edited.size() && import.importCurves[0].column == -1);
    return 0;
}
