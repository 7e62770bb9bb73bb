/*
 * Describes the directional probe's channels and makes its memory reader. The table below is the
 * only data: variables turns it into descriptors on each call, and createMemory hands a new
 * DirTensorMemory a pointer to this tool. Survey, rotation, vibration, shock and temperature
 * channels all come from the same rows, so adding a channel means adding a row here.
 */
#include "downhole/DirTensorTool.h"

#include "downhole/MemoryReaders.h"

namespace tool {

namespace {

// Each row gives a display name, a second name, a unit, a small count, a colour (0 here; the gamma
// table passes its own) and one more number that only four rows set. The description is only
// marked for translation in the VarCatalog context and is translated where it is looked up.
constexpr VarDescRow kVariables[] = {
    {"Inc", "SVYINC", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Inclination")},
    {"AZraw", "SVYAZU", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Azimuth (uncorrected)")},
    {"AZwrk", "SVYAZC", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Azimuth (corrected)")},
    {"MHS", "SVYMTF", "DEG", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Magnetic Toolface")},
    {"GHS", "SVYGTF", "DEG", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Gravity Toolface")},
    {"TFA", "TFA", "DEG", 1, 0, 850, QT_TRANSLATE_NOOP("VarCatalog", "Survey Automatic Toolface")},
    {"+N/-S", "SVYNS", "M", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey North-South Position")},
    {"+E/-W", "SVYEW", "M", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey East-West Position")},
    {"DLS", "SVYDLS", "DGHM", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Dog Leg Severity")},
    {"Gt", "SVYGTOT", "G", 4, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Gravity (G)")},
    {"Bt", "SVYBTOT", "GAUSS", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Magnetic Field")},
    {"Dip", "SVYDIP", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Survey Magnetic DIP angle")},
    {"RInc", "RINC", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Rotation Inclination")},
    {"RAzm", "RAZM", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Rotation Azimuth")},
    {"Vib", "VIB", "G", 2, 0, 851, QT_TRANSLATE_NOOP("VarCatalog", "Vibration")},
    {"LVib", "LVIB", "G", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Lateral Vibration")},
    {"ZVib", "ZVIB", "G", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Axial Vibration")},
    {"Shk", "SHK", "G", 2, 0, 852, QT_TRANSLATE_NOOP("VarCatalog", "Shock")},
    {"LShk", "LSHK", "G", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Lateral Shock")},
    {"ZShk", "ZSHK", "G", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Axial Shock")},
    {"Td", "MFTP", "DEGC", 1, 0, 836, QT_TRANSLATE_NOOP("VarCatalog", "Downhole Fluid Temp (pipe)")},
};

} // namespace

// Returns a new vector each time, so callers may change their copy freely.
std::vector<VarDesc> DirTensorTool::variables() const
{
    return varDescsFromRows(kVariables);
}

// The caller owns the memory; it is given this tool, not a copy of it.
std::unique_ptr<ToolLasMemory> DirTensorTool::createMemory()
{
    return std::make_unique<DirTensorMemory>(this);
}

} // namespace tool
