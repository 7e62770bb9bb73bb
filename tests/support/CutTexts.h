#pragma once

#include <QStringList>

class QHeaderView;
class QTableView;
class QWidget;

namespace testsupport {

// "where: text" of each shown cell of the table whose text the view cuts
// short ("14.12.2…") and whose tool tip does not show it whole either. The
// first 200 rows are looked at.
QStringList cutCells(const QTableView& view);

// "title in width of hint px" of each shown header section narrower than its title.
QStringList cutHeaders(const QHeaderView& header);

// "text at x" of each text the widget paints (render()) out of its own bounds,
// where the operator cannot read it.
QStringList textsPaintedOutside(QWidget& widget);

} // namespace testsupport
