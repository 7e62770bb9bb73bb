/*
 * Writes and splits the lines of LAS header sections. formatHeaderLine pads the mnemonic, unit and
 * data into fixed widths. formatCurveLine first replaces the characters that would split the
 * mnemonic and unit wrongly when read back. parseHeaderLine cuts a line at the first period, the
 * first blank after it and the last colon.
 */
#include "logs/las/LasHeaderLine.h"

#include "base/LasMnemonic.h"

namespace las {

namespace {

constexpr qsizetype MnemonicWidth = 8;
constexpr qsizetype UnitWidth = 6;
constexpr qsizetype DataWidth = 32;
// Where a line without a period has its mnemonic end.
constexpr qsizetype MnemonicEndWithoutPeriod = 9;

// A double such as 1500.0 becomes "1500.00"; any other valid value uses its own text, and an
// invalid one leaves the data field blank.
QString dataText(const QVariant& data)
{
    if (data.typeId() == QMetaType::Double)
        return QString::number(data.toDouble(), 'f', 2);
    return data.isValid() ? data.toString() : QString();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype firstBlankFrom(const QString& line, qsizetype from)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        if (isBlank(line.at(i)))
            return i;
    }
    return -1;
}

// Characters that would end the field early when the line is read back become "_".
QString readableField(QString text, QStringView stops)
{
    for (QChar& c : text) {
        if (stops.contains(c))
            c = u'_';
    }
    return text;
}

} // namespace

QString formatHeaderLine(const QString& mnemonic, const QString& unit, const QVariant& data,
                         const QString& description)
{
    return mnemonic.leftJustified(MnemonicWidth) + u'.' + unit.leftJustified(UnitWidth) + u' '
           + dataText(data).rightJustified(DataWidth) + QLatin1String(" : ") + description + u'\n';
}

QString formatCurveLine(const QString& mnemonic, const QString& unit, const QString& description)
{
    return formatHeaderLine(QString::fromStdString(lasMnemonic(mnemonic.toStdString())), readableField(unit, u" \t"),
                            QVariant(), description);
}

bool parseHeaderLine(const QString& line, HeaderLine& out)
{
    qsizetype position = line.indexOf(u'.');
    if (position <= 0)
        position = MnemonicEndWithoutPeriod;
    const qsizetype blank = firstBlankFrom(line, position);
    if (blank < 0)
        return false;
    const qsizetype colon = line.lastIndexOf(u':');
    // The colon must lie past the blank, so a line whose only colon is in its mnemonic or unit is
    // no header line.
    if (colon <= blank)
        return false;
    out.mnemonic = line.left(position).trimmed();
    // For "STRT.M  100.0 : start" the period is at 4 and the first blank at 6, so the unit is the
    // single character at 5 ("M") and the data "100.0". The blank can equal position only in the
    // column-9 fallback, which leaves no unit.
    out.unit = blank > position ? line.mid(position + 1, blank - position - 1) : QString();
    out.data = line.mid(blank, colon - blank).trimmed();
    out.description = line.mid(colon + 1).trimmed();
    return true;
}

} // namespace las
