/*
 * Builds a QFrame drawn as a sunken HLine, owned by the given parent.
 */
#include "app/shared/WidgetHelpers.h"

#include <QFrame>

QFrame* createHorizontalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
