/*
 * Reads and writes survey stations as plain text. The UT export writes a header, then the MD,
 * inclination and working azimuth of each valid station in fixed-width fields. The import reads
 * the first three numbers of each line as MD, inclination and raw azimuth. File or clipboard text
 * passes through stationNumbers, the operator's north reference gives an azimuth correction,
 * stationsOf builds new stations, and the track appends them. File names come from save and open
 * dialogs that remember the exchange folder.
 */
#include "wellpath/wpSurveyFile.h"

#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/NullValue.h"
#include "base/OperatorFile.h"
#include "base/SafeFileName.h"
#include "base/Settings.h"
#include "base/TextLines.h"
#include "base/ValueText.h"
#include "base/WholeFileWrite.h"
#include "project/MwdWell.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

using namespace SurveyParam;

namespace wpSurveyFile {

namespace {

// Each UT number is right-aligned in 11 characters with 4 decimals; for example, 1234.5 becomes
// two spaces followed by 1234.5000.
constexpr int UtFieldWidth = 11;
constexpr int UtDecimals = 4;
// The north-reference id for which askNorthReference returns no correction.
constexpr int MagneticReference = 1;

// The texts of the survey files' dialogs.
struct SurveyFileTexts {
    // Gives the free functions here tr() with the wpSurveyFile context.
    Q_DECLARE_TR_FUNCTIONS(wpSurveyFile)
};

QString fileFilter()
{
    return SurveyFileTexts::tr("UT Files (*.ut);;Text Files (*.txt);;All Files (*)");
}

QString utNumber(double value)
{
    return QStringLiteral("%1").arg(value, UtFieldWidth, 'f', UtDecimals);
}

// The header holds the application name and version, the well's field and name, then two empty
// lines, followed by one line per valid station. The text goes out in the local 8-bit encoding.
QByteArray utText(const wpSurveyTrack& track)
{
    const WellData& well = track.well()->data;
    QString text = QStringLiteral("D File export from %1 v%2\n%3\n%4\n\n\n")
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                            well.field, well.name);
    for (const SurveyStation& station : track.stations()) {
        if (!(station.flags & SurveyFlag::Valid))
            continue;
        text += utNumber(station.value(MD)) + QLatin1Char(',') + utNumber(station.value(Inc)) + QLatin1Char(',')
                + utNumber(station.value(AZwrk)) + QLatin1Char('\n');
    }
    return text.toLocal8Bit();
}

using StationNumbers = std::array<double, 3>; // MD, inclination, azimuth

// The three leading numbers of a line, when it has them.
std::optional<StationNumbers> leadingNumbers(QString line)
{
    // Fields are split on runs of whitespace or on a "|".
    static const QRegularExpression separators(QStringLiteral("\\s+|\\|"));
    // ", " is first turned into two spaces, so a comma used as a separator still splits fields;
    // any remaining comma is then read as a decimal point. For example, "100,5 3,2 45" reads
    // 100.5, 3.2 and 45, and "100, 3, 45" reads 100, 3 and 45.
    line.replace(QLatin1String(", "), QLatin1String("  "));
    line.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    // Lines with fewer than three fields, such as blank lines, are skipped, and any fields after
    // the third are ignored.
    if (parts.size() < 3)
        return std::nullopt;
    StationNumbers numbers {};
    // Any non-number among the first three fields, such as a header word, drops the whole line.
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        numbers[size_t(k)] = parts[k].toDouble(&ok);
        // One station of nan or inf would poison the whole trajectory.
        if (!ok || !std::isfinite(numbers[size_t(k)]))
            return std::nullopt;
    }
    return numbers;
}

// The numbers of every station line, whatever ends the lines (LF, CR LF, LF CR or a lone CR).
QList<StationNumbers> stationNumbers(const QString& text)
{
    QList<StationNumbers> found;
    forEachTextLine(QStringView(text), [&found](QStringView line) {
        // leadingNumbers edits its own copy of the line.
        if (const auto numbers = leadingNumbers(line.toString()))
            found.append(*numbers);
    });
    return found;
}

QList<SurveyStation> stationsOf(const QList<StationNumbers>& found, double correction)
{
    QList<SurveyStation> stations;
    stations.reserve(found.size());
    // Every station of one import gets the same time, taken once.
    const QDateTime now = QDateTime::currentDateTime();
    for (const StationNumbers& numbers : found) {
        SurveyStation& station = stations.emplace_back();
        // Imported stations start with the Valid and Modified flags.
        station.flags = SurveyFlag::Valid | SurveyFlag::Modified;
        station.time = now;
        // The null marker, as the UT export writes an absent value, stays absent in every column.
        station.values[MD] = numbers[0];
        station.values[Inc] = numbers[1];
        // Only the raw azimuth gets the correction; for example, 10.0 with a correction of 12.0 is
        // stored as normalizeAngle(-2.0).
        station.values[AZraw] = numbers[2] == MwdNullValue ? MwdNullValue : normalizeAngle(numbers[2] - correction);
    }
    return stations;
}

