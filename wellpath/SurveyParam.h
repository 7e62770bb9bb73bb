#pragma once

// Ids of survey and logging parameters. Ids 0 to 30 index the values of a
// survey station; the comment beside each id is its short name.
namespace SurveyParam {

enum Id : int {
    Inc = 0,      // "Inc"
    AZwrk = 1,    // "AZwrk"
    AZabs = 2,    // "AZabs"
    AZraw = 3,    // "AZraw"
    Gt = 4,       // "Gt"
    Bt = 5,       // "Bt"
    Dip = 6,      // "Dip"
    TFA = 7,      // "TFA"
    GHS = 8,      // "GHS"
    MHS = 9,      // "MHS"
    Td = 10,      // "Td"
    Ubat = 11,    // "Ubat"
    Vibro = 12,   // "Vibro"
    Gx = 13,      // "Gx"
    Gy = 14,      // "Gy"
    Gz = 15,      // "Gz"
    Bx = 16,      // "Bx"
    By = 17,      // "By"
    Bz = 18,      // "Bz"
    IncZ = 19,    // "IncZ"
    IncXY = 20,   // "IncXY"
    Goxy = 21,    // "Goxy"
    Boxy = 22,    // "Boxy"
    Bv = 23,      // "Bv"
    Bh = 24,      // "Bh"
    MD = 25,      // "MD"
    TVD = 26,     // "TVD"
    North = 27,   // "+N/-S"
    East = 28,    // "+E/-W"
    DLS = 29,     // "DLS"
    VSect = 30,   // "VSect"
    Date = 256,   // "Date"
    Comment = 257, // "Comment"
    AZa_r = 258,  // "AZa-r"
    GR_CPS = 259, // "GR_CPS"
    SPPA = 260,   // "SPPA"
    Bat2 = 261,   // "Bat2"
    DAO = 262,    // "DAO"
    rss_TF = 263, // "rss_TF"
    NoParam = 1000 // "<None>"
};

// A survey station holds one value for each of the ids 0 to 30.
inline constexpr int StationValueCount = 31;

} // namespace SurveyParam
