/*
 * A horizontal header that tells a click on a section from a drag of it. A left press remembers
 * the section and point. sectionAboutToDrag fires once the mouse, still on that section with the
 * left button held, has moved twice the start-drag distance. sectionClickedToSort fires when the
 * button is released over the pressed section with no drag before it. Leaving the section cancels
 * both, and every event still reaches QHeaderView.
 */
#include "project/gui/MwdTableHeaderView.h"

#include <QApplication>
#include <QMouseEvent>

MwdTableHeaderView::MwdTableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

MwdTableHeaderView::~MwdTableHeaderView() = default;

void MwdTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressPos = event->position().toPoint();
        pressedSection = logicalIndexAt(pressPos);
    } else {
        // Presses of other buttons never start a click or a drag.
        pressedSection = -1;
    }
    QHeaderView::mousePressEvent(event);
}

void MwdTableHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedSection >= 0) {
        const QPoint pos = event->position().toPoint();
        if (logicalIndexAt(pos) != pressedSection) {
            pressedSection = -1;
        } else if ((pos - pressPos).manhattanLength() >= 2 * QApplication::startDragDistance()
                   && (event->buttons() & Qt::LeftButton)) {
            const int section = pressedSection;
            // Cleared before emitting, so the following release does not also sort.
            pressedSection = -1;
            emit sectionAboutToDrag(section);
        }
    }
    QHeaderView::mouseMoveEvent(event);
}

void MwdTableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = pressedSection;
    pressedSection = -1;
    if (section >= 0 && logicalIndexAt(event->position().toPoint()) == section)
        emit sectionClickedToSort(section);
    QHeaderView::mouseReleaseEvent(event);
}
