/*
 * Starts the firmware utility: termination signals are caught first, the names are set,
 * translations follow the language setting, and the dialog runs until it finishes, which quits the
 * event loop.
 */
#include "base/QtTranslation.h"
#include "base/TerminationSignals.h"
#include "firmware/FirmwareSettings.h"
#include "firmware/MainDialog.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char** argv)
{
    catchTerminationSignals();
    // The names are set before languageCode reads its setting below.
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orrimex"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1"));
    QApplication application(argc, argv);
    QTranslator translation;
    QTranslator qtTranslation;
    switchTranslation(translation, qtTranslation, QStringLiteral("orrimex"), firmware::languageCode());
    firmware::MainDialog dialog;
    // SIGTERM and SIGINT act as Close: a run is broken off, the port closes.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &dialog, &firmware::MainDialog::closeWithoutQuestion);
    // Any way the dialog ends, by Close or by a signal, quits exec, so main returns.
    QObject::connect(&dialog, &QDialog::finished, &application, &QCoreApplication::quit);
    dialog.show();
    return application.exec();
}
