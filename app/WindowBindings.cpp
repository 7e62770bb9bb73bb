#include "app/WindowBindings.h"

#include "comm/QBusNetworkDlg.h"
#include "project/DbSqlConsoleDlg.h"
#include "project/VarlogDlg.h"

namespace {

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionSqlConsole", &DbSqlConsoleDlg::staticMetaObject},
    {"actionDecoderLog", &VarlogDlg::staticMetaObject},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
