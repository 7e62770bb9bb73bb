#pragma once

#include <QString>

// The cause of a failed file or device operation in the operator's language.
// Qt gives the common causes (no such file, no permission, a full disk) as the
// C library names them, in English whatever language the program speaks, and
// says "No file name specified" in words its catalogue lacks: these are said
// through the program's own catalogue, in the same English words.

// The text a device's errorString() gave; any other text is kept as it came.
QString ioErrorText(const QString& given);
// The text of an errno code.
QString ioErrorText(int errnum);
