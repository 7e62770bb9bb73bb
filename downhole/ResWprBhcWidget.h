#pragma once

#include "downhole/AbstractBhcWidget.h"
#include "downhole/ResWprTool.h"

class QComboBox;
class QDoubleSpinBox;

namespace tool {

// Editor of the WPR correction's mud resistivity and hole size; the collar
// size is shown but not editable.
class ResWprBhcWidget final : public AbstractBhcWidget {
    Q_OBJECT
public:
    explicit ResWprBhcWidget(const QJsonValue& parameters, QWidget* parent = nullptr);
    QJsonValue parameters() const override;

private:
    WprParameters m_stored; // what the editor was made from
    QComboBox* m_collar = nullptr;
    QDoubleSpinBox* m_hole = nullptr; // millimetres
    QDoubleSpinBox* m_mud = nullptr;
    // What the boxes showed at first, rounded to their decimals: while they
    // still show it, the stored numbers come back unrounded.
    double m_shownHole = 0;
    double m_shownMud = 0;
};

} // namespace tool
