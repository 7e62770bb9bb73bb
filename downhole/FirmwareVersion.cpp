/*
 * Both tests are plain substring matches, true when none of the listed markers occurs.
 */
#include "downhole/FirmwareVersion.h"

bool isNotCv2Firmware(const QString& version)
{
    return !version.contains(QLatin1String("CV2.401B - R10")) && !version.contains(QLatin1String("CV2.409"));
}

bool isNotUvDpuFirmware(const QString& version)
{
    return !version.contains(QLatin1String("uvDPU V1.5.10"));
}
