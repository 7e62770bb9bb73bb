#pragma once

#include <QString>

// The reason of a failed statement on the open project file as the operator
// should read it: SQLite calls a file deleted under an open connection
// "readonly"; such a file is named as gone instead.
QString projectFailureCause(const QString& error);
