#pragma once

#include <QString>

// Firmware versions that need the older handling of their tools.
bool isNotCv2Firmware(const QString& version);
bool isNotUvDpuFirmware(const QString& version);
