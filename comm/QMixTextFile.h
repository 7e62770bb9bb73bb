#pragma once

#include "comm/QMixValue.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// The entries of a QMix text read from a file (a tool configuration, a sensor
// coefficient model), a line at a time through the one text reader: lines end
// at LF, CR LF or a lone CR, a byte order mark before the first is left out,
// and an entry met again replaces the earlier one as in one text. The first
// line that does not read as entries refuses the file: none, with "Line N: why"
// in *error when given.
std::optional<QMixValueMap> parseQMixFileText(QByteArrayView bytes, QString* error = nullptr);
