// A bus server whose tool bus holds one FakeRecorder, for end-to-end tests of
// the memory utility: fake_recorder_server <tool.json>. The JSON gives the
// tool type ("type") and what FakeRecorder::configure reads. Prints
// "<tcp port>" once listening, then one line "<address> <text>" per message
// the clients send onto the tool bus; ends when its standard input closes.
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeRecorder.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ServerProcessLifetime.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    testsupport::FakeRecorder recorder(json.value("type").toInt());
    recorder.configure(json);

    testsupport::FakeToolTransport bus;
    bus.setTool([&recorder](const QMixMessage& request) {
        std::printf("%s %s\n", request.address.c_str(), request.text.c_str());
        std::fflush(stdout);
        return recorder.answer(request);
    });
    bus.reportBusConnected(true);
    UvrTcpServer server("Velmora", nullptr, 0);
    if (!server.listen(0))
        return 1;
    std::printf("%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);

    testsupport::quitWhenInputCloses(app, 120000);
    return app.exec();
}
