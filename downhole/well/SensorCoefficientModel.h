#pragma once

#include "comm/QMixValue.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <string>
#include <string_view>

class QTextStream;

// The directional probe's sensor coefficient model as QMix configuration text:
// identity and scale entries plus one coefficient list per magnetometer and
// accelerometer axis. A ".mdl" file holds exactly this text.
namespace sensormodel {

// A model is some 2 KB of text; a file far larger is none, and is refused unread.
inline constexpr qint64 maxFileBytes = qint64(64) << 10;

// The request that reads a model from the probe: every key with its type.
std::string downloadRequest();

// A text is a model when all six coefficient lists are present.
bool isModel(const QMixValueMap& model);
// The coefficient lists a text lacks, in the probe's order.
QStringList missingLists(const QMixValueMap& model);
// The kind of value a key of the model holds; none for a key a model does not have.
std::optional<QMixValueKind> keyKind(std::string_view key);

// "<DSSN or empty> - <DCal up to its first ';'>.mdl"
QString suggestedFileName(const QMixValueMap& model);

// The identity lines, then the coefficient lists side by side as columns.
void describe(QTextStream& out, const QMixValueMap& model);
QString describe(const QMixValueMap& model);

} // namespace sensormodel
