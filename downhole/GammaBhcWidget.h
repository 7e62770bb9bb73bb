#pragma once

#include "downhole/AbstractBhcWidget.h"
#include "downhole/GammaTool.h"

class QDoubleSpinBox;

namespace tool {

// Editor of the gamma correction: collar attenuation factor and mud potassium add.
class GammaBhcWidget final : public AbstractBhcWidget {
    Q_OBJECT
public:
    explicit GammaBhcWidget(const GammaParameters& parameters, QWidget* parent = nullptr);
    QJsonValue parameters() const override;

private:
    QDoubleSpinBox* m_scale = nullptr;
    QDoubleSpinBox* m_mudAdd = nullptr;
};

} // namespace tool
