#include "base/TerminationSignals.h"
#include "boxserver/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    catchTerminationSignals();
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("zuberan"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4"));
    QApplication application(argc, argv);
    // SIGTERM and SIGINT end the program by its normal path: the box's thread stops, the clients go.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &application, &QCoreApplication::quit);
    boxserver::MainWindow window;
    window.show();
    return application.exec();
}
