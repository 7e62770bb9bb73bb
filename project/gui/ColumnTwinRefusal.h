#pragma once

#include "project/MwdParam.h"

#include <QList>
#include <QString>

#include <utility>

class QAbstractItemView;
class QWidget;

// Refuses a list of columns, edited as rows of a view, in which two names name
// one column (sameColumnName): a warning over the dialog names both rows and
// names, and the current cell goes to the later one's name. True when refused.
bool refuseColumnTwins(QWidget* dialog, const QList<MwdParam>& columns, QAbstractItemView* view, int nameColumn);

// The same warning for two rows of a view whose names name one column (rows
// counted from 0), the current cell going to the second one's name.
void warnOfColumnTwins(QWidget* dialog, QAbstractItemView* view, int nameColumn, std::pair<int, QString> first,
                       std::pair<int, QString> second);
