#pragma once

#include <QList>
#include <QString>

#include <vector>

class QAbstractItemModel;

namespace testutil {

// The mean of every column over the finite values the lists hold there: a
// column of more than 4 such values loses its least and its greatest first,
// and one without any is absent (-999.25). The lists' order does not matter.
std::vector<double> trimmedMeans(const QList<std::vector<double>>& valueLists);

// The model as UTF-8 text, LF line ends: the header texts (those of the user
// role where the model has them: titles that do not change with the language),
// then every row's texts (its numbers as the user role holds them, other
// cells as displayed), separated by tabs. The file is replaced whole; `error` says
// why when it cannot be written.
bool writeTableText(const QString& path, const QAbstractItemModel& model, QString* error = nullptr);

// Appends one line of means (6 significant digits, each followed by a tab),
// whole or not at all; `error` gives the system's reason when not.
bool appendAverages(const QString& path, const std::vector<double>& means, QString* error = nullptr);

} // namespace testutil