bool importParsed(wpSurveyTrack* track, const QString& text, QWidget* parent)
{
    // When no line parsed, the operator is warned and no north reference is asked.
    const QList<StationNumbers> found = stationNumbers(text);
    if (found.isEmpty()) {
        showWarning(parent, SurveyFileTexts::tr("Import data"),
                    SurveyFileTexts::tr("No survey station was read: each line of a station begins with "
                                        "its MD, inclination and azimuth, separated by blanks, tabs or "
                                        "\"|\"."));
        return false;
    }
    // MwdNullValue marks a cancelled question, whereas 0.0 is a real answer for the magnetic
    // reference.
    const double correction = askNorthReference(track, parent);
    if (correction == MwdNullValue)
        return false;
    // All parsed stations go to the track in one call, and its result is the import's result.
    return track->appendStations(stationsOf(found, correction));
}

} // namespace

// Field, pad and well name are joined and made into a file name, with .ut added.
QString defaultUtFileName(const WellData& well)
{
    return suggestedFileName(joinTrimmed(well.field, well.pad, well.name)) + QStringLiteral(".ut");
}

bool writeUt(wpSurveyTrack* track, const QString& fileName, QString* error)
{
    if (!track || fileName.isEmpty())
        return false;
    // Text mode lets the platform's line endings be written.
    return writeWholeFile(fileName, utText(*track), error, QIODevice::WriteOnly | QIODevice::Text);
}

bool exportUt(wpSurveyTrack* track, const QString& fileName, QWidget* parent)
{
    if (!track)
        return false;
    // An empty name makes the operator choose; a cancelled dialog gives an empty name, which
    // writeUt refuses.
    const QString chosen = fileName.isEmpty() ? askUtFileName(*track, parent) : fileName;
    return writeUt(track, chosen);
}

QString askUtFileName(const wpSurveyTrack& track, QWidget* parent)
{
    // The dialog opens in the remembered exchange folder with the well's default name, and the
    // folder of a chosen file is remembered for the next dialog.
    const QString chosen =
        askSaveFileName(parent, SurveyFileTexts::tr("Save File"),
                        exchangeDirFilePath(defaultUtFileName(track.well()->data)), fileFilter());
    if (!chosen.isEmpty())
        rememberExchangeDir(chosen);
    return chosen;
}

QString askImportFileName(QWidget* parent)
{
    const QString chosen = askOpenFileName(parent, SurveyFileTexts::tr("Open File"),
                                           exchangeDirFilePath(QString()), fileFilter());
    if (!chosen.isEmpty())
        rememberExchangeDir(chosen);
    return chosen;
}

std::optional<QString> readImportFile(const QString& fileName, QString* error)
{
    // Not in text mode: that drops every CR, and lines ended by a lone CR would run together.
    const std::optional<QByteArray> read = OperatorFile::read(fileName, MaxImportFileBytes, error);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    // UTF-8 unless a byte order mark says otherwise (a UTF-16 export of a spreadsheet).
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    return QString(decoder.decode(bytes));
}

bool importFile(wpSurveyTrack* track, const QString& fileName, QWidget* parent)
{
    if (!track)
        return false;
    // An empty name makes the operator choose; cancelling returns false without a warning.
    const QString path = fileName.isEmpty() ? askImportFileName(parent) : fileName;
    if (path.isEmpty())
        return false;
    QString error;
    const std::optional<QString> text = readImportFile(path, &error);
    if (!text) {
        showWarning(parent, SurveyFileTexts::tr("Import data"),
                             SurveyFileTexts::tr("The file %1 could not be read: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return importParsed(track, *text, parent);
}

bool importText(wpSurveyTrack* track, const QString& text, QWidget* parent)
{
    // A null track returns false before anything is parsed or asked.
    return track && importParsed(track, text, parent);
}

// Parses with the given correction, without dialogs or a track.
QList<SurveyStation> parseText(const QString& text, double correction)
{
    return stationsOf(stationNumbers(text), correction);
}

double askNorthReference(wpSurveyTrack* track, QWidget* parent)
{
    if (!track)
        return MwdNullValue;
    // Names keep the order of northReferences, so the chosen name's index maps back to its id; the
    // first entry is preselected.
    const QList<QPair<int, QString>> references = WellData::northReferences();
    QStringList names;
    for (const auto& reference : references)
        names.append(reference.second);
    bool ok = false;
    const QString chosen = askItem(parent, SurveyFileTexts::tr("Import data"), SurveyFileTexts::tr("North reference:"),
                                   names, 0, &ok);
    const qsizetype index = names.indexOf(chosen);
    // Cancelling, or a name not in the list, returns MwdNullValue.
    if (!ok || index < 0)
        return MwdNullValue;
    // The magnetic reference needs no correction; any other reference makes stationsOf subtract
    // the well's declination from each raw azimuth.
    return references[index].first == MagneticReference ? 0.0 : track->well()->data.decl;
}

} // namespace wpSurveyFile
