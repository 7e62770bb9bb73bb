#include "app/WindowBindings.h"

#include "app/shared/WindowOpening.h"
#include "app/vMainWnd.h"
#include "comm/QBusNetworkDlg.h"
#include "project/DbSqlConsoleDlg.h"
#include "project/VarlogDlg.h"
#include "session/DepthDlg.h"
#include "session/SessionManager.h"

#include <QPointer>

namespace {

// Run modally; an open one is already running and is only raised.
QWidget* showDepthDlg(vMainWnd& main, bool)
{
    const bool open = findTopLevelWindow(depth::DepthDlg::staticMetaObject.className());
    QPointer<depth::DepthDlg> dialog = showSingleWindow<depth::DepthDlg>(
        [&] { return new depth::DepthDlg(SessionManager::instance()->depthController(), &main); });
    if (!open)
        dialog->exec();
    return dialog;
}

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionDepthControl", nullptr, showDepthDlg},
    {"actionSqlConsole", &DbSqlConsoleDlg::staticMetaObject},
    {"actionDecoderLog", &VarlogDlg::staticMetaObject},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
