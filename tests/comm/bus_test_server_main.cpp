// A bus server program for the end-to-end test: a fake tool answers "Flow?"
// with "Flow:On" and reports the tool bus connected. Prints "<tcp port>
// <discovery port>" once listening and ends when its standard input closes.
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ServerProcessLifetime.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::FakeToolTransport tool(testsupport::FakeToolTransport::Replies{{"Flow?", "Flow:On"}});
    tool.reportBusConnected(true);
    UvrTcpServer server("Velmora", nullptr, 0);
    if (!server.listen(0))
        return 1;
    std::printf("%u %u\n", unsigned(server.serverPort()), unsigned(server.discovery().port()));
    std::fflush(stdout);

    testsupport::quitWhenInputCloses(app, 60000);
    return app.exec();
}
