#include "base/TerminationSignals.h"
#include "memutil/MainWindow.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    catchTerminationSignals();
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamrisk"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7"));
    QApplication application(argc, argv);
    TerminationSignals termination;
    memutil::MainWindow window;
    QObject::connect(&termination, &TerminationSignals::received, &window, &memutil::MainWindow::closeWithoutQuestion);
    // The file association starts the program with the project to open.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        window.openProject(QFileInfo(arguments.at(1)).absoluteFilePath());
    // Ended while the opening's message was up: no window opens afterwards.
    if (!window.closedWithoutQuestion())
        window.show();
    return window.runEventLoop();
}
