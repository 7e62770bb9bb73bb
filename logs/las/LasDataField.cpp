/*
 * Writes a value right-aligned behind one blank, sixteen characters in all.
 */
#include "logs/las/LasDataField.h"

namespace las {

namespace {

constexpr qsizetype FieldWidth = 16;

} // namespace

QString dataField(const QString& value)
{
    return u' ' + value.rightJustified(FieldWidth - 1);
}

} // namespace las
