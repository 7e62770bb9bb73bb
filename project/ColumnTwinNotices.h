#pragma once

#include "project/MwdTrackHeader.h"

#include <QStringList>

// What the operator is told of a table whose stored columns name one column
// twice (written before names were kept apart, or by another program): a pair
// whose names differ only in the case of A to Z, each found by its own
// spelling, and a column renamed apart from one of its very name. None for a
// table whose columns each have a name of their own.
QStringList columnTwinNotices(const MwdTrackHeader& header);
