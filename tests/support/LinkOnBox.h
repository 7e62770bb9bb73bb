#pragma once

// A real receiver link on the line of a fake receiver box, for tests of what
// talks to the box through the link (dialogs, the bus scan).

#include "comm/Biu03Connection.h"
#include "tests/support/FakeReceiverBox.h"

#include <QObject>

namespace testsupport {

class LinkOnBox {
public:
    // The link's clock is the steady one unless given.
    explicit LinkOnBox(std::shared_ptr<const LinkClock> clock = {});
    // Ends the link's run before the box goes.
    ~LinkOnBox();

    // Starts the link on the box's line and waits until this run is under way.
    bool start();

    FakeReceiverBox box;
    Biu03Connection link;

private:
    QObject context;
    bool running = false;
    int runsStarted = 0;
};

} // namespace testsupport
