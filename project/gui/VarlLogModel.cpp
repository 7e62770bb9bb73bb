/*
 * Read-only query model that shows MwdNullValue as nullText in every role, while storedValue reads
 * the base model's value unchanged.
 */
#include "project/gui/VarlLogModel.h"

#include "base/NullValue.h"

VarlLogModel::VarlLogModel(QObject* parent) : QSqlQueryModel(parent) {}

VarlLogModel::~VarlLogModel() = default;

QVariant VarlLogModel::data(const QModelIndex& index, int role) const
{
    QVariant value = QSqlQueryModel::data(index, role);
    bool isNumber = false;
    if (value.toDouble(&isNumber) == MwdNullValue && isNumber)
        return nullText;
    return value;
}

QVariant VarlLogModel::storedValue(int row, int column) const
{
    return QSqlQueryModel::data(index(row, column), Qt::EditRole);
}
