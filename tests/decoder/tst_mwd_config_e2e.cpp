// The configuration editor against a tool behind the real receiver link: the
// fake receiver box on a pseudo-terminal tunnels the tool bus to a scripted
// MWD tool, and the decoder thread runs.

#include "comm/Biu03Connection.h"
#include "comm/MwdConfiguration.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/PressureDecoder.h"

#include "tests/support/RecordingLogger.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace std::string_literals;
using testsupport::FakeReceiverBox;
using testsupport::ModalAnswerer;
using testsupport::ScriptedMwdTool;

namespace {

// Generous: a transfer of the whole configuration is some 25 round trips over the line.
constexpr int transferMs = 60000;

void trigger(MwdToolConfigDlg& dialog, const QString& menuTitle, const QString& text)
{
    for (QAction* menuAction : dialog.findChild<QMenuBar*>()->actions())
        if (menuAction->text() == menuTitle)
            for (QAction* entry : menuAction->menu()->actions())
                if (entry->text() == text)
                    return entry->trigger();
    QFAIL("no such menu entry");
}

// Reads the rows of the variables table, then closes it.
ModalAnswerer::Action readVariables(QStringList& keys)
{
    return [&keys](QWidget* dialog) {
        QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 0).data().toString();
        static_cast<QDialog*>(dialog)->accept();
    };
}

} // namespace

class TestMwdConfigEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void compareUploadAndStore()
    {
        // The tool outlives the box, whose thread answers with it.
        ScriptedMwdTool tool;
        tool.set("RxDT:31 PW2:2.0 SSq3:\"Inc:11:P\"");
        FakeReceiverBox box;
        QVERIFY(box.isValid());
        box.setTool(tool.responder());

        Biu03Connection link;
        // Queued into this thread: the link signals from its own.
        QList<bool> states;
        connect(&link, &Biu03Connection::stateChanged, this, [&](bool up) { states << up; });
        link.start(box.portPath());
        QVERIFY(QTest::qWaitFor([&] { return !states.isEmpty(); }, 10000));
        QVERIFY(states.last());

        auto logger = std::make_shared<RecordingLogger>();
        PressureDecoder decoder(logger);
        decoder.start();
        MwdToolConfigDlg editor;
        editor.setDecoder(&decoder);
        editor.show();

        ModalAnswerer answerer;
        QStringList differing;
        answerer.clickNext(QMessageBox::Ok);
        answerer.answerNext(readVariables(differing));
        trigger(editor, "&Load", "Compare Both");
        QVERIFY(answerer.waitAllAnswered(transferMs));
        QCOMPARE(answerer.seen().value(0), "Compare Configurations|Configurations do NOT match");
        QCOMPARE(differing, (QStringList{"PW2", "RxDT", "SSq3"}));

        answerer.clickNext(QMessageBox::Ok);
        trigger(editor, "&Store", "Tool");
        QVERIFY(answerer.waitAllAnswered(transferMs));
        QCOMPARE(answerer.lastSeenText(), "Upload Configuration|Configuration file uploaded successfully");
        // The guard closes behind the last value, without waiting for a reply.
        QTRY_VERIFY_WITH_TIMEOUT(tool.writes().back() == (ScriptedMwdTool::Write{"CCod", 0, true}), 10000);
        const std::vector<ScriptedMwdTool::Write> writes = tool.writes();
        QVERIFY(writes.size() > 82);
        QCOMPARE(writes.front(), (ScriptedMwdTool::Write{"CCod", 47, true}));
        QVERIFY(std::all_of(writes.begin(), writes.end(), [](const auto& write) { return write.accepted; }));
        QVERIFY(!tool.guardOpen());
        QVERIFY(sameMwdConfiguration(tool.configuration(), editor.currentConfiguration()));

        answerer.clickNext(QMessageBox::Ok);
        trigger(editor, "&Load", "Compare Both");
        QVERIFY(answerer.waitAllAnswered(transferMs));
        QCOMPARE(answerer.lastSeenText(), "Compare Configurations|Configurations are identical");

        const std::string before = decoder.toolConfiguration();
        editor.findChild<QSpinBox*>("TxDT")->setValue(50);
        trigger(editor, "&Store", "Receiver");
        const std::string stored = qmixCommandText(editor.currentConfiguration(), ";");
        QVERIFY(stored != before);
        QVERIFY(stored.find(";TxDT:50;") != std::string::npos);
        // The decoder's text changes only once its thread has taken the command.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const std::string shown = decoder.toolConfiguration();
                const bool queued = !decoder.pendingCommands().empty();
                if (shown != before && queued)
                    qFatal("configuration changed while its command was still queued");
                return shown == stored;
            }(),
            10000);
        QCOMPARE(logger->value("tensor", AbstractLogger::Raw).toByteArray().toStdString(), stored);

        link.stop();
    }
};

VELMORA_TEST_MAIN(TestMwdConfigEndToEnd)
#include "tst_mwd_config_e2e.moc"
