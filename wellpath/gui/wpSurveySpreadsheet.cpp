/*
 * Builds the survey spreadsheet of a track and hands it to the Tabulix report library.
 * sheetColumns picks the columns from the layout and the well's north reference. sheetModel fills
 * one row per valid station through cellValue, with numbers rounded by stepped. reportHeader
 * writes the well's HTML header, and columnProperties sets formats and widths by column position.
 * surveySheet ties these into a Tabulix::Table that points into a model, which the exportToExcel
 * caller holds until the report call returns.
 */
#include "wellpath/gui/wpSurveySpreadsheet.h"

#include "base/NullValue.h"
#include "platform/tabulix/Tabulix.h"
#include "project/MwdWell.h"
#include "wellpath/SurveyMath.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <cmath>
#include <memory>
#include <vector>

using namespace SurveyParam;

namespace wpSurveyFile {

namespace {

// The texts of the survey sheets.
struct SheetTexts {
    // Gives these free functions tr() under the wpSurveySpreadsheet translation context.
    Q_DECLARE_TR_FUNCTIONS(wpSurveySpreadsheet)
};

// Columns that are no station value.
enum ExtraColumn {
    // cellValue handles these before its default case, which would otherwise read them as station
    // values.
    AbsoluteDepth = 1024, // the well's altitude less TVD
    SiteNorth = 1025,     // +N/-S from the site origin
    SiteEast = 1026,      // +E/-W from the site origin
};

constexpr int MagneticReference = 1;
constexpr int TrueReference = 0;
constexpr int GridReference = 2;

struct SheetColumn {
    int id;
    QString header;
};

// Layouts with the time and the sensors.
bool hasSensors(int layout)
{
    // Both sensor layouts also start with the date column, which columnProperties relies on.
    return layout == SensorLayout || layout == WellheadLayout;
}

QString degreeSign()
{
    return QString(QChar(0x00B0));
}

// "true", "magnetic", ...: the reference's name in lower case, without a remark in brackets.
QString referenceWord(int northReference)
{
    // Example: a name such as "True (geographic)" gives "true"; a bracket at position 0 is kept,
    // because bracket must be above zero.
    QString name = WellData::northReferenceName(northReference).toLower();
    const qsizetype bracket = name.indexOf(QLatin1Char('('));
    if (bracket > 0)
        name.truncate(bracket);
    return name.trimmed();
}

QString azimuthHeader(int northReference)
{
    return SheetTexts::tr("%1 Azimuth [%2]").arg(referenceWord(northReference), degreeSign());
}

std::vector<SheetColumn> sheetColumns(int layout, int northReference)
{
    // For the plain layout the columns are MD, Inc, working azimuth, magnetic azimuth unless the
    // reference is magnetic north, TVD, absolute depth, +N/-S, +E/-W, vertical section, dogleg
    // rate and comment.
    const bool sensors = hasSensors(layout);
    std::vector<SheetColumn> columns;
    if (sensors)
        columns.push_back({Date, SheetTexts::tr("Datetime")});
    columns.push_back({MD, SheetTexts::tr("Measured Depth [m]")});
    columns.push_back({Inc, SheetTexts::tr("Inclination [%1]").arg(degreeSign())});
    columns.push_back({AZwrk, azimuthHeader(northReference)});
    // Skipped for a magnetic reference, where its header would repeat the working azimuth's.
    if (northReference != MagneticReference)
        columns.push_back({AZabs, azimuthHeader(MagneticReference)});
    if (sensors) {
        for (const SheetColumn& sensor : {SheetColumn {Gx, QStringLiteral("Ax")}, SheetColumn {Gy, QStringLiteral("Ay")},
                                          SheetColumn {Gz, QStringLiteral("Az")}, SheetColumn {Gt, QStringLiteral("Grav")},
                                          SheetColumn {GHS, QStringLiteral("HSg")}, SheetColumn {Bx, QStringLiteral("Mx")},
                                          SheetColumn {By, QStringLiteral("My")}, SheetColumn {Bz, QStringLiteral("Mz")},
                                          SheetColumn {Bt, QStringLiteral("Mag")}, SheetColumn {Dip, QStringLiteral("Dip")}})
            columns.push_back(sensor);
    }
    columns.push_back({TVD, SheetTexts::tr("Vertical Depth [m]")});
    columns.push_back({AbsoluteDepth, SheetTexts::tr("Absolute Depth [m]")});
    if (layout == WellheadLayout) {
        columns.push_back({SiteNorth, SheetTexts::tr("+N/-S (ZevIda) [m]")});
        columns.push_back({SiteEast, SheetTexts::tr("+E/-W (ZevIda) [m]")});
    }
    columns.push_back({North, SheetTexts::tr("+N/-S [m]")});
    columns.push_back({East, SheetTexts::tr("+E/-W [m]")});
    if (layout != WellheadLayout)
        columns.push_back({VSect, SheetTexts::tr("Vertical Section [m]")});
    columns.push_back({DLS, SheetTexts::tr("Dogleg Rate [%1/10m]").arg(degreeSign())});
    // Comment always comes last, which columnProperties relies on.
    columns.push_back({Comment, SheetTexts::tr("Comment")});
    return columns;
}

// Every id from Gx through Bz in SurveyParam's numbering counts as an axis.
bool isSensorAxis(int id)
{
    return id >= Gx && id <= Bz;
}

double valueStep(int id)
{
    // Tested first, so Gt and Bt keep this step wherever their ids fall relative to the axes.
    if (id == Gt || id == Bt)
        return 0.0001;
    return isSensorAxis(id) ? 0.00001 : 0.01;
}

// The value brought to the column's step, half away from zero; absent stays absent.
double stepped(int id, double value)
{
    if (value == MwdNullValue)
        return value;
    const double step = valueStep(id);
    // Example: 1234.567 at step 0.01 gives round(123456.7) = 123457, so 1234.57; an axis value of
    // 0.987654 at step 0.00001 gives 0.98765.
    return std::round(value / step) * step;
}

double offsetValue(double value, double offset)
{
    return value == MwdNullValue ? MwdNullValue : value + offset;
}

QVariant cellValue(int id, const SurveyStation& station, const WellData& well)
{
    switch (id) {
    case Date:
        return station.time;
    case Comment:
        return station.comment;
    case AbsoluteDepth:
        // Example: altitude 150 and TVD 1200.5 give -1050.5; without TVD the cell stays absent.
        return stepped(id, station.has(TVD) ? well.altitude - station.value(TVD) : MwdNullValue);
    case SiteNorth:
        // The well's origin offsets are added, and the sum is rounded at the default 0.01 step.
        return stepped(id, offsetValue(station.value(North), well.orgNS));
    case SiteEast:
        return stepped(id, offsetValue(station.value(East), well.orgEW));
    default:
        return stepped(id, station.value(id));
    }
}

std::unique_ptr<QStandardItemModel> sheetModel(const wpSurveyTrack& track, const std::vector<SheetColumn>& columns)
{
    // Starts with no rows and one column per sheet column; a row is appended for each valid
    // station.
    auto model = std::make_unique<QStandardItemModel>(0, int(columns.size()));
    for (int column = 0; column < int(columns.size()); ++column)
        model->setHeaderData(column, Qt::Horizontal, columns[size_t(column)].header, Qt::EditRole);
    const WellData& well = track.well()->data;
    for (const SurveyStation& station : track.stations()) {
        if (!(station.flags & SurveyFlag::Valid))
            continue;
        QList<QStandardItem*> row;
        for (const SheetColumn& column : columns) {
            auto* item = new QStandardItem;
            // Values go into Qt::UserRole as they are, whether a date-time, text or number, not as
            // display text.
            item->setData(cellValue(column.id, station, well), Qt::UserRole);
            row.append(item);
        }
        model->appendRow(row);
    }
    return model;
}

QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

QString labelled(const QString& label, const QString& value)
{
    // Only the value is HTML-escaped, so a well name containing < or & shows literally in the
    // header.
    return label + QStringLiteral(": <b>") + value.toHtmlEscaped() + QStringLiteral("</b>");
}

QString reportHeader(const WellData& well)
{
    const QString degrees = degreeSign();
    QString header = labelled(SheetTexts::tr("Field"), well.field) + QLatin1Char(' ')
                     + labelled(SheetTexts::tr("Pad"), well.pad)
                     + QLatin1Char(' ') + labelled(SheetTexts::tr("Well"), well.name) + QStringLiteral("<br>");
    header += labelled(SheetTexts::tr("Customer"), well.customer) + QStringLiteral("<br>");
    header += labelled(SheetTexts::tr("North reference"), WellData::northReferenceName(well.northRef)) + QLatin1Char(' ');
    // The declination is printed for a true reference and as a correction for a grid reference; a
    // magnetic reference gets none.
    if (well.northRef == TrueReference)
        header += labelled(SheetTexts::tr("Magnetic declination"), fixed(well.decl) + degrees) + QStringLiteral("<br>");
    else if (well.northRef == GridReference)
        header += labelled(SheetTexts::tr("Magnetic correction"), fixed(well.decl) + degrees) + QStringLiteral("<br>");
    else
        header += QStringLiteral("<br>");
    header += labelled(SheetTexts::tr("Altitude"), fixed(well.altitude) + SheetTexts::tr("m")) + QStringLiteral("<br>");
    header += labelled(SheetTexts::tr("Vertical section direction"),
                       fixed(normalizedDegrees(well.targetDirection)) + degrees);
    return header;
}

Tabulix::ColumnProperties columnProperties(int layout, const std::vector<SheetColumn>& columns)
{
    Tabulix::ColumnProperties properties;
    const bool sensors = hasSensors(layout);
    // Properties are keyed by column index, and column 0 is the date only in the sensor layouts.
    if (sensors)
        properties[0] = {{"align", int(Qt::AlignLeft)}, {"width", 17}, {"number_format", Tabulix::defDateTimeFormat()}};
    // The comment, which is last in every layout, is formatted as text ("@"), so a numeric-looking
    // comment is not turned into a number.
    properties[int(columns.size()) - 1] = {
        {"align", int(Qt::AlignHCenter | Qt::AlignVCenter)}, {"width", 12.0}, {"number_format", QStringLiteral("@")}};
    // The plain layout has no sensor columns to format.
    if (!sensors)
        return properties;
    for (int column = 0; column < int(columns.size()); ++column) {
        const int id = columns[size_t(column)].id;
        if (id == Gt || id == Bt || isSensorAxis(id))
            properties[column]["number_format"] = QStringLiteral("0.0000");
        else if (id == SiteNorth || id == SiteEast)
            properties[column]["width"] = 11;
    }
    return properties;
}

QString sheetTitle()
{
    return SheetTexts::tr("Surveys");
}

// The sheet of the track's stations; `model` keeps its rows.
Tabulix::Table surveySheet(wpSurveyTrack& track, int layout, std::unique_ptr<QStandardItemModel>& model)
{
    const WellData& well = track.well()->data;
    const std::vector<SheetColumn> columns = sheetColumns(layout, well.northRef);
    model = sheetModel(track, columns);
    // Keeps the time and MD in view when the first column is the time, else MD.
    const int frozenColumns = hasSensors(layout) ? 2 : 1;
    // The Table holds model.get() without ownership, so the caller's model must outlive the report
    // call.
    return {sheetTitle(), well.logo(QSize(500, 32)), reportHeader(well), model.get(), 97.0, 90.0,
            columnProperties(layout, columns), 7.5, frozenColumns};
}

} // namespace

bool exportToExcel(wpSurveyTrack* track, const QString& fileName, int layout, QString* error)
{
    std::unique_ptr<QStandardItemModel> model;
    // The model lives here until createReport returns; a null track gives false before any sheet
    // is built.
    return track && Tabulix::createReport(surveySheet(*track, layout, model), fileName, error);
}

bool exportToExcel(wpSurveyTrack* track, QWidget* parent, int layout)
{
    // Same ownership and null check as the file variant.
    std::unique_ptr<QStandardItemModel> model;
    return track && Tabulix::exportReport(surveySheet(*track, layout, model), parent);
}

} // namespace wpSurveyFile
