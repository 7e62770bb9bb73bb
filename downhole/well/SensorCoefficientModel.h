#pragma once

#include "comm/QMixValue.h"

#include <QString>

#include <string>
#include <string_view>

class QTextStream;

// The directional probe's sensor coefficient model as QMix configuration text:
// identity and scale entries plus one coefficient list per magnetometer and
// accelerometer axis. A ".mdl" file holds exactly this text.
namespace sensormodel {

// Files are read only up to this size.
inline constexpr qint64 maxFileBytes = 8192;

// The request that reads a model from the probe: every key with its type.
std::string downloadRequest();

// A text is a model when all six coefficient lists are present.
bool isModel(const QMixValueMap& model);

// "<DSSN or empty> - <DCal up to its first ';'>.mdl"
QString suggestedFileName(const QMixValueMap& model);

// The identity lines, then the coefficient lists side by side as columns.
void describe(QTextStream& out, const QMixValueMap& model);
QString describe(const QMixValueMap& model);

} // namespace sensormodel
