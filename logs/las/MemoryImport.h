#pragma once

#include <QString>

class QIODevice;
class QWidget;

namespace las {

// A downhole memory dump: the tool whose reader knows it best converts it to
// LAS 2.0 text, which is imported as a new logging table. True when a table was stored.
bool importMemoryDump(QWidget* parent, QIODevice& device, const QString& name);

} // namespace las
