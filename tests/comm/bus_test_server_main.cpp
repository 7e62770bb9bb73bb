// A bus server program for the end-to-end test: a fake tool answers "Flow?"
// with "Flow:On", and each further pair of arguments (a request text, its
// reply), and reports the tool bus connected. Prints "<tcp port> <discovery
// port>" once listening and ends when its standard input closes.
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeToolTransport.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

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

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte;
        if (read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    // Never outlive a test that died without closing the pipe.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
