#pragma once

#include <QString>

class QDate;
struct MagneticModel;

// A geodetic position on the WGS-84 ellipsoid.
struct GeoPosition {
    double longitude = 0; // degrees, east positive
    double latitude = 0;  // degrees, north positive
    double heightKm = 0;  // above the ellipsoid
};

// The main-field elements of the World Magnetic Model at one place and time.
struct GeomagElements {
    double D = 0; // declination, degrees east of true north
    double I = 0; // inclination (dip), degrees below the horizontal
    double F = 0; // total intensity, nT
    double H = 0; // horizontal intensity, nT
    double X = 0; // north, nT
    double Y = 0; // east, nT
    double Z = 0; // down, nT
};

// Evaluates the coefficient file of one release (read anew each time) at the
// position and decimal year, extrapolating its secular variation linearly
// whatever the date. A file that cannot be read gives all elements 0.
GeomagElements geomagCalculate(const QString& modelFile, const GeoPosition& position, double decimalYear);
GeomagElements geomagCalculate(const MagneticModel& model, const GeoPosition& position, double decimalYear);

// The year plus the elapsed part of it: 1 January is the whole year.
double decimalYear(const QDate& date);
