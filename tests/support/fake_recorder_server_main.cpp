// A bus server whose tool bus holds one FakeRecorder, for end-to-end tests of
// the memory utility: fake_recorder_server [--box] <tool.json>. The JSON gives
// the tool type ("type") and what FakeRecorder::configure reads. With --box
// the recorder sits behind a fake receiver box on a pseudo-terminal, reached
// through the real receiver link as velmora's bus server reaches it; without,
// behind a transport that hands messages over directly. Prints "<tcp port>"
// once listening, then one line "<address> <text>" per message the clients
// send onto the tool bus, and "* clients:<n>" when a client comes or goes;
// ends when its standard input closes.
#include "comm/QMixContext.h"
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeRecorder.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ServerProcessLifetime.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool onBox = argc > 1 && std::strcmp(argv[1], "--box") == 0;
    if (argc < (onBox ? 3 : 2))
        return 2;
    QFile file(QString::fromLocal8Bit(argv[onBox ? 2 : 1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    testsupport::FakeRecorder recorder(json.value("type").toInt());
    recorder.configure(json);

    // The box answers from its own thread. Requests show once the port did.
    std::mutex printing;
    std::atomic<bool> listening{false};
    const auto logged = [&recorder, &printing, &listening](const QMixMessage& request) {
        if (listening.load()) {
            std::lock_guard lock(printing);
            std::printf("%s %s\n", request.address.c_str(), request.text.c_str());
            std::fflush(stdout);
        }
        return recorder.answer(request);
    };
    std::unique_ptr<testsupport::FakeToolTransport> bus;
    std::unique_ptr<testsupport::LinkOnBox> link;
    if (onBox) {
        link = std::make_unique<testsupport::LinkOnBox>();
        link->box.setTool(logged);
        if (!link->start())
            return 1;
        // The box's tool bus counts as up once a tool answered through it, as
        // after velmora's bus scan: ask the tool once.
        qmixSend(recorder.node() + "WCom01/?", "Time?");
        if (!QTest::qWaitFor([] { return qmixIsConnected(); }, 10000))
            return 1;
    } else {
        bus = std::make_unique<testsupport::FakeToolTransport>();
        bus->setTool(logged);
        bus->reportBusConnected(true);
    }
    UvrTcpServer server("Velmora", nullptr, 0);
    if (!server.listen(0))
        return 1;
    {
        std::lock_guard lock(printing);
        std::printf("%u\n", unsigned(server.serverPort()));
        std::fflush(stdout);
    }
    listening.store(true);
    // A client that joined is a program under way: it can be ended by a signal.
    QObject::connect(&server, &UvrTcpServer::clientsChanged, &server, [&server, &printing] {
        std::lock_guard lock(printing);
        std::printf("* clients:%d\n", int(server.clients().size()));
        std::fflush(stdout);
    });

    testsupport::quitWhenInputCloses(app, 120000);
    return app.exec();
}
