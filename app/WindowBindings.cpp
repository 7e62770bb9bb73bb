#include "app/WindowBindings.h"

#include "app/vMainWnd.h"
#include "comm/QBusNetworkDlg.h"
#include "comm/ToolLinkTestDlg.h"
#include "comm/ToolRdpConfigDlg.h"

namespace {

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionToolTestComm", &ToolLinkTestDlg::staticMetaObject},
    {"actionToolDiag", nullptr, [](vMainWnd& main, bool checked) { return main.showToolScanDlg(checked); }},
    {"actionConfigRDP", &ToolRdpConfigDlg::staticMetaObject},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
