/*
 * Computes per-column trimmed means over lists of values, writes a model's table as tab-separated
 * UTF-8 text, and appends one line of means to a file. trimmedMeans collects the finite values of
 * each column and passes them to trimmedMean, which sorts them and drops the extremes only when
 * there are more than untrimmedCount. writeTableText builds the header and rows through cellText
 * and lineOf, then writes the file in one call. appendAverages formats the means and appends them
 * as one line.
 */
#include "testutil/TableExports.h"

#include "base/NullValue.h"
#include "base/WholeFileWrite.h"

#include <QAbstractItemModel>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace testutil {

namespace {

// Up to 4 values are kept whole. Example: {1, 2, 3, 4, 100} is trimmed to 2, 3, 4, with mean 3.
constexpr std::size_t untrimmedCount = 4;

// Summed in ascending order, so that the rows' order does not change the last digit.
double trimmedMean(std::vector<double> column)
{
    if (column.empty())
        return MwdNullValue;
    std::sort(column.begin(), column.end());
    auto kept = std::span<double>(column);
    if (column.size() > untrimmedCount)
        kept = kept.subspan(1, column.size() - 2);
    return std::accumulate(kept.begin(), kept.end(), 0.0) / double(kept.size());
}

// A number as the model holds it (its user role), in its shortest form; any
// other cell as shown.
QString cellText(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::UserRole);
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return index.data().toString();
}

QByteArray lineOf(const QStringList& texts)
{
    return texts.join(QLatin1Char('\t')).toUtf8() + '\n';
}

} // namespace

std::vector<double> trimmedMeans(const QList<std::vector<double>>& valueLists)
{
    if (valueLists.isEmpty())
        return {};
    std::vector<double> means;
    // The first list decides how many columns there are. Extra values in longer lists are ignored,
    // and shorter lists add nothing to the columns they lack.
    const std::size_t columns = valueLists.front().size();
    for (std::size_t j = 0; j < columns; ++j) {
        std::vector<double> column;
        for (const std::vector<double>& values : valueLists)
            if (j < values.size() && std::isfinite(values[j]))
                column.push_back(values[j]);
        means.push_back(trimmedMean(std::move(column)));
    }
    return means;
}

bool writeTableText(const QString& path, const QAbstractItemModel& model, QString* error)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QVariant stored = model.headerData(column, Qt::Horizontal, Qt::UserRole);
        texts.append(stored.isValid() ? stored.toString() : model.headerData(column, Qt::Horizontal).toString());
    }
    QByteArray text = lineOf(texts);
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.clear();
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(cellText(model.index(row, column)));
        text += lineOf(texts);
    }
    return writeWholeFile(path, text, error);
}

bool appendAverages(const QString& path, const std::vector<double>& means, QString* error)
{
    QByteArray line;
    for (double mean : means)
        line += QByteArray::number(mean, 'g', 6) + '\t';
    line += '\n';
    return appendWhole(path, line, error);
}

} // namespace testutil
