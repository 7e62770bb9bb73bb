// Any bytes as a Korvet ".cal" file; the biases it gives, and the rest of the
// bytes as raw doubles, through the resistivity corrections: every result is
// a number or -999.25, and Newton's steps end.
#include "FuzzCheck.h"

#include "downhole/KorvetCalibration.h"
#include "downhole/ToolRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

tool::AbstractBoreholeCorrection& correctionOf(const char* key)
{
    return *tool::findToolByName(tool::toolRegistryInstance(), key)->correction;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    static QTemporaryDir dir;
    static int count = 0;
    // A new name each time: the settings store keeps what it read of a file.
    const QString path = dir.filePath(QStringLiteral("%1.cal").arg(++count));
    {
        QFile file(path);
        fuzzRequire(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const tool::CalFileBiases read = tool::readKorvetCalFile(path);
    QFile::remove(path);
    if (read.error != tool::CalFileError::None) {
        for (const double bias : read.bias)
            fuzzRequire(bias == 0);
    }
    // A refusal quotes at most the start of a line, however long the line.
    fuzzRequire(read.reason.size() < 200);
    fuzzRequire(read.reason.isEmpty() == (read.error == tool::CalFileError::None || read.error == tool::CalFileError::NoCalibration));

    tool::KorvetCalibration calibration;
    calibration.bias = read.bias;
    tool::AbstractBoreholeCorrection& korvet = correctionOf("res_korvet");
    korvet.load(calibration.toJson());
    tool::AbstractBoreholeCorrection* computing[] = {&korvet, &correctionOf("res_ctf"), &correctionOf("res_verer")};
    for (size_t offset = 0; offset + sizeof(double) <= size; offset += sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data + offset, sizeof value);
        for (tool::AbstractBoreholeCorrection* calc : computing) {
            for (const tool::CorrectionPair& pair : calc->pairs())
                fuzzRequire(std::isfinite(calc->compute(value, pair.id)));
        }
    }
    return 0;
}
