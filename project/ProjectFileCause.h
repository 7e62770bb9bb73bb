#pragma once

#include <QString>

// The reason of a failed statement on a project file as the operator should read
// it. SQLite names the common causes (a full disk, a file that cannot be opened,
// written or read whole, one another program holds locked) in English whatever the
// language chosen: they are said in the operator's language, SQLite's own text kept
// after it for the rest.
QString commonFailureCause(const QString& error);
// True when the failure is another program's lock, held through the whole wait.
bool isLockedCause(const QString& error);
// A file that lacks tables or columns of a project, with what it lacks after it.
QString layoutCause(const QString& reason);
// A file asked for that is not there, with the reason after it.
QString missingFileCause(const QString& reason);
// The same cause for a file that could not be made, with the system's reason after it.
QString fileCannotBeMadeCause(const QString& reason);
// The same for a statement on the open project file. SQLite calls a file deleted
// under an open connection "readonly", and a commit refused for it names no cause:
// such a file is named as gone instead, and a commit refused because the log beside
// the file is gone names the log alone.
QString projectFailureCause(const QString& error);

// A new project file that could not be made there, with SQLite's reason after it (the
// common causes are said first when it is recorded as a refusal).
QString newFileCause(const QString& fileName, const QString& reason);
// Why an open project file takes no writes.
QString readOnlyCause();
// The same for a file of a later format, which this program reads but cannot write.
QString laterFormatCause();
// A folder named where a project file was asked for.
QString folderCause(const QString& path);
