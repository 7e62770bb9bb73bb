#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <limits>

namespace testsupport {

// PDF files read by poppler's tools, which share no code with the suite.
// The output of one tool on a file; empty when it could not run or failed.
inline QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's "Key: value" lines.
inline QMap<QString, QString> pdfInfo(const QString& file)
{
    QMap<QString, QString> info;
    const QStringList lines = popplerOutput(QStringLiteral("pdfinfo"), {file}).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

// The words of every page, as pdftotext finds them.
inline QStringList pdfWords(const QString& file)
{
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The words of every page that read as numbers from `least` up, in the order
// pdftotext finds them: with 100, a plot's depth labels without its curve ranges.
inline QList<double> pdfNumbers(const QString& file, double least = -std::numeric_limits<double>::infinity())
{
    QList<double> numbers;
    for (const QString& word : pdfWords(file)) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (ok && value >= least)
            numbers.append(value);
    }
    return numbers;
}

// One page (counted from 1) as pdftoppm draws it at the resolution; null when it could not.
inline QImage pdfPageImage(const QString& file, int page, int dpi)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), QStringLiteral("-singlefile"), file});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

} // namespace testsupport
