// What a Load of "MWD Configuration" does to the configuration the operator is
// editing, in the program's window on a real project file with the decoder thread
// running: a load changes the keys it brings and keeps every other value as shown,
// typed or not; one that brings nothing, or another tool's file, changes nothing;
// and Store > Receiver then gives the decoder and the well's file the whole of it.
#include "app/vMainWnd.h"
#include "base/WindowOpening.h"
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixProgressDlg.h"
#include "decoder/PressureDecoder.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "project/MwdDatabase.h"
#include "session/SessionManager.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <string>

using namespace testsupport;

namespace {

enum class LoadFrom { File, Cancelled, Compare, Tool };

struct ConfigurationLoad {
    const char* name;
    LoadFrom load;
    const char* file;    // written as the file chosen; null for one that is not there
    const char* told;    // the start of the message box that follows ("title|text"); null for none
    int txdt;            // shown after the load; typed 46
    double ndip;         // shown after the load; typed 33.25
};

const ConfigurationLoad kLoads[] = {
    {"a file of one key", LoadFrom::File, "TxDT: 60\n", nullptr, 60, 33.25},
    {"another tool's file", LoadFrom::File, "Tool: 3\nChan1: 1\nChan2: 2\nRate: 10\n",
     "Open File|'%1' holds no key of the MWD tool's configuration (it holds Chan1, Chan2, Rate, Tool)", 46, 33.25},
    {"an empty file", LoadFrom::File, "", "Open File|No data in file '%1'", 46, 33.25},
    {"a file that is not there", LoadFrom::File, nullptr, "Open File|Cannot read file '%1'", 46, 33.25},
    {"the file dialog cancelled", LoadFrom::Cancelled, nullptr, nullptr, 46, 33.25},
    {"Compare Both", LoadFrom::Compare, nullptr, "Compare Configurations|Configurations are identical", 46, 33.25},
    // The tool does not know NDip: the transfer asks for it in vain, and Ignore gives it up.
    {"the tool's configuration, one key given up", LoadFrom::Tool, nullptr,
     "Download Configuration|Configuration file retrieved successfully", 60, 33.25},
};

QAction* menuEntry(QWidget* editor, const char* menu, const char* entry)
{
    for (QAction* title : editor->findChild<QMenuBar*>()->actions())
        if (title->text() == QLatin1String(menu))
            for (QAction* action : title->menu()->actions())
                if (action->text() == QLatin1String(entry))
                    return action;
    return nullptr;
}

double numberOf(const QMixValueMap& configuration, const char* key)
{
    return qmixValueToDouble(qmixValue(configuration, key), -1.0);
}

// Every key but TxDT and NDip, as the configuration holds it.
QMixValueMap othersOf(QMixValueMap configuration)
{
    configuration.erase("TxDT");
    configuration.erase("NDip");
    return configuration;
}

} // namespace

class ToolConfigurationLoadsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QMixProgressDlg::setReplyTimeout(200); }
    void init() { MainWindowFixture::resetHome(); }
    void aLoadKeepsWhatItDoesNotBring_data();
    void aLoadKeepsWhatItDoesNotBring();
};

void ToolConfigurationLoadsTest::aLoadKeepsWhatItDoesNotBring_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kLoads)); ++i)
        QTest::newRow(kLoads[i].name) << i;
}

