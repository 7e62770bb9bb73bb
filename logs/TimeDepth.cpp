#include "logs/TimeDepth.h"

#include "base/AsciiText.h"
#include "base/OperatorFile.h"
#include "base/TextLines.h"
#include "base/WholeFileWrite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

// Fixed-width unsigned digits at text[at..at+count); none when any is no digit.
std::optional<int> digitsAt(std::string_view text, size_t at, size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    return integerText<int>(text.substr(at, count));
}

bool charAt(std::string_view text, size_t at, char c)
{
    return at < text.size() && text[at] == c;
}

// Seconds east of UTC of "Z", "+HH", "+HHMM" or "+HH:MM" (or '-'); none for
// anything else. An empty suffix is local time.
std::optional<int> zoneOffsetSeconds(std::string_view zone)
{
    if (zone == "Z")
        return 0;
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-'))
        return std::nullopt;
    const int sign = zone[0] == '-' ? -1 : 1;
    const std::optional<int> hours = digitsAt(zone, 1, 2);
    std::optional<int> minutes = 0;
    if (zone.size() == 6 && zone[3] == ':')
        minutes = digitsAt(zone, 4, 2);
    else if (zone.size() == 5)
        minutes = digitsAt(zone, 3, 2);
    else if (zone.size() != 3)
        return std::nullopt;
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return sign * (*hours * 3600 + *minutes * 60);
}

// A local time read the same way every time. Where clocks were set back it is shown
// twice and the earlier instant is taken; where they were set forward it is shown
// never and is read with the offset of before. The C library's own choice in both
// depends on what it converted last.
std::optional<qint64> localSeconds(QDate date, QTime time)
{
    const QDateTime asUtc(date, time, Qt::UTC);
    if (!asUtc.isValid())
        return std::nullopt;
    const qint64 wall = asUtc.toSecsSinceEpoch();
    constexpr qint64 Day = 86400;
    const auto readWithOffsetAt = [wall](qint64 probe) {
        return wall - QDateTime::fromSecsSinceEpoch(probe, Qt::LocalTime).offsetFromUtc();
    };
    const auto shows = [date, time](qint64 seconds) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
        return local.date() == date && local.time() == time;
    };
    const qint64 before = readWithOffsetAt(wall - Day);
    const qint64 after = readWithOffsetAt(wall + Day);
    if (shows(before) && shows(after))
        return std::min(before, after);
    if (shows(after))
        return after;
    return before;
}

// "YYYY-MM-DDTHH:MM:SS[.f...][zone]" as whole seconds since the epoch.
std::optional<double> isoSeconds(std::string_view text)
{
    const std::optional<int> year = digitsAt(text, 0, 4);
    const std::optional<int> month = digitsAt(text, 5, 2);
    const std::optional<int> day = digitsAt(text, 8, 2);
    const std::optional<int> hour = digitsAt(text, 11, 2);
    const std::optional<int> minute = digitsAt(text, 14, 2);
    const std::optional<int> second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !charAt(text, 4, '-') || !charAt(text, 7, '-')
        || !charAt(text, 10, 'T') || !charAt(text, 13, ':') || !charAt(text, 16, ':'))
        return std::nullopt;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    size_t at = 19;
    int64_t milliseconds = 0;
    if (charAt(text, at, '.')) {
        const size_t first = ++at;
        double fraction = 0.0;
        double scale = 0.1;
        while (at < text.size() && isAsciiDigit(text[at])) {
            fraction += (text[at++] - '0') * scale;
            scale /= 10.0;
        }
        if (at == first)
            return std::nullopt;
        milliseconds = std::llround(fraction * 1000.0);
    }
    const std::string_view zone = text.substr(at);
    qint64 seconds = 0;
    if (zone.empty()) {
        const std::optional<qint64> local = localSeconds(date, time);
        if (!local)
            return std::nullopt;
        seconds = *local;
    } else {
        const std::optional<int> offset = zoneOffsetSeconds(zone);
        if (!offset)
            return std::nullopt;
        seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - *offset;
    }
    // A fraction that rounds to a full second belongs to the next one.
    return double(seconds + milliseconds / 1000);
}

} // namespace

