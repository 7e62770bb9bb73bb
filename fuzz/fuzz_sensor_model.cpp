// Any bytes, up to a coefficient file's length, as a sensor coefficient model:
// taken by the coefficients dialog and described; what it holds is a model
// exactly when all six coefficient lists are there. Read as the window reads a
// file, every value reads whole as what its key holds.
#include "comm/QMixTextFile.h"
#include "downhole/well/SensorCoefficientModel.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "fuzz/FuzzCheck.h"

#include <QApplication>
#include <QTextEdit>
#include <QTextStream>

#include <cstdint>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_sensor_model";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: its clean-up at exit would run after Gui's own statics are gone.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, sensormodel::maxFileBytes)));
    ensureApplication();
    TensorClbModelDlg view;
    view.setModel(text, QStringLiteral("fuzz"));
    const QMixValueMap model = parseQMixCommands(std::string_view(text.constData(), size_t(text.size())));
    fuzzRequire(view.modelText().isEmpty() != sensormodel::isModel(model) || text.isEmpty());
    fuzzRequire(view.modelText().isEmpty() == view.view()->toPlainText().isEmpty());

    // As a coefficient file read by the window: every coefficient list holds numbers read whole,
    // and no value holds a NUL; a refusal names its line.
    QString error;
    const std::optional<QMixValueMap> file = parseQMixFileText(text, &error, {sensormodel::keyKind, {}});
    fuzzRequire(file.has_value() == error.isEmpty());
    fuzzRequire(file || (error.startsWith(QLatin1String("Line ")) && error.size() < 300));
    if (file) {
        for (const auto& [key, param] : *file) {
            if (const std::optional<QMixValueKind> kind = sensormodel::keyKind(key))
                fuzzRequire(param.value.index() == *kind);
            if (const auto* string = std::get_if<std::string>(&param.value))
                fuzzRequire(string->find('\0') == std::string::npos);
        }
        fuzzRequire(sensormodel::isModel(*file) == sensormodel::missingLists(*file).isEmpty());
    }

    QString description;
    QTextStream out(&description);
    TensorClbModelDlg::describeModel(out, model);
    out.flush();
    fuzzRequire(description.contains(QLatin1String("Coefficient Data:")));
    return 0;
}
