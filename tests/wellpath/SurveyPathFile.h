#pragma once

#include "wellpath/SurveyStation.h"
#include "wellpath/SurveyValues.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The 200-station track of data/survey_path.csv: raw probe readings, given
// directions and tie-in positions, and the path that data/make_survey_path.py
// computed for it independently of the product code.
struct SurveyPathRow {
    std::uint32_t flags = 0;
    // MD, Inc, AZraw (also as AZabs), the six sensor axes and a tie-in's TVD, +N/-S, +E/-W; the rest absent.
    std::array<double, SurveyParam::StationValueCount> values;
    // Inc, AZwrk, TVD, +N/-S, +E/-W, DLS and VSect of the computed path; the rest absent.
    std::array<double, SurveyParam::StationValueCount> expected;
};

struct SurveyPath {
    double totalField = 0.0;
    double dip = 0.0;               // degrees
    double azimuthCorrection = 0.0; // degrees
    double sectionDirection = 0.0;  // degrees
    QList<SurveyPathRow> rows;      // empty when the file cannot be read
};

SurveyPath readSurveyPath();

// The rows as stations of a track: their flags and input values, ten minutes
// apart from 2026-03-01 06:00, with the comments "survey 1", "survey 2", ...
QList<SurveyStation> surveyPathStations(const SurveyPath& path);

// Empty when computed matches the expected path of row within 1e-6, else what differs.
// A station outside the path keeps its own direction but has no position.
QString pathMismatch(const SurveyPathRow& row, ConstSurveyValues computed);
