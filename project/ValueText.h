#pragma once

#include <QString>

namespace project_detail {

// Empty text for the absent value, else fixed notation with the given decimals.
QString fixedOrEmpty(double value, int decimals);

} // namespace project_detail
