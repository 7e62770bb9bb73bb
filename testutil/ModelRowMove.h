#pragma once

#include <QModelIndex>

class QAbstractItemModel;

namespace testutil {

// Moves `count` rows starting at `from` so that they stand at `to` (above it
// when moving up, below it when moving down), for models that only insert,
// remove and set their data. False when a row lies outside the model or the
// model refuses a step; true at once when from equals to.
bool moveModelRows(QAbstractItemModel* model, int from, int to, int count, const QModelIndex& parent = {});

} // namespace testutil
