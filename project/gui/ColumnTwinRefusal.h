#pragma once

#include "project/MwdParam.h"

#include <QList>

class QAbstractItemView;
class QWidget;

// Refuses a list of columns, edited as rows of a view, in which two names name
// one column (sameColumnName): a warning over the dialog names both rows and
// names, and the current cell goes to the later one's name. True when refused.
bool refuseColumnTwins(QWidget* dialog, const QList<MwdParam>& columns, QAbstractItemView* view, int nameColumn);
