#include "app/ApplicationNames.h"
#include "base/TerminationSignals.h"
#include "app/vMainWnd.h"
#include "project/MwdDatabase.h"

#include <QApplication>

namespace {

int runMainWindow(TerminationSignals& termination)
{
    vMainWnd window;
    QObject::connect(&termination, &TerminationSignals::received, &window, &vMainWnd::quitWithoutQuestion);
    // One read while the window was being built ends it before it shows.
    if (termination.arrived())
        window.quitWithoutQuestion();
    else
        window.show();
    return window.runEventLoop();
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything: a signal from the program's first moment on ends it by its normal path.
    catchTerminationSignals();
    setVelmoraApplicationNames();
    QApplication application(argc, argv);
    // Delivered once the loop runs, those caught before the window opened its files included.
    TerminationSignals termination;
    const int code = runMainWindow(termination);
    // The window closes its project as it leaves; this is for a loop ended otherwise,
    // after the windows, which may still write to the project as they go.
    MwdDatabase::instance()->close();
    return code;
}
