#pragma once

#include <QString>

class QAbstractItemModel;

namespace las {

// Every row of the model in LAS layout under the well's header: column 0 (a
// date and time) as whole seconds since the epoch, the others with two decimals.
// False, with the system's reason in *error when given, when the file cannot
// be opened or the text did not all reach it.
bool writeTableModel(const QString& fileName, const QAbstractItemModel& model, QString* error = nullptr);

} // namespace las
