/*
 * Edits the WPR hole size, shown in millimetres but stored in inches, and the mud resistivity. The
 * collar combo is disabled and always shows 4.906, whatever the stored collar size. parameters()
 * starts from the stored values and takes a box's value only when it differs from what that box
 * showed at first.
 */
#include "downhole/ResWprBhcWidget.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The editors of the borehole corrections keep the translation context of
// their class name without the namespace.
struct WprBhcTexts {
    Q_DECLARE_TR_FUNCTIONS(ResWprBhcWidget)
};

} // namespace

namespace tool {

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double CollarSizes[] = {3.5, 3.75, 4.906, 6.906, 8};
constexpr double ShownCollarSize = 4.906;

} // namespace

ResWprBhcWidget::ResWprBhcWidget(const QJsonValue& parameters, QWidget* parent)
    : AbstractBhcWidget(parent)
    , m_stored(WprParameters::fromJson(parameters))
    , m_collar(new QComboBox(this))
    , m_hole(new QDoubleSpinBox(this))
    , m_mud(new QDoubleSpinBox(this))
{
    m_collar->setObjectName(QStringLiteral("collarSize"));
    for (const double size : CollarSizes)
        m_collar->addItem(QString::number(size, 'g', 6), size);
    // findData compares doubles exactly, and it finds 4.906 because that value is one of
    // CollarSizes.
    m_collar->setCurrentIndex(m_collar->findData(ShownCollarSize));
    m_collar->setEnabled(false);

    m_hole->setObjectName(QStringLiteral("holeSize"));
    m_hole->setRange(10, 9999);
    // Example: the default 6.125 inches is 155.575 mm, which shows as 155.58 with the spin box's
    // default two decimals.
    m_hole->setValue(m_stored.holeSize * MillimetresPerInch);
    // Kept for parameters(): while the box is untouched, the stored 6.125 comes back rather than
    // 155.58 / 25.4, about 6.12520.
    m_shownHole = m_hole->value();

    // Decimals before the range and value: the spin box rounds them to its decimals.
    m_mud->setObjectName(QStringLiteral("mud"));
    m_mud->setDecimals(4);
    m_mud->setRange(0, 9999);
    m_mud->setSingleStep(0.1);
    m_mud->setValue(m_stored.mud);
    m_shownMud = m_mud->value();

    auto* grid = new QGridLayout;
    const auto addRow = [&](int row, const QString& label, QWidget* field, const QString& unit) {
        auto* name = new QLabel(label, this);
        // The buddy lets the label's & shortcut move focus to its field.
        name->setBuddy(field);
        grid->addWidget(name, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(unit, this), row, 2);
    };
    addRow(0, WprBhcTexts::tr("&Collar size"), m_collar, WprBhcTexts::tr("inches"));
    addRow(1, WprBhcTexts::tr("&Hole size"), m_hole, WprBhcTexts::tr("mm"));
    addRow(2, WprBhcTexts::tr("&Mud resistivity"), m_mud, WprBhcTexts::tr("Ω·m"));
    // Extra width goes to the unit column, so the fields keep their size.
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

QJsonValue ResWprBhcWidget::parameters() const
{
    WprParameters parameters = m_stored; // the collar size is not edited here
    if (m_mud->value() != m_shownMud)
        parameters.mud = m_mud->value();
    if (m_hole->value() != m_shownHole)
        parameters.holeSize = m_hole->value() / MillimetresPerInch;
    return parameters.toJson();
}

} // namespace tool
