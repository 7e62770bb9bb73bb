#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The key the test firmware files are enciphered with.
inline constexpr char firmwareTestKey[] = "TestKey-ab12CD34";

// Writes a firmware file with tests/support/make_firmware.py, enciphered with
// the test key unless the arguments name another; see the script for its
// arguments. False (with the script's output in error) when it failed.
bool makeFirmwareFile(const QString& path, const QStringList& arguments, QString* error = nullptr);

// The test key as the user setting the firmware utility reads.
void storeFirmwareTestKey();

} // namespace testsupport
