/*
 * Turns a number into fixed-notation text, or empty text when it is the absent marker.
 */
#include "project/ValueText.h"

#include "project/MwdNullValue.h"

namespace project_detail {

QString fixedOrEmpty(double value, int decimals)
{
    return value == MwdNullValue ? QString() : QString::number(value, 'f', decimals);
}

} // namespace project_detail