void ToolConfigurationLoadsTest::aLoadKeepsWhatItDoesNotBring()
{
    QFETCH(int, index);
    const ConfigurationLoad& load = kLoads[index];
    // Made before the window: the hub offers a request to it first.
    ScriptedMwdTool tool;
    if (load.load == LoadFrom::Tool) {
        QMixValueMap toolConfiguration = tool.configuration();
        toolConfiguration.erase("NDip");
        tool.setConfiguration(toolConfiguration);
        tool.set("TxDT:60");
    }
    FakeToolTransport transport;
    transport.setTool(tool.responder());
    MainWindowFixture f;
    f.window().show();
    const QString well = MwdDatabase::instance()->fileName();
    PressureDecoder* decoder = SessionManager::instance()->pressureDecoder();
    const QMixValueMap before = parseQMixCommands(decoder->toolConfiguration());
    QCOMPARE(before.size(), size_t(82));

    f.trigger("actionEditMode");
    auto* editor = qobject_cast<MwdToolConfigDlg*>(findTopLevelWindow("MwdToolConfigDlg"));
    QVERIFY(editor);
    std::map<std::string, QMixValue> shownBefore;
    for (const auto& [key, param] : before)
        shownBefore[key] = editor->readWidgetValue(key);
    child<QSpinBox>(editor, "TxDT")->setValue(46);
    child<QDoubleSpinBox>(editor, "NDip")->setValue(33.25);
    QCOMPARE(editor->heldChanges(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loaded.mwd"));
    if (load.file)
        QVERIFY(writeFileBytes(path, load.file));
    switch (load.load) {
    case LoadFrom::File:
        f.modal().chooseNextFile(path);
        break;
    case LoadFrom::Cancelled:
        f.modal().rejectNext();
        break;
    case LoadFrom::Compare:
    case LoadFrom::Tool:
        break;
    }
    if (load.told)
        f.modal().clickNext(QMessageBox::Ok);
    f.modal().rejectUnexpected();
    const char* entry = load.load == LoadFrom::Compare ? "Compare Both" : load.load == LoadFrom::Tool ? "Tool" : "File...";
    menuEntry(editor, "&Load", entry)->trigger();
    if (load.load == LoadFrom::Tool) {
        QTRY_VERIFY_WITH_TIMEOUT(editor->runningTransfer()
                                     && editor->runningTransfer()
                                            ->findChild<QDialogButtonBox*>()
                                            ->button(QDialogButtonBox::Ignore)
                                            ->isVisible(),
                                 30000);
        editor->runningTransfer()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ignore)->click();
    }
    QVERIFY(f.modal().waitAllAnswered());
    QStringList seen = f.modal().seen();
    seen.removeAll(QStringLiteral("Open File")); // the file dialog
    if (load.told) {
        QCOMPARE(seen.size(), 1);
        const QString told = QString::fromUtf8(load.told).arg(path);
        QVERIFY2(seen[0].startsWith(told), qPrintable(seen[0]));
    } else {
        QCOMPARE(seen, QStringList());
    }

    // Shown: what the load brought, and every other value as it was.
    QCOMPARE(editor->readWidgetValue("TxDT"), QMixValue(load.txdt));
    QCOMPARE(editor->readWidgetValue("NDip"), QMixValue(load.ndip));
    for (const auto& [key, value] : shownBefore) {
        if (key != "TxDT" && key != "NDip")
            QVERIFY2(editor->readWidgetValue(key) == value, key.c_str());
    }
    QCOMPARE(editor->heldChanges(), 1);

    // Stored to the decoder: it and the well's file hold the whole configuration.
    menuEntry(editor, "&Store", "Receiver")->trigger();
    const std::string stored = qmixCommandText(editor->currentConfiguration(), ";");
    QTRY_VERIFY_WITH_TIMEOUT(decoder->toolConfiguration() == stored, 10000);
    QCOMPARE(editor->heldChanges(), 0);
    for (const QMixValueMap& held : {parseQMixCommands(decoder->toolConfiguration()),
                                     parseQMixCommands(storedSetting(well, "tensor").toStdString())}) {
        QCOMPARE(held.size(), before.size());
        QCOMPARE(numberOf(held, "TxDT"), double(load.txdt));
        QCOMPARE(numberOf(held, "NDip"), load.ndip);
        QVERIFY(compareToolConfigs(othersOf(before), othersOf(held)));
    }
    QCOMPARE(f.modal().pending(), 0);
}

VELMORA_TEST_MAIN(ToolConfigurationLoadsTest)
#include "tst_tool_configuration_loads.moc"
