/*
 * Starts the test utility: catches termination signals first, sets the application identity before
 * QApplication is built, installs the translations for the system locale, then opens the main
 * window on the optional first argument and runs its event loop until it quits.
 */
#include "base/QtTranslation.h"
#include "base/TerminationSignals.h"
#include "testutil/MainWindow.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    catchTerminationSignals();
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
    QApplication application(argc, argv);
    // The system's language: the resources hold "Quobrin_ru_RU".
    QTranslator translation;
    QTranslator qtTranslation;
    switchTranslation(translation, qtTranslation, QStringLiteral("Quobrin"), QLocale().name());
    // Delivered once the loop runs, those caught before the window exists included.
    TerminationSignals termination;
    const QStringList arguments = QCoreApplication::arguments();
    // arguments.value(1) gives a default-constructed string when no argument follows the program
    // name.
    testutil::MainWindow window(arguments.value(1));
    // A termination signal closes through quitWithoutQuestion, so nothing waits on the operator.
    QObject::connect(&termination, &TerminationSignals::received, &window, &testutil::MainWindow::quitWithoutQuestion);
    window.show();
    return window.runEventLoop();
}