std::optional<TimeDepthPair> parseTimeDepthLine(QByteArrayView line)
{
    const std::string_view text = view(line);
    const size_t split = text.find(';');
    if (split == std::string_view::npos)
        return std::nullopt;
    const std::string_view depthField = text.substr(split + 1, text.find(';', split + 1) - split - 1);
    const std::optional<double> time = isoSeconds(trimmedAscii(text.substr(0, split)));
    const std::optional<double> depth = doubleText(trimmedAscii(depthField));
    if (!time || !depth)
        return std::nullopt;
    return TimeDepthPair{*time, *depth};
}

QList<TimeDepthPair> parseTimeDepthText(QByteArrayView text)
{
    // The line reader leaves out a byte order mark an editor saving UTF-8 may put first.
    QList<TimeDepthPair> pairs;
    forEachTextLine(text, [&pairs](QByteArrayView line) {
        if (const std::optional<TimeDepthPair> pair = parseTimeDepthLine(line))
            pairs.append(*pair);
    });
    // Lines of one time keep the order the file gives them.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TimeDepthPair& a, const TimeDepthPair& b) { return a.time < b.time; });
    return pairs;
}

QList<TimeDepthPair> readTimeDepthFile(const QString& fileName, QString* error)
{
    const std::optional<QByteArray> text = OperatorFile::read(fileName, MaxTimeDepthFileBytes, error);
    return text ? parseTimeDepthText(*text) : QList<TimeDepthPair>();
}

QByteArray timeDepthFileLine(const TimeDepthPair& pair)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::trunc(pair.time)), Qt::LocalTime);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + ';'
           + QByteArray::number(pair.depth, 'f', 2).rightJustified(8, ' ') + ";;";
}

bool fitsTimeDepthLine(const TimeDepthPair& pair)
{
    // Beyond these no local date has a year of four digits; the bound keeps the
    // seconds within the integers they are converted to.
    constexpr double FarSeconds = 4e11;
    if (!std::isfinite(pair.depth) || !(std::abs(pair.time) < FarSeconds))
        return false;
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(std::trunc(pair.time)), Qt::LocalTime).date();
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool writeTimeDepthFile(const QString& fileName, const QList<TimeDepthPair>& pairs, QString* error,
                        qsizetype* written)
{
    QByteArray text;
    qsizetype lines = 0;
    for (const TimeDepthPair& pair : pairs) {
        if (!fitsTimeDepthLine(pair))
            continue;
        text += timeDepthFileLine(pair) + '\n';
        ++lines;
    }
    if (written)
        *written = lines;
    return writeWholeFile(fileName, text, error, QIODevice::Text);
}

TimeDepthStats timeDepthStats(const QList<TimeDepthPair>& pairs)
{
    if (pairs.isEmpty())
        return {};
    TimeDepthStats stats{pairs.front().time, pairs.front().time, pairs.front().depth, pairs.front().depth};
    for (const TimeDepthPair& pair : pairs) {
        stats.minTime = std::min(stats.minTime, pair.time);
        stats.maxTime = std::max(stats.maxTime, pair.time);
        stats.minDepth = std::min(stats.minDepth, pair.depth);
        stats.maxDepth = std::max(stats.maxDepth, pair.depth);
    }
    return stats;
}

QString timeDepthStatsText(const TimeDepthStats& stats)
{
    const auto localText = [](double seconds) {
        return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::LocalTime).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    };
    QString text = QCoreApplication::translate("lwdTimeDepthMapDlg", "Time: ");
    if (stats.minTime >= stats.maxTime)
        text += QLatin1String("---<br>");
    else
        text += QStringLiteral("<b>%1</b> - <b>%2</b><br>").arg(localText(stats.minTime), localText(stats.maxTime));
    text += QCoreApplication::translate("lwdTimeDepthMapDlg", "Depth: ");
    if (stats.minDepth >= stats.maxDepth)
        text += QLatin1String("---");
    else
        text += QStringLiteral("<b>%1 - %2</b>").arg(stats.minDepth, 0, 'f', 2).arg(stats.maxDepth, 0, 'f', 2);
    return text;
}
