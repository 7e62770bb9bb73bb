#pragma once

#include <QString>

// The text with path separators and control characters replaced by "_", nothing trimmed.
QString withSafeFileChars(QString name);

// A file name proposed in a file dialog, made from a name given to something else (a
// table, a well): one name in the folder it is proposed in, taken whole by the dialog,
// which reads text in double quotes as a list of names, so those become "_" too. Cut to
// leave room for a prefix and a suffix within the 255 bytes a file name may have.
QString suggestedFileName(const QString& name);
