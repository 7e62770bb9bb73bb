#pragma once

#include "logs/las/LasBase.h"
#include "logs/las/LasExportOptions.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class QTextStream;

namespace las {

// Columns of the well's logging tables resampled onto a regular MD grid and
// written as LAS 1.2, after MD, TVD (from the "Report" survey track) and TVDSS.
// Writing moves the curves' cursors: an object is written once.
class LasExport : public LasBase {
public:
    using Options = LasExportOptions;

    struct Curve {
        MwdParam param;
        QString mnemonic;      // the param's LAS name, made unique in the file
        int systemId = 4;      // systemColumnId of the name: 0 Date, 1 MD, 2 TVD, 3 TVDSS, 4 a table column
        QList<QPointF> points; // (value, MD), ascending by MD
        qsizetype cursor = 0;  // where the lookup of the next row starts; never moves back
    };

    // A moving average asked for one column of one table.
    struct Filter {
        int track = -1;
        QString name;
        int count = 0; // window in points
    };

    // MD, TVD and TVDSS first, then the columns; a name already listed (the case of A to Z
    // ignored) is not repeated, but for twins one table holds from an older file.
    LasExport(const std::vector<MwdParam>& columns, const std::vector<Filter>& filters);

    std::vector<MwdParam> curves() const override;
    // Reloads every curve and derives the depth range anew; the source indexes are not needed.
    void setCurves(const std::vector<MwdParam>& curves, const std::vector<int>& sourceIndexes) override;

    // The most rows one file holds: a million, 49,999.95 m every 5 cm. A grid up to a depth
    // far beyond any well (an MD of 3e9 m typed or imported) is refused before a row is formatted.
    static constexpr long double MaxRows = 1e6;

    // Whether a curve holds a value.
    bool hasData() const;
    // The rows of the depth grid from start to stop; 0 without data. In long double:
    // a range up to the largest double has its count.
    long double rowCount() const;
    bool hasTooManyRows() const;
    // The operator's reason for refusing such a grid: its range, step and count.
    QString tooManyRowsText() const;
    // Whether data is there but the range's start lies past its stop: the grid has no row.
    bool hasReversedRange() const;
    QString reversedRangeText() const;
    // Without data, and for a grid of too many rows or none, no row follows the header; a
    // stream whose device refused a write gets no more rows.
    void write(QTextStream& stream);
    // False, with the reason in *error when given, when there is no data to write or the
    // grid has too many rows or none (no file is made then), or the file cannot be opened
    // or the text did not all reach it.
    bool writeFile(const QString& fileName, QString* error = nullptr);

private:
    void applyFilters();
    void deriveDepthRange();
    void writeCurveSection(QTextStream& stream, bool comments) const;
    double valueAt(Curve& curve, double depth) const;

    std::vector<Curve> m_curves;
    std::vector<Filter> m_filters;
};

} // namespace las
