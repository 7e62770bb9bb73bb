#include "app/WindowBindings.h"

#include "comm/QBusNetworkDlg.h"
#include "project/BitrunEditDlg.h"
#include "project/WellEditDlg.h"

namespace {

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionEditBitrun", &BitrunEditDlg::staticMetaObject},
    {"actionEditWell", &WellEditDlg::staticMetaObject},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
