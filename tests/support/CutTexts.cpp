/*
 * Compares the room each visible text gets with the width Qt reports it needs, and returns one
 * readable line per shortfall, or an empty list when everything fits. Table cells, header
 * sections, tab bars, window titles and labels are measured through size hints or font metrics.
 * The two paint helpers render the widget into a RecordingPaintDevice and read back the texts its
 * engine recorded.
 */
#include "tests/support/CutTexts.h"

#include "tests/support/RecordingPaintDevice.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

namespace testsupport {

QStringList cutCells(const QTableView& view)
{
    constexpr int MostRows = 200;
    const QAbstractItemModel* model = view.model();
    QStringList cut;
    if (!model)
        return cut;
    // Rows are capped at MostRows, but every column is checked.
    for (int row = 0; row < std::min(model->rowCount(), MostRows); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            // Hidden and empty cells are skipped before any measuring.
            if (view.isColumnHidden(column) || view.isRowHidden(row) || text.isEmpty())
                continue;
            // The delegate's hint is the text with its margins; the cell
            // (a span included) is drawn inside the grid line.
            const int room = view.visualRect(index).width();
            const int needed = view.sizeHintForIndex(index).width();
            // A cut cell whose tool tip equals its text still counts as readable; for example,
            // room 80 and need 96 at row 3, column 1 yields "(3, 1) "…": 80 of 96 px".
            if (room < needed && index.data(Qt::ToolTipRole).toString() != text)
                cut << QStringLiteral("(%1, %2) \"%3\": %4 of %5 px").arg(row).arg(column).arg(text).arg(room).arg(needed);
        }
    }
    return cut;
}

QStringList cutHeaders(const QHeaderView& header)
{
    QStringList cut;
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        const int size = header.sectionSize(section);
        const int hint = header.sectionSizeHint(section);
        // Each header section is judged on its own against its size hint, and hidden sections
        // never appear.
        if (size < hint)
            cut << QStringLiteral("\"%1\" in %2 of %3 px")
                       .arg(header.model()->headerData(section, header.orientation()).toString())
                       .arg(size)
                       .arg(hint);
    }
    return cut;
}

QStringList cutTabs(const QTabBar& tabs)
{
    // The hint holds every tab at its whole size.
    const int needed = tabs.sizeHint().width();
    // The whole bar yields a single line listing every tab, without saying which tabs are cut.
    if (tabs.width() >= needed)
        return {};
    QStringList texts;
    for (int tab = 0; tab < tabs.count(); ++tab)
        texts << tabs.tabText(tab);
    return {QStringLiteral("\"%1\" in %2 of %3 px").arg(texts.join(QStringLiteral(", "))).arg(tabs.width()).arg(needed)};
}

QStringList cutTitle(const QWidget& window)
{
    // Openbox leaves the title some 110 px less than the window's width.
    constexpr int BarItems = 6;
    QFont bold = window.font();
    bold.setBold(true);
    // For example, a bold title 300 px wide and a 20 px title bar need 300 + 6 × 20 = 420 px, so a
    // 400 px window is reported.
    const int needed = QFontMetrics(bold).horizontalAdvance(window.windowTitle())
                       + BarItems * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    if (window.width() >= needed)
        return {};
    return {QStringLiteral("\"%1\" in %2 of %3 px").arg(window.windowTitle()).arg(window.width()).arg(needed)};
}

QStringList cutLabels(const QWidget& window)
{
    QStringList cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // isVisibleTo judges visibility relative to the window, so the check works before the
        // window is shown, and wrapping labels are skipped because they can break their text
        // across lines.
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->minimumSizeHint().width();
        if (label->width() < needed)
            cut << QStringLiteral("\"%1\" in %2 of %3 px").arg(label->text()).arg(label->width()).arg(needed);
    }
    return cut;
}

QStringList textsPaintedOutside(QWidget& widget)
{
    RecordingPaintDevice device(widget.size());
    // The default render flags paint the children too, so their texts are checked against this
    // widget's width.
    widget.render(&device);
    QStringList outside;
    for (const RecordedText& text : std::as_const(device.engine()->texts)) {
        const qreal width = QFontMetricsF(text.font).horizontalAdvance(text.text);
        // The span runs from the baseline start over the font's advance; for example, x 150 plus
        // width 60 in a 200 px widget gives 210 and is reported.
        if (text.baseline.x() < 0 || text.baseline.x() + width > widget.width())
            outside << QStringLiteral("\"%1\" at %2 to %3 of %4 px")
                           .arg(text.text)
                           .arg(text.baseline.x())
                           .arg(text.baseline.x() + width)
                           .arg(widget.width());
    }
    return outside;
}

QStringList textsPainted(QWidget& widget)
{
    RecordingPaintDevice device(widget.size());
    // Leaving out DrawChildren keeps child widgets' texts out of the list.
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QStringList painted;
    for (const RecordedText& text : std::as_const(device.engine()->texts))
        painted << text.text;
    return painted;
}

} // namespace testsupport
