#include "wellpath/wpSurveyFile.h"

#include "base/NullValue.h"
#include "base/Settings.h"
#include "base/ValueText.h"
#include "base/WholeFileWrite.h"
#include "project/MwdWell.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

using namespace SurveyParam;

namespace wpSurveyFile {

namespace {

constexpr int UtFieldWidth = 11;
constexpr int UtDecimals = 4;
constexpr int MagneticReference = 1;

// The texts of the survey files' dialogs.
struct SurveyFileTexts {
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

// The three leading numbers of a line, when it has them.
std::optional<std::array<double, 3>> leadingNumbers(QString line)
{
    static const QRegularExpression separators(QStringLiteral("\\s+|\\|"));
    line.replace(QLatin1String(", "), QLatin1String("  "));
    line.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return std::nullopt;
    std::array<double, 3> numbers {};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        numbers[size_t(k)] = parts[k].toDouble(&ok);
        // One station of nan or inf would poison the whole trajectory.
        if (!ok || !std::isfinite(numbers[size_t(k)]))
            return std::nullopt;
    }
    return numbers;
}

bool importParsed(wpSurveyTrack* track, const QString& text, QWidget* parent)
{
    if (text.isEmpty())
        return false;
    const double correction = askNorthReference(track, parent);
    if (correction == MwdNullValue)
        return false;
    return track->appendStations(parseText(text, correction));
}

} // namespace

QString defaultUtFileName(const WellData& well)
{
    return joinTrimmed(well.field, well.pad, well.name) + QStringLiteral(".ut");
}

bool writeUt(wpSurveyTrack* track, const QString& fileName)
{
    if (!track || fileName.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray text = utText(*track);
    return file.write(text) == text.size() && commitWhole(file);
}

bool exportUt(wpSurveyTrack* track, const QString& fileName, QWidget* parent)
{
    if (!track)
        return false;
    const QString chosen = fileName.isEmpty() ? askUtFileName(*track, parent) : fileName;
    return writeUt(track, chosen);
}

QString askUtFileName(const wpSurveyTrack& track, QWidget* parent)
{
    const QString chosen =
        QFileDialog::getSaveFileName(parent, SurveyFileTexts::tr("Save File"),
                                     exchangeDirFilePath(defaultUtFileName(track.well()->data)), fileFilter());
    if (!chosen.isEmpty())
        rememberExchangeDir(chosen);
    return chosen;
}

QString askImportFileName(QWidget* parent)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, SurveyFileTexts::tr("Open File"),
                                                        exchangeDirFilePath(QString()), fileFilter());
    if (!chosen.isEmpty())
        rememberExchangeDir(chosen);
    return chosen;
}

std::optional<QString> readImportFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool importFile(wpSurveyTrack* track, const QString& fileName, QWidget* parent)
{
    if (!track)
        return false;
    const QString path = fileName.isEmpty() ? askImportFileName(parent) : fileName;
    if (path.isEmpty())
        return false;
    const std::optional<QString> text = readImportFile(path);
    return text && importParsed(track, *text, parent);
}

bool importText(wpSurveyTrack* track, const QString& text, QWidget* parent)
{
    return track && importParsed(track, text, parent);
}

QList<SurveyStation> parseText(const QString& text, double correction)
{
    QList<SurveyStation> stations;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto numbers = leadingNumbers(line);
        if (!numbers)
            continue;
        SurveyStation& station = stations.emplace_back();
        station.flags = SurveyFlag::Valid | SurveyFlag::Modified;
        station.time = now;
        station.values[MD] = (*numbers)[0];
        station.values[Inc] = (*numbers)[1];
        station.values[AZraw] = normalizeAngle((*numbers)[2] - correction);
    }
    return stations;
}

double askNorthReference(wpSurveyTrack* track, QWidget* parent)
{
    if (!track)
        return MwdNullValue;
    const QList<QPair<int, QString>> references = WellData::northReferences();
    QStringList names;
    for (const auto& reference : references)
        names.append(reference.second);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, SurveyFileTexts::tr("Import data"),
                                                 SurveyFileTexts::tr("North reference:"), names, 0, false, &ok);
    const qsizetype index = names.indexOf(chosen);
    if (!ok || index < 0)
        return MwdNullValue;
    return references[index].first == MagneticReference ? 0.0 : track->well()->data.decl;
}

} // namespace wpSurveyFile
