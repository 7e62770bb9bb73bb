#pragma once

#include <QStringList>

class QHeaderView;
class QTabBar;
class QTableView;
class QWidget;

namespace testsupport {

// "where: text" of each shown cell of the table whose text the view cuts
// short ("14.12.2…") and whose tool tip does not show it whole either. The
// first 200 rows are looked at.
QStringList cutCells(const QTableView& view);

// "title in width of hint px" of each shown header section narrower than its title.
QStringList cutHeaders(const QHeaderView& header);

// "tab, tab in width of hint px" when the tabs side by side are wider than
// their bar: some are cut short or hidden behind its scroll arrows.
QStringList cutTabs(const QTabBar& tabs);

// "title in width of needed px" when the window is narrower than what its
// title bar holds: the title, bold as many window managers draw it, and the
// icon and three buttons beside it with the room around them, some six times
// as wide as the bar is high.
QStringList cutTitle(const QWidget& window);

// "text in width of hint px" of each label in sight in the window narrower
// than its one line of text ("Тип кома" for "Тип команды").
QStringList cutLabels(const QWidget& window);

// "text at x" of each text the widget paints (render()) out of its own bounds,
// where the operator cannot read it.
QStringList textsPaintedOutside(QWidget& widget);

// The texts the widget paints itself (a chart's labels), its children left out.
QStringList textsPainted(QWidget& widget);

} // namespace testsupport
