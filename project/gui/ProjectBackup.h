#pragma once

#include <QString>

class QWidget;

enum class BackupOutcome { Written, Cancelled, Failed };

// Writes a zip archive holding a copy of the open project file as entryName.
// The copy is made a few pages at a time, between which the program goes on
// (rows it saves meanwhile reach the copy); the archive is deflated in blocks
// off the GUI thread. A progress window over parent shows both when they take
// a while, with a Cancel that stops the backup, as quitting the program does,
// within a block; parent going meanwhile stops it as Cancel does. The archive
// appears whole under fileName, or not at all: a file of that name stays until
// the new one is complete and on disk. The temporary copy is gone when this
// returns, its space freed off the GUI thread. A name of a file the open
// project keeps (KeptFiles) is refused before anything is copied. Unless
// written, *error tells why.
BackupOutcome writeProjectBackup(QWidget* parent, const QString& fileName, const QString& entryName, QString* error);
