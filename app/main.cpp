#include "app/ApplicationNames.h"
#include "app/TerminationSignals.h"
#include "app/vMainWnd.h"

#include <QApplication>

int main(int argc, char** argv)
{
    setVelmoraApplicationNames();
    QApplication application(argc, argv);
    vMainWnd window;
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &vMainWnd::quitWithoutQuestion);
    window.show();
    return application.exec();
}
