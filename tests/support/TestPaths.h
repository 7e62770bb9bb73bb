#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The source tree, for tests that read committed fixtures (golden data, corpora).
QString sourceDir();

// The source folders whose code goes into the five programs.
QStringList programSourceFolders();

// A file below tests/<relative>, in the source tree.
QString testDataPath(const QString& relative);

} // namespace testsupport
