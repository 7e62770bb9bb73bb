#include "project/gui/RowNumberHeaderView.h"

#include <QEvent>

#include <algorithm>

// Clicked and highlighted as the row header QTableView makes of its own.
RowNumberHeaderView::RowNumberHeaderView(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void RowNumberHeaderView::setModel(QAbstractItemModel* model)
{
    forgetHint();
    QHeaderView::setModel(model);
    if (!model)
        return;
    // Rows gone or numbered anew may need less room: measured again.
    const auto forget = [this] { forgetHint(); };
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::headerDataChanged, this, forget);
}

void RowNumberHeaderView::reset()
{
    forgetHint();
    QHeaderView::reset();
}

QSize RowNumberHeaderView::sizeHint() const
{
    if (!m_hint.isValid() || count() < m_hintedRows) {
        m_hint = QHeaderView::sizeHint();
        m_hintedRows = count();
        return m_hint;
    }
    // The numbers of added rows are the last ones, wherever the rows stand.
    for (; m_hintedRows < count(); ++m_hintedRows) {
        if (!isSectionHidden(m_hintedRows))
            m_hint = m_hint.expandedTo(sectionSizeFromContents(m_hintedRows));
    }
    return m_hint;
}

int RowNumberHeaderView::lastSectionShown() const
{
    const int section = (offset() + viewport()->height() - 1) / std::max(1, defaultSectionSize());
    return section < count() ? section : -1;
}

// A row added below the rows shown changes no number on screen, yet Qt's header
// paints every number shown again for it: a few tenths of a millisecond for each
// row a logging table gets. A wider number widens the header, which paints it then.
void RowNumberHeaderView::sectionsInserted(const QModelIndex& parent, int first, int last)
{
    const int lastShown = lastSectionShown(); // of the rows before the insertion
    const bool belowShown = !parent.isValid() && lastShown >= 0 && first > lastShown;
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, belowShown);
    QHeaderView::sectionsInserted(parent, first, last);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
}

void RowNumberHeaderView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetHint();
    QHeaderView::changeEvent(event);
}

void RowNumberHeaderView::forgetHint()
{
    m_hint = QSize();
    m_hintedRows = 0;
}
