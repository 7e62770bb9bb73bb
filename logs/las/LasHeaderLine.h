#pragma once

#include <QString>
#include <QVariant>

namespace las {

// One line of a header section: "MNEM.UNIT  DATA : DESCRIPTION".
struct HeaderLine {
    QString mnemonic;
    QString unit;
    QString data;
    QString description;
};

// Mnemonic in 8 characters, ".", unit in 6, a blank, data right-aligned in 32,
// " : ", description and "\n". Fields are never cut: a longer text shifts the
// rest of the line. A double is written with two decimals, an invalid value as nothing.
QString formatHeaderLine(const QString& mnemonic, const QString& unit, const QVariant& data,
                         const QString& description);

// A curve line without data. Blanks, periods and colons of the mnemonic and
// blanks of the unit become "_", so that a reader splits it back into the same fields.
QString formatCurveLine(const QString& mnemonic, const QString& unit, const QString& description);

// Splits a header line (its line end may still be there); false when it is none.
// Without a period the mnemonic is the first 9 characters. The description
// starts after the last colon, so a colon inside it moves text into the data.
bool parseHeaderLine(const QString& line, HeaderLine& out);

} // namespace las
