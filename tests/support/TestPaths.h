#pragma once

#include <QString>

namespace testsupport {

// The source tree, for tests that read committed fixtures (golden data, corpora).
QString sourceDir();

// A file below tests/<relative>, in the source tree.
QString testDataPath(const QString& relative);

} // namespace testsupport
