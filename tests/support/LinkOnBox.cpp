/*
 * Runs a real link on a fake box's port, following the link's state signal to tell when a run is
 * under way.
 */
#include "tests/support/LinkOnBox.h"

#include <QTest>

namespace testsupport {

LinkOnBox::LinkOnBox(std::shared_ptr<const LinkClock> clock)
    : link(nullptr, std::move(clock))
{
    QObject::connect(&link, &Biu03Connection::stateChanged, &context, [this](bool state) {
        running = state;
        runsStarted += state;
    });
}

LinkOnBox::~LinkOnBox()
{
    link.stop();
}

bool LinkOnBox::start()
{
    if (!box.isValid())
        return false;
    // Waits up to 10 seconds for a run counted after this point that is still running.
    const int before = runsStarted;
    link.start(box.portPath());
    return QTest::qWaitFor([&] { return runsStarted > before && running; }, 10000);
}

} // namespace testsupport
