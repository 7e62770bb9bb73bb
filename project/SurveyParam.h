#pragma once

#include <QLatin1String>
#include <QString>

// Ids of survey and logging parameters; 0 to 30 index the values of a survey station.
namespace SurveyParam {
enum : int {
    Inc = 0, AZwrk, AZabs, AZraw, Gt, Bt, Dip, TFA, GHS, MHS, Td, Ubat, Vibro,
    Gx, Gy, Gz, Bx, By, Bz, IncZ, IncXY, Goxy, Boxy, Bv, Bh,
    MD, TVD, North, East, DLS, VSect,
    StationValueCount,
    Date = 256, Comment, AZaMinusR, GR_CPS, SPPA, Bat2, DAO, rss_TF,
    None = 1000,
};
}

QLatin1String surveyParamName(int id);
int surveyParamDecimals(int id);

// The fixed system columns: 0 Date, 1 MD, 2 TVD, 3 TVDSS.
int systemColumnId(const QString& name); // 4 when the name is none of them
QString systemColumnName(int id);
