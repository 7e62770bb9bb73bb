// Any bytes, up to a coefficient file's length, as a sensor coefficient model:
// taken by the coefficients dialog and described; what it holds is a model
// exactly when all six coefficient lists are there.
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

    QString description;
    QTextStream out(&description);
    TensorClbModelDlg::describeModel(out, model);
    out.flush();
    fuzzRequire(description.contains(QLatin1String("Coefficient Data:")));
    return 0;
}
