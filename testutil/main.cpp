#include "base/TerminationSignals.h"
#include "testutil/MainWindow.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace {

void installTranslation(QTranslator& translator, const QString& name, const QString& folder)
{
    if (translator.load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
    QApplication application(argc, argv);
    QTranslator translation;
    installTranslation(translation, QStringLiteral("Quobrin"), QStringLiteral(":/i18n"));
    QTranslator qtTranslation;
    installTranslation(qtTranslation, QStringLiteral("qt"), QStringLiteral("translations"));
    // Caught before the window exists; delivered once the loop runs.
    TerminationSignals termination;
    const QStringList arguments = QCoreApplication::arguments();
    testutil::MainWindow window(arguments.value(1));
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    window.show();
    return application.exec();
}
