// Magnetic model coefficient files: any bytes are read into a model or
// refused whole, and the model is evaluated without a crash, at the poles too.
#include "geomag/GeomagCalculation.h"
#include "geomag/MagneticModel.h"
#include "fuzz/FuzzCheck.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    MagneticModel model;
    if (!readCofText(buffer, model)) {
        const MagneticModel untouched;
        fuzzRequire(model.epoch == 0 && model.name.isEmpty() && model.g == untouched.g && model.h == untouched.h
                    && model.gDot == untouched.gDot && model.hDot == untouched.hDot);
        return 0;
    }
    fuzzRequire(model.name.size() <= 18);
    for (const GeoPosition& position : {GeoPosition{37.62, 55.75, 0.15}, GeoPosition{0, 90, 0}, GeoPosition{240, -90, 9.9}})
        geomagCalculate(model, position, 2027.5);
    return 0;
}
