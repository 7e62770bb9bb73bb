#pragma once

#include <QString>

namespace testsupport {

// North, east and down components and the elements derived from them.
struct ReferenceField {
    double x = 0, y = 0, z = 0; // nT
    double h = 0, f = 0;        // nT
    double declination = 0;     // degrees
    double inclination = 0;     // degrees
};

// An independent synthesis of a World Magnetic Model coefficient file, for
// checking the product's computation: the field is the negative gradient of
// the scalar potential, summed with the standard library's associated Legendre
// functions and differentiated numerically. Not for the geographic poles.
// Height above the WGS-84 ellipsoid in km. Throws std::runtime_error when the
// file cannot be read.
ReferenceField referenceField(const QString& cofPath, double latitude, double longitude, double heightKm,
                              double decimalYear);

} // namespace testsupport
