/*
 * Presents the stations of a survey track as table cells. rowCount and data read the track bound
 * by setTrack, and each column maps through m_columns to a parameter id. cellData chooses by role,
 * and displayText formats each value by its id; angleText and lengthText turn absent values into
 * the null text. The column list is built in the constructor and rebuilt inside a model reset when
 * azimuth details are toggled. The track's dataChanged signal resets the whole model rather than
 * reporting single cells.
 */
#include "wellpath/gui/wpSurveyTableModel.h"

#include "base/Theme.h"
#include "base/ValueText.h"
#include "project/SurveyParamNames.h"
#include "wellpath/wpSurveyTrack.h"

#include <QColor>
#include <QFont>

using namespace SurveyParam;

namespace {

// Day, month, four-digit year and 24-hour time with seconds; the view fits the Date column's width
// to text of this form.
const QString DateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// The columns that displayText shows as the null text for a station without the Valid flag; MD,
// the angles, the date and the comment still show their values.
bool isPositionId(int id)
{
    return id == TVD || id == North || id == East || id == DLS || id == VSect;
}

// Built once on the first call and shared by every cell, so a FontRole request returns a reference
// instead of building a new QFont.
const QFont& italicFont()
{
    static const QFont font = [] {
        QFont f;
        f.setItalic(true);
        return f;
    }();
    return font;
}

// Built once, like the italic font, and shared by every tie-in cell.
const QFont& boldFont()
{
    static const QFont font = [] {
        QFont f;
        f.setWeight(QFont::Bold);
        return f;
    }();
    return font;
}

// The first matching test picks the color: a missing Valid flag wins over Decoded, then
// Interpolated, then TieIn. For example, Valid|Interpolated|TieIn gives the interpolated color.
// Each color has one variant for a dark theme and one for a light theme; an empty QVariant leaves
// the view's default color.
QVariant foreground(uint32_t flags)
{
    const bool dark = isDarkTheme().dark;
    if (!(flags & SurveyFlag::Valid))
        return QColor(dark ? 0x888888 : 0x9E9E9E);
    if (flags & SurveyFlag::Decoded)
        return QColor(dark ? 0x64B5F6 : 0x1976D2);
    if (flags & SurveyFlag::Interpolated)
        return QColor(dark ? 0x4DD0E1 : 0x0097A7);
    if (flags & SurveyFlag::TieIn)
        return QColor(dark ? 0xFFD54F : 0xD4A000);
    return {};
}

// Interpolated is tested before TieIn, so a station with both flags is italic, not bold; an empty
// value keeps the default font.
QVariant font(uint32_t flags)
{
    if (flags & SurveyFlag::Interpolated)
        return italicFont();
    if (flags & SurveyFlag::TieIn)
        return boldFont();
    return {};
}

// Mnemonics read as they are; the two plain words are the language's.
QString columnTitle(int id)
{
    // The remaining ids, including the hidden NoParam column, take whatever name surveyParamName
    // gives them.
    if (id == Date)
        return wpSurveyTableModel::tr("Date");
    if (id == Comment)
        return wpSurveyTableModel::tr("Comment");
    return QString(surveyParamName(id));
}

// The prefix follows the same flag order as foreground (Decoded, then Interpolated, then TieIn),
// so at most one tag goes before the stored comment.
QString commentText(const SurveyStation& station)
{
    if (station.flags & SurveyFlag::Decoded)
        return wpSurveyTableModel::tr("<Decoded>") + station.comment;
    if (station.flags & SurveyFlag::Interpolated)
        return wpSurveyTableModel::tr("<Interpolation>") + station.comment;
    if (station.flags & SurveyFlag::TieIn)
        return wpSurveyTableModel::tr("<Tie-In>") + station.comment;
    return station.comment;
}

} // namespace

// The columns exist before any track is set, so columnCount and headerData already work while
// rowCount is still zero.
wpSurveyTableModel::wpSurveyTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_nullText(QStringLiteral("---"))
{
    updateColumns();
}

wpSurveyTableModel::~wpSurveyTableModel() = default;

// A table has no child rows, so a valid parent gets zero. A missing track also gives zero, whether
// it was never set or has been deleted, because the QPointer then reads null.
int wpSurveyTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_track ? 0 : m_track->count();
}

int wpSurveyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The count check drops rows beyond the track's end. columnId gives -1 for an unknown column, and
// displayText then falls to its default and shows the null text.
QVariant wpSurveyTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_track || index.row() >= m_track->count())
        return {};
    return cellData(m_track->stations().at(index.row()), columnId(index.column()), role);
}

