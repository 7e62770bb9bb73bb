/*
 * Shows one survey station at a glance: a three-row grid of caption and value labels built from
 * GridIds, three extra cells for the azimuth change and the build and turn rates, and a bottom
 * line with the well, bit run, warnings and tool. setStation fills every value cell and then
 * colours cells by the station's flags, while setBuild and setTurn fill the rates separately.
 * Colours only accumulate until clear() resets them, so a caller showing a new station clears
 * first.
 */
#include "wellpath/gui/wpSurveyDetailsWidget.h"

#include "base/Theme.h"
#include "project/MwdBitruns.h"
#include "project/MwdWell.h"
#include "project/ProjectSettings.h"
#include "project/SurveyParamNames.h"
#include "wellpath/SurveyStation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <cmath>

using namespace SurveyParam;

namespace {

// Placeholder that clear() writes to every cell, and that setStation writes to the azimuth change
// when AZabs or AZraw is missing.
const QString NullText = QStringLiteral("---");
// Compared with the absolute azimuth change, so a swing above 7 in either direction turns the cell
// red.
constexpr double AzimuthChangeLimit = 7.0;
constexpr int GridColumns = 10;

// Ids of the grid, three rows of ten; the extra cells are marked by -1.
constexpr std::array<std::array<int, GridColumns>, 3> GridIds {{
    {MD, Inc, AZwrk, AZabs, AZraw, -1, TVD, North, East, DLS},
    {Gx, Gy, Gz, Goxy, Gt, GHS, IncZ, IncXY, Td, -1},
    {Bx, By, Bz, Boxy, Bt, Bv, Bh, Dip, Ubat, -1},
}};

// Picked at each call, so a theme switch shows with the next station: the lighter shade on a dark
// theme.
QColor red()
{
    return QColor(isDarkTheme().dark ? 0xEF5350 : 0xC62828);
}

QColor green()
{
    return QColor(isDarkTheme().dark ? 0x66BB6A : 0x2E7D32);
}

} // namespace

wpSurveyDetailsWidget::wpSurveyDetailsWidget(QWidget* parent)
    : QFrame(parent)
    , m_info(new QLabel(this))
    , m_tool(new QLabel(this))
{
    // Each id row takes two grid rows through addCell, caption over value, so the three rows fill
    // grid rows 0 to 5.
    auto* grid = new QGridLayout;
    for (int row = 0; row < int(GridIds.size()); ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const int id = GridIds[size_t(row)][size_t(column)];
            if (id >= 0)
                m_values.insert(id, addCell(grid, row, column, surveyParamName(id)));
        }
    }
    // These fill the three -1 slots of GridIds and stay out of m_values, so valueLabel cannot
    // reach them.
    m_azimuthChange = addCell(grid, 0, 5, QStringLiteral("AZa-r"));
    m_build = addCell(grid, 1, 9, tr("Build"));
    m_turn = addCell(grid, 2, 9, tr("Turn"));

    auto* line = new QLabel(this);
    line->setFrameShape(QFrame::HLine);
    m_tool->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_info, 1);
    bottom->addWidget(m_tool);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(line);
    layout->addLayout(bottom);
    clear();
}

wpSurveyDetailsWidget::~wpSurveyDetailsWidget() = default;

QLabel* wpSurveyDetailsWidget::addCell(QGridLayout* grid, int row, int column, const QString& header)
{
    // Bold by its font, not by markup: the caption stays the catalogue's text, so a language switch redoes it.
    auto* caption = new QLabel(header, this);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    grid->addWidget(caption, row * 2, column);
    auto* value = new QLabel(this);
    grid->addWidget(value, row * 2 + 1, column);
    return value;
}

void wpSurveyDetailsWidget::clear()
{
    for (QLabel* label : std::as_const(m_values)) {
        label->setText(NullText);
        label->setStyleSheet(QString());
    }
    for (QLabel* label : {m_azimuthChange, m_build, m_turn})
        label->setText(NullText);
    m_azimuthChange->setStyleSheet(QString());
    m_info->clear();
    m_tool->clear();
}

void wpSurveyDetailsWidget::setStation(const SurveyStation& station)
{
    // Absent values go through parameterValueToText too; styles are only added below, never
    // removed.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        it.value()->setText(parameterValueToText(it.key(), station.value(it.key())));

    if (station.has(AZabs) && station.has(AZraw)) {
        // Example: AZabs 123.4 and AZraw 115.0 give "8.4", which is above the limit, so the cell
        // turns red.
        const double change = station.value(AZabs) - station.value(AZraw);
        m_azimuthChange->setText(QString::number(change, 'f', 1));
        if (std::fabs(change) > AzimuthChangeLimit)
            setLabelColor(m_azimuthChange, red());
    } else {
        m_azimuthChange->setText(NullText);
    }
    if (station.flags & SurveyFlag::ShortCollar)
        setLabelColor(m_values.value(AZwrk), green());

    // Named verdicts also list their parameter in the warning; a short-collar solution that did
    // not converge only turns the AZabs cell red.
    struct Verdict {
        uint32_t flag;
        int id;
        bool named;
    };
    static constexpr std::array Verdicts {Verdict {SurveyFlag::GtotalOutOfRange, Gt, true},
                                          Verdict {SurveyFlag::BtotalOutOfRange, Bt, true},
                                          Verdict {SurveyFlag::DipOutOfRange, Dip, true},
                                          Verdict {SurveyFlag::ShortCollarNotConverged, AZabs, false}};
    QStringList outOfRange;
    for (const Verdict& verdict : Verdicts) {
        if (!(station.flags & verdict.flag))
            continue;
        setLabelColor(m_values.value(verdict.id), red());
        if (verdict.named)
            outOfRange.append(surveyParamName(verdict.id));
    }

    // Example: with Gt and Dip flagged, one red warning naming both, comma-separated, follows the
    // well text.
    QString info = wellText(station);
    if (!outOfRange.isEmpty())
        info += QStringLiteral("<font color=\"%1\">%2</font>")
                    .arg(red().name(), tr("Warning: [<b>%1</b>] is out of range").arg(outOfRange.join(QStringLiteral(", "))));
    m_info->setText(info);
    m_tool->setText(tr("<b>Tool: </b>") + sensorTypeName(station.flags));
}

QString wpSurveyDetailsWidget::wellText(const SurveyStation& station) const
{
    // An unknown bit run gives no well text at all, not even the well's field values.
    const MwdBitruns::Item* run = MwdBitruns::instance()->item(station.brId);
    if (!run)
        return {};
    const WellData& well = MwdWell::instance()->data;
    return tr("<b>Pad:</b> %1 <b>Well:</b> %2 <b>Run:</b> %3. ").arg(well.pad, well.name).arg(run->brNo)
           + tr("Be=%1 Dipe=%2° Decl=%3°. ").arg(well.be, 0, 'f', 4).arg(well.dip, 0, 'f', 2).arg(well.decl, 0, 'f', 2);
}

void wpSurveyDetailsWidget::setBuild(double rate)
{
    setRate(m_build, rate);
}

void wpSurveyDetailsWidget::setTurn(double rate)
{
    setRate(m_turn, rate);
}

// Example: a rate of 0.35 shows as "3.50".
void wpSurveyDetailsWidget::setRate(QLabel* label, double rate)
{
    if (isPresent(rate))
        label->setText(QString::number(rate * 10.0, 'f', 2));
}

// A null label is skipped; m_values.value gives one for an id without a cell.
void wpSurveyDetailsWidget::setLabelColor(QLabel* label, const QColor& color)
{
    if (label)
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
}
