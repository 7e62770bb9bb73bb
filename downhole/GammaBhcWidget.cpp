#include "downhole/GammaBhcWidget.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace {

// The editors of the borehole corrections keep the translation context of
// their class name without the namespace.
struct GammaBhcTexts {
    Q_DECLARE_TR_FUNCTIONS(GammaBhcWidget)
};

} // namespace

namespace tool {

GammaBhcWidget::GammaBhcWidget(const GammaParameters& parameters, QWidget* parent)
    : AbstractBhcWidget(parent)
    , m_scale(new QDoubleSpinBox(this))
    , m_mudAdd(new QDoubleSpinBox(this))
{
    // Decimals before the range: the spin box rounds its range to them.
    m_scale->setObjectName(QStringLiteral("scale"));
    m_scale->setDecimals(3);
    m_scale->setRange(0.001, 1000.0);
    m_scale->setSingleStep(0.1);
    m_scale->setValue(parameters.scale);

    m_mudAdd->setObjectName(QStringLiteral("mudAdd"));
    m_mudAdd->setDecimals(2);
    m_mudAdd->setRange(-9999.9, 9999.9);
    m_mudAdd->setValue(parameters.mud_add);

    auto* layout = new QFormLayout(this);
    layout->addRow(GammaBhcTexts::tr("&Collar Attenuation Factor"), m_scale);
    layout->addRow(GammaBhcTexts::tr("&Mud potassium add"), m_mudAdd);
}

QJsonValue GammaBhcWidget::parameters() const
{
    return GammaParameters{m_scale->value(), m_mudAdd->value()}.toJson();
}

} // namespace tool