// Only horizontal display text is custom; vertical headers and other roles keep the base class's
// behaviour.
QVariant wpSurveyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return columnTitle(m_columns[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The old track is disconnected before m_track is replaced, all inside one reset, so views never
// read a half-switched model. Setting the same track again still resets.
void wpSurveyTableModel::setTrack(wpSurveyTrack* track)
{
    beginResetModel();
    if (m_track)
        disconnect(m_track, &wpSurveyTrack::dataChanged, this, &wpSurveyTableModel::resetModel);
    m_track = track;
    if (m_track)
        connect(m_track, &wpSurveyTrack::dataChanged, this, &wpSurveyTableModel::resetModel);
    endResetModel();
}

// Returning early on no change avoids a reset, which would drop the view's selection.
void wpSurveyTableModel::setShowAzimuthDetails(bool show)
{
    if (show == m_showAzimuthDetails)
        return;
    beginResetModel();
    m_showAzimuthDetails = show;
    updateColumns();
    endResetModel();
}

// Public so that callers such as the view's language-change handler can make every cell and header
// be fetched again.
void wpSurveyTableModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

// Column 0 is NoParam, the station id, which the view hides. With details on there are 14 columns
// and Date is at index 12; with details off there are 11 and Date is at index 9.
void wpSurveyTableModel::updateColumns()
{
    m_columns = {NoParam, MD, Inc};
    if (m_showAzimuthDetails)
        m_columns << AZabs << AZraw << AZa_r;
    m_columns << AZwrk << TVD << North << East << VSect << DLS << Date << Comment;
}

// EditRole returns the same text as DisplayRole. flags() is not overridden, so cells are not
// edited in place.
QVariant wpSurveyTableModel::cellData(const SurveyStation& station, int id, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(station, id);
    case Qt::ToolTipRole:
        // A long comment is cut to its column: the tool tip holds it whole.
        return id == Comment ? QVariant(commentText(station)) : QVariant();
    case Qt::FontRole:
        return font(station.flags);
    case Qt::TextAlignmentRole:
        // Date and Comment read left-aligned; the numeric columns are right-aligned so their
        // decimals line up.
        return int((id == Date || id == Comment ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The faint tint is used only on a light theme; on a dark theme a tie-in row is marked by
        // its foreground color alone.
        if ((station.flags & SurveyFlag::TieIn) && !isDarkTheme().dark)
            return QColor(255, 255, 0, 15);
        return {};
    case Qt::ForegroundRole:
        return foreground(station.flags);
    default:
        return {};
    }
}

// The Valid test comes before the switch, so an invalid station shows the null text in the
// position columns whatever values it holds.
QVariant wpSurveyTableModel::displayText(const SurveyStation& station, int id) const
{
    if (!(station.flags & SurveyFlag::Valid) && isPositionId(id))
        return m_nullText;
    switch (id) {
    case Comment:
        return commentText(station);
    // AZa-r is AZabs minus AZraw, shown only for a ShortCollar station that has both values. For
    // example, AZabs 12.5 and AZraw 10.0 give angleText(2.5).
    case AZa_r:
        if ((station.flags & SurveyFlag::ShortCollar) && station.has(AZabs) && station.has(AZraw))
            return angleText(station.value(AZabs) - station.value(AZraw));
        return m_nullText;
    case NoParam:
        // The station id is shown as an unsigned number.
        return uint(station.id);
    case Date:
        return station.time.toString(DateFormat);
    case Inc:
    case AZwrk:
    case AZabs:
    case AZraw:
    case DLS:
        return angleText(station.value(id));
    case MD:
    case TVD:
    case North:
    case East:
    case VSect:
        return lengthText(station.value(id));
    default:
        return m_nullText;
    }
}

// isPresent filters out absent values, so these cells show the null text rather than a formatted
// marker.
QVariant wpSurveyTableModel::angleText(double value) const
{
    if (!isPresent(value))
        return m_nullText;
    return angleToText(value);
}

QVariant wpSurveyTableModel::lengthText(double value) const
{
    if (!isPresent(value))
        return m_nullText;
    // Two decimals followed by the translated unit, so 1523.4 shows as 1523.40 with the unit after
    // it.
    return QString::number(value, 'f', 2) + tr("m", "metres, after a length");
}
