#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;
class QWidget;

namespace las {

// A downhole memory dump: the tool whose reader knows it best converts it to
// LAS 2.0 text, which is imported as a new logging table. True when a table was stored.
// The conversion and the import's reading run off the GUI thread, each with Cancel.
bool importMemoryDump(QWidget* parent, QIODevice& device, const QString& name);

// The largest dump the operator may pick: its LAS text is held whole while it is imported.
inline constexpr qint64 MaxMemoryDumpBytes = qint64(512) << 20;

} // namespace las
