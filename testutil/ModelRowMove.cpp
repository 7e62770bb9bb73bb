#include "testutil/ModelRowMove.h"

#include <QAbstractItemModel>

namespace testutil {

namespace {

void copyRow(QAbstractItemModel* model, int source, int target, const QModelIndex& parent)
{
    for (int column = 0; column < model->columnCount(parent); ++column)
        model->setData(model->index(target, column, parent), model->index(source, column, parent).data());
}

} // namespace

bool moveModelRows(QAbstractItemModel* model, int from, int to, int count, const QModelIndex& parent)
{
    const int rows = model->rowCount(parent);
    if (from < 0 || to < 0 || from >= rows || to >= rows)
        return false;
    if (from == to)
        return true;
    const bool up = from > to;
    const int insertion = up ? to : to + 1;
    // A block reaching past the last row, or a target inside the block, would
    // copy rows over each other and leave empty rows behind.
    if (count < 1 || from + count > rows || (!up && insertion < from + count))
        return false;
    if (!model->insertRows(insertion, count, parent))
        return false;
    const int source = up ? from + count : from;
    for (int i = 0; i < count; ++i)
        copyRow(model, source + i, insertion + i, parent);
    return model->removeRows(source, count, parent);
}

} // namespace testutil
