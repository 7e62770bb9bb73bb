/*
 * Describes the rig's surface sensors as catalogue rows only. variables() builds VarDesc values
 * from kVariables on each call, and nothing is decoded here.
 */
#include "downhole/SurfaceGear.h"

namespace tool {

namespace {

// "Torgue" is the name stored in existing project files; keep it.
constexpr VarDescRow kVariables[] = {
    {"Date", "DATE", "SEC", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Date (Unix Timestamp)")},
    {"MD", "DEPT", "M", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Measured Depth")},
    {"TVD", "TVD", "M", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Vertical Depth")},
    {"TVDSS", "TVDSS", "M", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "True Vertical Depth Sub Sea")},
    {"Pressure", "SPPA", "KPA", 2, 0, 121, QT_TRANSLATE_NOOP("VarCatalog", "Standpipe Pressure")},
    {"ROP", "ROP", "M/HR", 2, 0, 113, QT_TRANSLATE_NOOP("VarCatalog", "Rate of Penetration")},
    {"Hookload", "HKLA", "KDN", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Hookload")},
    {"WOB", "WOB", "KDN", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Weight-on-Bit")},
    {"Torgue", "TORQA", "KNM", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "Rotary Torque")},
};

} // namespace

// The rows are constexpr, so each call reads the same unchanged table.
std::vector<VarDesc> SurfaceGear::variables() const
{
    return varDescsFromRows(kVariables);
}

} // namespace tool
