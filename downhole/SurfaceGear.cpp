#include "downhole/SurfaceGear.h"

namespace tool {

namespace {

// "Torgue" is the name stored in existing project files; keep it.
constexpr VarDescRow kVariables[] = {
    {"Date", "DATE", "SEC", 2, 0, 0, "Date (Unix Timestamp)"},
    {"MD", "DEPT", "M", 2, 0, 0, "Measured Depth"},
    {"TVD", "TVD", "M", 2, 0, 0, "Vertical Depth"},
    {"TVDSS", "TVDSS", "M", 2, 0, 0, "True Vertical Depth Sub Sea"},
    {"Pressure", "SPPA", "KPA", 2, 0, 121, "Standpipe Pressure"},
    {"ROP", "ROP", "M/HR", 2, 0, 113, "Rate of Penetration"},
    {"Hookload", "HKLA", "KDN", 2, 0, 0, "Hookload"},
    {"WOB", "WOB", "KDN", 2, 0, 0, "Weight-on-Bit"},
    {"Torgue", "TORQA", "KNM", 2, 0, 0, "Rotary Torque"},
};

} // namespace

std::vector<VarDesc> SurfaceGear::variables() const
{
    return varDescsFromRows(kVariables);
}

} // namespace tool
