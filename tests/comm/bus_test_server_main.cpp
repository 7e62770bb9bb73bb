// A bus server program for the end-to-end test: a fake tool answers "Flow?"
// with "Flow:On", and each further pair of arguments (a request text, its
// reply), and reports the tool bus connected. Prints "<tcp port> <discovery
// port>" once listening and ends when its standard input closes.
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ServerProcessLifetime.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::FakeToolTransport::Replies replies{{"Flow?", "Flow:On"}};
    for (int i = 1; i + 1 < argc; i += 2)
        replies[argv[i]] = argv[i + 1];
    testsupport::FakeToolTransport tool(std::move(replies));
    tool.reportBusConnected(true);
    UvrTcpServer server("Velmora", nullptr, 0);
    if (!server.listen(0))
        return 1;
    std::printf("%u %u\n", unsigned(server.serverPort()), unsigned(server.discovery().port()));
    std::fflush(stdout);

    testsupport::quitWhenInputCloses(app, 60000);
    return app.exec();
}
