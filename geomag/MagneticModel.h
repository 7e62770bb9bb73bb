#pragma once

#include <QString>

#include <array>

class QIODevice;

// Gauss coefficients of one World Magnetic Model release, as its coefficient
// file (.COF) gives them. Degree n, order m lies at index n(n+1)/2 + m.
struct MagneticModel {
    static constexpr int Size = 92;

    double epoch = 0; // decimal year
    QString name;     // from the header, at most 18 characters
    int nMax = 12;       // degree of the main field
    int nMaxSecVar = 12; // degree of the secular variation
    std::array<double, Size> g{};    // nT
    std::array<double, Size> h{};    // nT
    std::array<double, Size> gDot{}; // nT per year
    std::array<double, Size> hDot{}; // nT per year
};

// Fills the model from a coefficient file (a resource or file path). False,
// with the model untouched, when the file cannot be opened or its header
// line is short. Coefficient lines past largestIndex are reported and skipped.
bool readCofFile(const QString& path, MagneticModel& model, int largestIndex = MagneticModel::Size - 1);
bool readCofText(QIODevice& device, MagneticModel& model, int largestIndex = MagneticModel::Size - 1);
