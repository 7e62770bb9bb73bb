#include "tests/support/LinkOnBox.h"

#include <QTest>

namespace testsupport {

LinkOnBox::LinkOnBox(std::shared_ptr<const LinkClock> clock)
    : link(nullptr, std::move(clock))
{
    QObject::connect(&link, &Biu03Connection::stateChanged, &context, [this](bool state) { running = state; });
}

LinkOnBox::~LinkOnBox()
{
    link.stop();
}

bool LinkOnBox::start()
{
    if (!box.isValid())
        return false;
    link.start(box.portPath());
    return QTest::qWaitFor([this] { return running; }, 10000);
}

} // namespace testsupport
