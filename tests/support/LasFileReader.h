#pragma once

#include <QJsonObject>
#include <QString>

namespace testsupport {

// The LAS file as the independent reader (tests/support/las_reader.py) finds
// it: version, wrap, null, sections, curves, units and rows. Empty when
// python3 is missing or the reader refuses the text (its message is logged).
QJsonObject readLasFile(const QString& file);

} // namespace testsupport
