/*
 * Loads the WPR resistivity library on demand and corrects one value per call. loadResCalcLibrary
 * fills the process-wide ResCalcBinding with the entry points and initialises the library with its
 * lib and hardware folders. callResCalc loads lazily, refuses inputs that do not fit a float and
 * maps every failure to the null value.
 */
#include "downhole/ResCalcBinding.h"

#include "base/NullValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace tool {

namespace {

QString wprFolder(const ResCalcBinding& binding)
{
    // An empty applicationDir falls back to the running program's folder.
    const QString base = binding.applicationDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                         : binding.applicationDir;
    return QDir(base).absolutePath() + QStringLiteral("/WPR/");
}

template <class Function>
Function resolve(QLibrary& library, const char* symbol)
{
    // A missing symbol stays null and is only logged, so every caller checks its entry point
    // before use.
    auto function = reinterpret_cast<Function>(library.resolve(symbol));
    if (!function)
        qWarning().noquote() << QStringLiteral("Cannot resolve '%1' in '%2'.")
                                    .arg(QLatin1String(symbol), library.fileName());
    return function;
}

QByteArray nativeFolder(const QString& folder)
{
    return QDir::toNativeSeparators(folder).toLocal8Bit();
}

// The library takes floats: a double beyond their range cannot be passed.
bool fitsFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

} // namespace

ResCalcBinding& resCalcBinding()
{
    static ResCalcBinding binding;
    return binding;
}

bool loadResCalcLibrary(ResCalcBinding& binding)
{
    // A loaded library returns at once, so init is not called again.
    if (binding.library.isLoaded())
        return true;
    const QString folder = wprFolder(binding);
    const QString fileName = folder + QStringLiteral("res_calc.dll");
    // Checked first so that the loader never goes looking for other names.
    binding.library.setFileName(fileName);
    if (!QFileInfo(fileName).isFile() || !binding.library.load()) {
        qWarning().noquote() << QStringLiteral("Unable to load '%1' library.").arg(fileName);
        return false;
    }
    binding.init = resolve<WprInitFunction>(binding.library, WprInitSymbol);
    binding.resCalc = resolve<WprResCalcFunction>(binding.library, WprResCalcSymbol);
    binding.errMsg = resolve<WprErrMsgFunction>(binding.library, WprErrMsgSymbol);
    // init runs only when resolved; the folder strings live until the call returns.
    if (binding.init)
        binding.init(nativeFolder(folder + QStringLiteral("lib/")).constData(),
                     nativeFolder(folder + QStringLiteral("hardware/")).constData());
    return true;
}

double callResCalc(ResCalcBinding& binding, int calculation, double value, double mud, double collarSize,
                   double holeSize)
{
    // Loading is tried again on every call while init is null.
    if (!binding.init)
        loadResCalcLibrary(binding);
    if (!binding.resCalc)
        return MwdNullValue;
    if (!fitsFloat(value) || !fitsFloat(mud) || !fitsFloat(collarSize) || !fitsFloat(holeSize))
        return MwdNullValue;
    // Only value, mud, collar size and hole size vary between calls; the other arguments are
    // fixed.
    const float result = binding.resCalc(calculation, float(value), 0, 0, 0, 0, float(mud), float(collarSize),
                                         float(holeSize), "");
    // The library marks a failure with a result in (-1000, -999].
    if (result > -1000.0F && result <= -999.0F) {
        if (binding.errMsg) {
            const char* message = binding.errMsg(&result);
            qWarning().noquote() << QStringLiteral("WPR_ResCalc failed: \"%1\"")
                                        .arg(QString::fromLocal8Bit(message ? message : ""));
        }
        return MwdNullValue;
    }
    // Infinity or NaN from the library also become the null value.
    return std::isfinite(result) ? double(result) : MwdNullValue;
}

} // namespace tool
