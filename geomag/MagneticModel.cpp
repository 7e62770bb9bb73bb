/*
 * Reads World Magnetic Model coefficient text into a MagneticModel. The first line gives the epoch
 * and the name. Each later line "n m g h gDot hDot" is stored at index n(n+1)/2 + m, until a line
 * starting with 9999 or the end of the device. The model is not cleared first, so indexes the file
 * does not name keep their earlier values.
 */
#include "geomag/MagneticModel.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>

namespace {

// Names longer than this are cut to this many characters.
constexpr qsizetype kNameLength = 18;

QStringList fieldsOf(const QByteArray& line)
{
    // Read as Latin-1, runs of whitespace collapsed, split into fields.
    return QString::fromLatin1(line).simplified().split(u' ', Qt::SkipEmptyParts);
}

// A field that is not a number counts as 0.
double numberField(const QString& field)
{
    return field.toDouble();
}

int integerField(const QString& field)
{
    // Base 10 only; text such as "1.5" fails and gives 0.
    return field.toInt(nullptr, 10);
}

void readCoefficientLine(const QByteArray& line, const QStringList& fields, MagneticModel& model, int largestIndex)
{
    // Blank or short lines are skipped without a report.
    if (fields.size() < 6)
        return;
    const int n = integerField(fields[0]);
    const int m = integerField(fields[1]);
    if (m > n)
        return;
    // 64 bits: a degree read from the file may be anything an int holds.
    const int64_t index = int64_t(n) * (int64_t(n) + 1) / 2 + m;
    if (index < 0 || index > largestIndex) {
        qCritical().noquote() << "Ovf: " + QString::fromLatin1(line).trimmed();
        return;
    }
    model.g[size_t(index)] = numberField(fields[2]);
    model.h[size_t(index)] = numberField(fields[3]);
    model.gDot[size_t(index)] = numberField(fields[4]);
    model.hDot[size_t(index)] = numberField(fields[5]);
}

} // namespace

bool readCofFile(const QString& path, MagneticModel& model, int largestIndex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return readCofText(file, model, largestIndex);
}

bool readCofText(QIODevice& device, MagneticModel& model, int largestIndex)
{
    const QStringList header = fieldsOf(device.readLine());
    if (header.size() < 2)
        return false;
    // The caller's limit is clamped to the arrays, so no index past them is written.
    largestIndex = std::min(largestIndex, MagneticModel::Size - 1);
    model.epoch = numberField(header[0]);
    model.name = header[1].left(kNameLength);
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        const QStringList fields = fieldsOf(line);
        // The closing lines of nines end the coefficients.
        if (!fields.isEmpty() && fields.front().startsWith(QLatin1String("9999")))
            break;
        readCoefficientLine(line, fields, model, largestIndex);
    }
    return true;
}
