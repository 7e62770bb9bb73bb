#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One point of a depth record against time: seconds since the epoch and a depth.
struct TimeDepthPair {
    double time = 0.0;
    double depth = 0.0;
    bool operator==(const TimeDepthPair&) const = default;
};

// Minimum and maximum time, then minimum and maximum depth.
struct TimeDepthStats {
    double minTime = 0.0;
    double maxTime = 0.0;
    double minDepth = 0.0;
    double maxDepth = 0.0;
};

// One line "time;depth[;...]": an ISO 8601 date-time (fractions of a second
// rounded to the millisecond, then cut to the whole second; "Z", an offset,
// or local time without either) and a finite number with '.' as decimal
// point, blanks around it ignored. None for anything else, so headers and
// damaged lines of a file are passed over.
std::optional<TimeDepthPair> parseTimeDepthLine(QByteArrayView line);
// Every line of the text (ended by LF, CR LF, LF CR or a lone CR; a UTF-8 byte order mark
// before the first is skipped), in time order; lines of one time in the order the
// text gives them.
QList<TimeDepthPair> parseTimeDepthText(QByteArrayView text);
// The file read by the rule of OperatorFile, of at most MaxTimeDepthFileBytes;
// empty, with the reason in *error when given, when it is refused or cannot be read.
QList<TimeDepthPair> readTimeDepthFile(const QString& fileName, QString* error = nullptr);
// A day's dump holds a line every 5 s at most, about a megabyte.
inline constexpr qint64 MaxTimeDepthFileBytes = qint64(16) << 20;

// "2024-03-01T12:00:00; 1234.50;;": local time cut to the second, the depth
// with 2 decimals right-aligned in 8 characters.
QByteArray timeDepthFileLine(const TimeDepthPair& pair);
// Whether a line gives the pair back: a finite depth, and a time whose local
// date lies in the years 1 to 9999 that the four digits of a line's year hold.
bool fitsTimeDepthLine(const TimeDepthPair& pair);
// Replaces the file with one line per pair that fits a line, in list order;
// the others are left out, and *written (when given) counts the lines. False,
// with the system's reason in *error when given, when the file cannot be
// opened or not everything reached it.
bool writeTimeDepthFile(const QString& fileName, const QList<TimeDepthPair>& pairs, QString* error = nullptr,
                        qsizetype* written = nullptr);

// Ranges of the pairs; all zero for none.
TimeDepthStats timeDepthStats(const QList<TimeDepthPair>& pairs);
// The dialog's rich-text summary of a source or destination.
QString timeDepthStatsText(const TimeDepthStats& stats);
