#include "app/WindowBindings.h"

#include "comm/QBusNetworkDlg.h"
#include "wellpath/wpCompareProfiles.h"

namespace {

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionCompareSurveys", &wpCompareProfiles::staticMetaObject},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
