/*
 * Model of a single row holding the station a track interpolates at one measured depth, with its
 * cells drawn through the base survey model's cellData. setMd, setTrackId and an edit of the MD
 * cell all end in interpolate. interpolate resets the model, remembers the depth and track, and
 * recomputes the station, so views learn of every change only through modelReset.
 */
#include "wellpath/gui/wpInterpolatedDataModel.h"

#include "base/NullValue.h"
#include "base/ValueText.h"
#include "project/MwdSurveys.h"
#include "wellpath/wpSurveyTrack.h"


namespace {

// The only column this model makes editable; every other column takes its flags from the base
// model.
constexpr int MdColumn = 1;

} // namespace

wpInterpolatedDataModel::wpInterpolatedDataModel(QObject* parent)
    : wpSurveyTableModel(parent)
{
}

wpInterpolatedDataModel::~wpInterpolatedDataModel() = default;

int wpInterpolatedDataModel::rowCount(const QModelIndex& parent) const
{
    // One row at the top level and none under any item, as a flat table needs.
    return parent.isValid() ? 0 : 1;
}

QVariant wpInterpolatedDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return cellData(m_station, columnId(index.column()), role);
}

Qt::ItemFlags wpInterpolatedDataModel::flags(const QModelIndex& index) const
{
    if (index.column() == MdColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return wpSurveyTableModel::flags(index);
}

// Takes the depth as the cell shows it in any language: "1234,50m" is 1234.5.
bool wpInterpolatedDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.column() != MdColumn || role != Qt::EditRole)
        return false;
    // Trailing unit letters are dropped one at a time, but letters inside the text stay and make
    // it no number.
    QString text = value.toString().replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    while (!text.isEmpty() && text.back().isLetter())
        text.chop(1);
    const double md = typedValue(text);
    // Text that gives no number leaves the row as it was, yet the edit is still reported as taken.
    if (md != MwdNullValue)
        interpolate(md, m_trackId);
    return true;
}

void wpInterpolatedDataModel::setMd(double md)
{
    interpolate(md, m_trackId);
}

void wpInterpolatedDataModel::setTrackId(int trackId)
{
    // Keeps the current depth and recomputes it on the new track.
    interpolate(m_md, trackId);
}

void wpInterpolatedDataModel::interpolate(double md, int trackId)
{
    // The reset wraps every change of the row, so attached views re-read all cells and lose any
    // column widths they had.
    beginResetModel();
    m_md = md;
    m_trackId = trackId;
    m_valid = false;
    m_station.clearValues();
    // The MD cell shows the depth asked for even when nothing could be interpolated.
    m_station.values[SurveyParam::MD] = md;
    // When the id names no track, the station keeps only its MD and m_valid stays false.
    if (wpSurveyTrack* track = MwdSurveys::instance()->track(trackId))
        m_valid = track->interpolateAtMd(md, &m_station) != MwdNullValue;
    endResetModel();
}
