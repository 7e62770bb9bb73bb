#include "app/shared/TerminationSignals.h"
#include "memutil/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamrisk"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7"));
    QApplication application(argc, argv);
    TerminationSignals termination;
    memutil::MainWindow window;
    QObject::connect(&termination, &TerminationSignals::received, &window, &memutil::MainWindow::closeWithoutQuestion);
    window.show();
    return application.exec();
}
