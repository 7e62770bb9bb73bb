/*
 * Drives the resistivity tools' diagnostics windows through Qt Test, with a FakeToolTransport in
 * place of the tool bus. Helpers in the anonymous namespace push replies into that transport and
 * read line edits, labels and table cells by object name. They also read channel values through a
 * window's track header and current record. Each test gets a new transport and manual link clock
 * from init, builds a window, feeds replies or calls onRequestTimer by hand, then checks what was
 * sent and what is shown. Tests that write to a well make their own TempProject, while the rest
 * share the one opened in initTestCase.
 */
#include "base/ValueText.h"
#include "base/WindowOpening.h"
#include "downhole/ResKorvetTool.h"
#include "downhole/ResVererTool.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"
#include "downhole/well/ResCenterfireTestDlg.h"
#include "downhole/well/ResistivityTestDlgMeta.h"
#include "downhole/well/ResKorvetTestDlg.h"
#include "downhole/well/ResVererTestDlg.h"
#include "downhole/well/ResWprTestDlg.h"
#include "base/myButtonLineEdit.h"
#include "project/MwdBitruns.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"
#include "project/ProjectSettings.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/FixedCalendarClock.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using testsupport::FakeToolTransport;
using testsupport::TempProject;

namespace {

// Calendar time handed to windows through fixedCalendar. setAndSyncSetTheClock expects it written
// in the Time= request as two-digit year, month, day, hour, minute and second.
const QDateTime kNow(QDate(2024, 1, 2), QTime(15, 30, 45));

// The VERER channels in the order of a "ResVal" reply.
const QStringList kVererChannels{"AL_VK", "AH_VK", "ALD_VK", "AHD_VK", "ALE_VK", "AHE_VK",
                                 "PL_VK", "PH_VK", "PLD_VK", "PHD_VK", "PLE_VK", "PHE_VK"};

// A tool whose pairs name variables it does not have, and one without a bus id.
class OddTool final : public tool::AbstractTool {
public:
    // The pairs name XPH/XRP, which OddTool lacks, and YPH/YRP and YAT/YRA, of which only YPH, YRP
    // and YAT exist. cellsWithoutColumns expects the YAT/YRA pair in the attenuation columns of
    // the YPH row, so three pairs make two rows.
    class Calc final : public tool::AbstractBoreholeCorrection {
    public:
        std::vector<tool::CorrectionPair> pairs() const override
        {
            return {{"XPH", "XRP", 0, 0x000}, {"YPH", "YRP", 1, 0x001}, {"YAT", "YRA", 2, 0x101}};
        }
        // Identity correction: compute returns the value it is given, whatever the index argument.
        double compute(double value, int) const override { return value; }
    };
    // The correction is filled at construction, so the dialog built around this tool always finds
    // pairs to lay out.
    OddTool() { correction = std::make_unique<Calc>(); }
    const tool::ToolDesc& info() const override { return desc; }
    // Only three variables, so XPH, XRP and YRA are the names that produce the "not found" cells.
    std::vector<VarDesc> variables() const override
    {
        // YPH's description ends in "9m 1MHz", which the test expects as the vertical header of
        // row 1; row 0 has no variable to take such text from.
        return {describe("YPH", "Phase Difference 9m 1MHz"), describe("YRP", "resistivity"),
                describe("YAT", "attenuation")};
    }

private:
    // Fills only name and description; every other VarDesc member keeps its default.
    static VarDesc describe(const char* name, const char* text)
    {
        VarDesc desc;
        desc.name = name;
        desc.desc = text;
        return desc;
    }
    // The last field is empty, and with it the dialog's address comes out as "____23" instead of a
    // named one.
    static constexpr tool::ToolDesc desc{1000, "odd_res", "Odd", ""};
};

// Bare frame around OddTool, so the base ResistivityTestDlg builds its table and track from that
// tool alone.
class OddToolDlg : public tool::ResistivityTestDlg {
public:
    OddToolDlg() { setTool(std::make_unique<OddTool>()); }
};

// The frame with an empty request table.
class EmptyTableDlg : public tool::ResistivityTestDlg {
protected:
    // Polls a request list with no entries; emptyTableSendsNothing expects no message and yet a
    // running 349 ms timer afterwards.
    void sendRequests(int step) override { pollRequestList(step); }
};

// Keeps only each message's text, in order, so request sequences compare as string lists.
QStringList texts(const QList<QMixMessage>& messages)
{
    QStringList list;
    for (const QMixMessage& message : messages)
        list << QString::fromStdString(message.text);
    return list;
}

// A missing field yields a marker string instead of an empty one, so a wrong name fails a
// comparison with an empty expectation instead of passing it.
QString field(const QWidget& window, const char* name)
{
    auto* edit = window.findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// Same fallback as field, for QLabel children.
QString labelText(const QWidget& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Precondition: the window holds a QTableView whose model is a QStandardItemModel; the first view
// found is used.
QStandardItemModel* table(const QWidget& window)
{
    return qobject_cast<QStandardItemModel*>(window.findChild<QTableView*>()->model());
}

// Precondition: an item exists at that row and column.
QString cell(const QWidget& window, int row, int column)
{
    return table(window)->item(row, column)->text();
}

// Maps the channel name to its column in the window's track header and reads that slot of the
// current record; a name the header lacks gives NaN instead of an out-of-range index.
double channel(const tool::ResistivityTestDlg& window, const char* name)
{
    const int index = window.header()->indexOf(QLatin1String(name));
    return index < 0 ? qQNaN() : window.record().values[size_t(index)];
}

// Searches every QAction under the window for an exact text match, ampersand included; null when
// none matches.
QAction* menuAction(const QWidget& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The timer is found by its object name, so each dialog must name it "requestTimer".
QTimer* requestTimer(const QWidget& window)
{
    return window.findChild<QTimer*>(QStringLiteral("requestTimer"));
}

// The reply of a device, as it arrives from the bus.
void reply(FakeToolTransport& bus, const std::string& source, const std::string& text)
{
    // The address is "Diag01" followed by the source, so source "RESv26" arrives as
    // "Diag01RESv26"; repliesOfTheToolOnly varies the source to see which ones a window takes.
    bus.receiveFromBus({"Diag01" + source, text});
}

// Builds "name|100 200 ...|": for count 3 the loop gives "name|100 200 300 " and the trailing
// space becomes the closing bar.
std::string listText(const char* name, int count)
{
    std::string text = std::string(name) + '|';
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i * 100) + ' ';
    text.back() = '|';
    return text;
}

// Compares 16-pixel renderings. A resource that fails to load gives a null expected image and a
// false result, so two missing icons never count as equal.
bool sameIcon(const QIcon& icon, const char* file)
{
    const QImage expected = QIcon(QLatin1String(file)).pixmap(16).toImage();
    return !expected.isNull() && icon.pixmap(16).toImage() == expected;
}

} // namespace

// The resistivity tools' diagnostics windows on a tool bus whose replies the
// test gives, on clocks it drives, in a temporary well.
class TestResistivityDiagnostics : public QObject {
    Q_OBJECT
private slots:
    // TZ is fixed to UTC before tzset so the clock texts the tests expect do not depend on the
    // host's zone. The variable catalog is filled before any test builds a window that reads
    // names, descriptions or decimals from it.
    void initTestCase()
    {
        qputenv("TZ", "UTC0");
        tzset();
        fillVarCatalog();
        // A well for the windows that only read it; tests that change a well make their own.
        sharedWell = std::make_unique<TempProject>();
        QVERIFY(sharedWell->isOpen());
    }
    // Each test starts with a transport that has sent nothing and a clock no earlier test has
    // advanced, so sentMessages() and advanceMs are per test.
    void init()
    {
        bus = std::make_unique<FakeToolTransport>();
        clock = std::make_shared<testsupport::ManualLinkClock>();
    }
    // Only the bus is dropped here; the clock is replaced by the next init.
    void cleanup() { bus.reset(); }

    // Kinds 2 to 5 name the four dialog classes; 0, 1, 6 and a negative kind must give no
    // meta-object, which compares as an empty class name.
    void windowsByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("window");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("1") << 1 << "";
        QTest::newRow("Korvet") << 2 << "tool::ResKorvetTestDlg";
        QTest::newRow("VERER") << 3 << "tool::ResVererTestDlg";
        QTest::newRow("WPR") << 4 << "tool::ResWprTestDlg";
        QTest::newRow("Centerfire") << 5 << "tool::ResCenterfireTestDlg";
        QTest::newRow("6") << 6 << "";
        QTest::newRow("negative") << -3 << "";
    }
    void windowsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, window);
        const QMetaObject* meta = tool::resistivityTestDlgMeta(kind);
        QCOMPARE(meta ? QString::fromLatin1(meta->className()) : QString(), window);
    }

    // Each window made from its meta-object tabulates its tool's measurements.
    void tablesOfTheFourTools_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<int>("firstTickMs");
        QTest::addColumn<int>("nextTickMs");
        QTest::newRow("Korvet") << 2 << "Resistivity Korvet" << 4 << QStringList{"P06H", "RP06H", "A06H", "RA06H"}
                                << 500 << 1000;
        QTest::newRow("VERER") << 3 << "Resistivity VERER" << 6 << QStringList{"PL_VK", "ROPL", "AL_VK", "ROAL"}
                               << 349 << 349;
        QTest::newRow("WPR") << 4 << "Resistivity APS WPR" << 4 << QStringList{"PDBHX", "RPCECHX", "ATBHX", "RACECHX"}
                             << 349 << 349;
        QTest::newRow("Centerfire") << 5 << "Resistivity Centerfire" << 4 << QStringList{"CCP1", "R19PL", "CCA1", "R19AL"}
                                    << 349 << 349;
    }
    void tablesOfTheFourTools()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(QStringList, firstRow);
        QFETCH(int, firstTickMs);
        QFETCH(int, nextTickMs);
        // newInstance needs an invokable constructor in each dialog class; the unique_ptr deletes
        // the window at the end of each row.
        std::unique_ptr<QObject> object(tool::resistivityTestDlgMeta(kind)->newInstance());
        auto* window = qobject_cast<tool::ResistivityTestDlg*>(object.get());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "LWD diagnostics - " + title);
        QVERIFY(window->minimumWidth() >= 600);
        const QStandardItemModel* model = table(*window);
        QCOMPARE(model->columnCount(), 4);
        // Headers are the same for every tool. Each cell's Qt::UserRole carries its variable name,
        // and only the odd columns, Rp and Ra, are painted yellow.
        const QStringList headers{"Phase [°]", "Rp [Ω·m]", "Attenuation [dB]", "Ra [Ω·m]"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(model->rowCount(), rows);
        for (int column = 0; column < 4; ++column) {
            const QStandardItem* item = model->item(0, column);
            QCOMPARE(item->data(Qt::UserRole).toString(), firstRow[column]);
            QVERIFY(!item->isEditable());
            QCOMPARE(item->textAlignment(), Qt::AlignRight | Qt::AlignVCenter);
            QCOMPARE(item->background().color() == QColor(Qt::yellow), column % 2 == 1);
        }
        // The track holds Date, MD and TVD and every variable of the tool.
        const tool::AbstractTool* registered = tool::findToolByName(tool::toolRegistryInstance(), window->tool()->info().key);
        // The 3 stands for Date, MD and TVD ahead of the variables of the registry's copy of the
        // tool, looked up by the window tool's key.
        QCOMPARE(window->header()->columns.size(), qsizetype(3 + registered->variables().size()));
        QCOMPARE(window->header()->name, title);
        QCOMPARE(window->header()->kind, int(MwdTrackHeader::Logging));
        QCOMPARE(window->header()->number, 2);

        // One tick must keep the timer running while possibly changing its interval.
        QTimer* timer = requestTimer(*window);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), firstTickMs);
        window->onRequestTimer();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), nextTickMs);
    }

    // Row headers follow the order of the VERER pairs, not spacing or frequency; RESv26 is the
    // address that requests and accepted replies are built from.
    void vererRowsAreTheMeasurements()
    {
        tool::ResVererTestDlg window;
        const QStandardItemModel* model = table(window);
        QStringList titles;
        for (int row = 0; row < model->rowCount(); ++row)
            titles << model->headerData(row, Qt::Vertical).toString();
        QCOMPARE(titles, (QStringList{"2.3m 0.88MHz", "1.2m 3.5MHz", "1.2m 0.88MHz", "2.3m 3.5MHz", "1.3m 0.88MHz",
                                      "1.3m 3.5MHz"}));
        QCOMPARE(window.address(), std::string("RESv26"));
    }

    // Cells of variables the track lacks, a measurement without attenuation, and a tool without bus id.
    void cellsWithoutColumns()
    {
        // Expected: "not found" where a pair names a variable the tool lacks, and an empty cell
        // where the variable exists without a value or the row has no attenuation pair.
        OddToolDlg window;
        QCOMPARE(window.address(), std::string("____23"));
        QCOMPARE(table(window)->rowCount(), 2);
        QCOMPARE(table(window)->headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(table(window)->headerData(1, Qt::Vertical).toString(), QStringLiteral("9m 1MHz"));
        const QStringList row0{cell(window, 0, 0), cell(window, 0, 1), cell(window, 0, 2), cell(window, 0, 3)};
        QCOMPARE(row0, (QStringList{"not found", "not found", "", ""}));
        window.setChannelValue("YPH", 12.5);
        window.setChannelValue("XPH", 3); // no column: nothing
        // Cells are read after refreshTable, so the check does not depend on setChannelValue
        // repainting anything itself.
        window.refreshTable();
        const QStringList row1{cell(window, 1, 0), cell(window, 1, 1), cell(window, 1, 2), cell(window, 1, 3)};
        // YRP stays empty although YPH now holds 12.50; setting the phase does not fill the
        // resistivity cell in this window.
        QCOMPARE(row1, (QStringList{"12.50", "", "", "not found"}));
        // With names shown, a cell of an existing variable reads "name: value" or "name: ", while
        // "not found" and nameless cells keep their text.
        menuAction(window, QStringLiteral("&Show names"))->trigger();
        const QStringList named{cell(window, 1, 0), cell(window, 1, 1), cell(window, 1, 3), cell(window, 0, 2)};
        QCOMPARE(named, (QStringList{"YPH: 12.50", "YRP: ", "not found", ""}));
    }

    // The first tick sends the table's first entry, ASW?, to the tool's address plus "Diag01/?";
    // after Broadcast requests the next entry, ResSN?, goes to "____##Diag01/?".
    void requestHeads()
    {
        tool::ResVererTestDlg window;
        window.onRequestTimer();
        QCOMPARE(bus->sentMessages().size(), 1);
        QCOMPARE(bus->sentMessages().last().address, std::string("RESv26Diag01/?"));
        QCOMPARE(bus->sentMessages().last().text, std::string("ASW?"));
        menuAction(window, QStringLiteral("&Broadcast requests"))->trigger();
        window.onRequestTimer();
        QCOMPARE(bus->sentMessages().last().address, std::string("____##Diag01/?"));
        QCOMPARE(bus->sentMessages().last().text, std::string("ResSN?"));
    }

    // The rows accept "____" in place of the name and "##" in place of the address digits.
    // Broadcasting does not widen what is taken, and a three-character source is refused.
    void repliesOfTheToolOnly_data()
    {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the tool") << std::string("RESv26") << false << true;
        QTest::newRow("any name at its address") << std::string("____26") << false << true;
        QTest::newRow("any address of its name") << std::string("RESv##") << false << true;
        QTest::newRow("another name") << std::string("XXXX26") << false << false;
        QTest::newRow("another name, broadcasting") << std::string("XXXX26") << true << false;
        QTest::newRow("another address") << std::string("RESv27") << false << false;
        QTest::newRow("short address") << std::string("RES") << false << false;
    }
    void repliesOfTheToolOnly()
    {
        QFETCH(std::string, source);
        QFETCH(bool, broadcast);
        QFETCH(bool, accepted);
        tool::ResVererTestDlg window;
        window.setBroadcast(broadcast);
        // ASW:V9 fills the ASW field only when the source is taken; a refused reply leaves it
        // empty.
        reply(*bus, source, "ASW:V9");
        QCOMPARE(field(window, "ASW"), accepted ? QStringLiteral("V9") : QString());
    }

    // At most one request a tick, the first due in table order; never sent is due at once.
    void requestsGoOutWhenDue()
    {
        tool::ResVererTestDlg window;
        window.setClocks(testsupport::fixedCalendar(kNow), clock);
        // Advances the link clock first, then ticks count times and returns only what those ticks
        // sent.
        const auto ticks = [&](int count, int advanceMs) {
            clock->advanceMs(advanceMs);
            const qsizetype before = bus->sentMessages().size();
            for (int i = 0; i < count; ++i)
                window.onRequestTimer();
            return texts(bus->sentMessages().mid(before));
        };
        // At time 0 all five entries are due; six ticks send five, one per tick, and the sixth
        // finds nothing.
        QCOMPARE(ticks(6, 0), (QStringList{"ASW?", "ResSN?", "ResId?", "Time?", "ResVal?;AcqRes!"}));
        // Time?, sent at 0, is not yet due 826 ms later.
        QCOMPARE(ticks(1, 826), QStringList());
        // At 827 ms Time? is due, and two ticks send it once because nothing else is.
        QCOMPARE(ticks(2, 1), QStringList{"Time?"});
        // At 2227 ms Time? is due again 1400 ms after its last send, and ResVal?;AcqRes!, sent at
        // 0, has come due as well; the third tick is idle.
        QCOMPARE(ticks(3, 1400), (QStringList{"Time?", "ResVal?;AcqRes!"}));
        // At 2827 ms the three identity requests come due in table order. Time? was sent 600 ms
        // before and is not due, so the fourth tick is idle.
        QCOMPARE(ticks(4, 600), (QStringList{"ASW?", "ResSN?", "ResId?"}));
        QCOMPARE(requestTimer(window)->interval(), 349);
        QVERIFY(requestTimer(window)->isActive());
    }

    // The first tick starts the timer even though the empty list sends nothing.
    void emptyTableSendsNothing()
    {
        EmptyTableDlg window;
        QVERIFY(!requestTimer(window)->isActive()); // the frame starts no timer
        window.onRequestTimer();
        window.onRequestTimer();
        QVERIFY(bus->sentMessages().isEmpty());
        QVERIFY(requestTimer(window)->isActive());
        QCOMPARE(requestTimer(window)->interval(), 349);
    }

    // Korvet's button reads "&Sync" and VERER's and Centerfire's "&Set"; the head is each tool's
    // address plus "Diag01/?".
    void setAndSyncSetTheClock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::string>("head");
        QTest::newRow("Korvet") << 2 << "&Sync" << std::string("bRes23Diag01/?");
        QTest::newRow("VERER") << 3 << "&Set" << std::string("RESv26Diag01/?");
        QTest::newRow("Centerfire") << 5 << "&Set" << std::string("____23Diag01/?");
    }
    void setAndSyncSetTheClock()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(std::string, head);
        std::unique_ptr<QObject> object(tool::resistivityTestDlgMeta(kind)->newInstance());
        auto* window = qobject_cast<tool::ResistivityTestDlg*>(object.get());
        window->setClocks(testsupport::fixedCalendar(kNow), clock);
        QPushButton* found = nullptr;
        // If several buttons carry the text, the last one found is clicked.
        for (QPushButton* candidate : window->findChildren<QPushButton*>())
            if (candidate->text() == button)
                found = candidate;
        QVERIFY(found);
        found->click();
        QCOMPARE(bus->sentMessages().size(), 1);
        QCOMPARE(bus->sentMessages().last().address, head);
        // One click sends exactly one message, carrying the calendar clock's time with two digits
        // per part.
        QCOMPARE(bus->sentMessages().last().text, std::string("Time=240102153045"));
    }

    // A "ResVal" list fills the twelve channels in order, and its 13th and 14th values go to the
    // status as RTmp and RIAv only when both are present. A shorter list sets its first channels
    // and nulls the rest, and an empty list nulls all. A lower-case name or a query sets nothing.
    void vererValues_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("set");     // channels that hold a value
        QTest::addColumn<QString>("status");
        QTest::newRow("thirteen") << QStringList{listText("ResVal", 13).c_str()} << kVererChannels << "";
        QTest::newRow("fourteen") << QStringList{listText("ResVal", 14).c_str()} << kVererChannels << "RIAv=1400  RTmp=1300";
        QTest::newRow("five after twelve") << QStringList{listText("ResVal", 12).c_str(), listText("ResVal", 5).c_str()}
                                           << kVererChannels.mid(0, 5) << "";
        QTest::newRow("ten thousand") << QStringList{listText("ResVal", 10000).c_str()} << kVererChannels
                                      << "RIAv=1400  RTmp=1300";
        QTest::newRow("empty list") << QStringList{listText("ResVal", 12).c_str(), "ResVal||"} << QStringList() << "";
        QTest::newRow("other spelling") << QStringList{listText("resval", 12).c_str()} << QStringList() << "";
        QTest::newRow("a query") << QStringList{"ResVal?"} << QStringList() << "";
    }
    void vererValues()
    {
        QFETCH(QStringList, replies);
        QFETCH(QStringList, set);
        QFETCH(QString, status);
        tool::ResVererTestDlg window;
        for (const QString& text : replies)
            reply(*bus, "RESv26", text.toStdString());
        for (int i = 0; i < kVererChannels.size(); ++i) {
            const double value = channel(window, qPrintable(kVererChannels[i]));
            // The six A channels are scaled by 1/10000 and the six P channels by 1/100: the first
            // value 100 gives AL_VK 0.01, the seventh value 700 gives PL_VK 7.
            const double expected = set.contains(kVererChannels[i]) ? (i + 1) * 100.0 / (i < 6 ? 10000 : 100) : MwdNullValue;
            QVERIFY2(qFuzzyCompare(value, expected), qPrintable(QStringLiteral("%1 %2").arg(kVererChannels[i]).arg(value)));
        }
        QCOMPARE(window.statusLabel()->text(), status);
    }

    // ResId needs ten values. The serial is the first four as two-digit hex, and the version is
    // the seventh followed by the eighth to tenth in parentheses, so 10 becomes 0A. Time needs all
    // twelve digits. Answers in one reply are split at ";", queries are skipped and names must
    // match case exactly.
    void vererIdentityAndClock_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QStringList>("fields"); // name=value
        QTest::newRow("nine ids") << std::string("ResId|1 2 3 4 5 6 7 8 9|") << QStringList{"t_serial=", "t_version="};
        QTest::newRow("ten ids") << std::string("ResId|1 2 3 4 5 6 7 8 9 10|")
                                 << QStringList{"t_serial=01020304", "t_version=07 (08.09.0A)"};
        QTest::newRow("hex ids") << std::string("ResId/h|00AB|") << QStringList{"t_serial="};
        QTest::newRow("clock") << std::string("Time:240102153045") << QStringList{"Time=02.01.2024 15:30:45"};
        QTest::newRow("bad clock") << std::string("Time:2401") << QStringList{"Time="};
        QTest::newRow("versions and serial") << std::string("ASW:V2.1 beta;ResSN:17")
                                             << QStringList{"ASW=V2.1 beta", "ResSN=17"};
        QTest::newRow("queries are skipped") << std::string("ASW?;ResSN:") << QStringList{"ASW=", "ResSN="};
        QTest::newRow("names match exactly") << std::string("asw:V3;RESSN:4") << QStringList{"ASW=", "ResSN="};
    }
    void vererIdentityAndClock()
    {
        QFETCH(std::string, text);
        QFETCH(QStringList, fields);
        tool::ResVererTestDlg window;
        reply(*bus, "RESv26", text);
        for (const QString& expected : fields) {
            const QString name = expected.section('=', 0, 0);
            // Each expectation is split at its first "=" into a field name and the text that field
            // must hold.
            QCOMPARE(name + '=' + field(window, qPrintable(name)), expected);
        }
    }

    // A cell shows the value with its column's decimals, or the variable's name before it.
    void showNames()
    {
        tool::ResVererTestDlg window;
        reply(*bus, "RESv26", "ResVal|0 0 0 0 0 0 1000|"); // PL_VK 10 degrees, PH_VK absent
        const tool::AbstractTool* verer = tool::findToolByName(tool::toolRegistryInstance(), "res_verer");
        // The Rp cell is the registered VERER correction applied to 10 with index 6, formatted
        // with the catalog's decimals for ROPL.
        const QString ropl = valueToText(verer->correction->compute(10.0, 6), varDecimals("ROPL", 2));
        QCOMPARE(cell(window, 0, 0), QStringLiteral("10.0000"));
        QCOMPARE(cell(window, 0, 1), ropl);
        QCOMPARE(cell(window, 1, 0), QString());
        // The action toggles, so the second trigger returns the cells to bare values.
        menuAction(window, QStringLiteral("&Show names"))->trigger();
        QCOMPARE(cell(window, 0, 1), "ROPL: " + ropl);
        QCOMPARE(cell(window, 1, 0), QStringLiteral("PH_VK: "));
        menuAction(window, QStringLiteral("&Show names"))->trigger();
        QCOMPARE(cell(window, 0, 1), ropl);
    }

    // With wprTimU 32, wprTime 86400 lands one day after the origin shown for 0; a value that does
    // not read gives the origin. A "$" prefix marks hex, so $1A equals decimal 26, and a hex value
    // too large falls back to the origin. apsErr needs three counters. wprTime is matched in any
    // case, but Ver only as spelled.
    void wprReplies_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("shown"); // field name, or "status"
        QTest::addColumn<QString>("text");
        QTest::newRow("clock origin, half a second") << QStringList{"wprTimU:32;wprTime:0"} << "wprTime"
                                                     << "01.01.2000 00:00:00";
        QTest::newRow("clock a day on") << QStringList{"wprTimU:32", "WPRTIME:86400"} << "wprTime"
                                        << "02.01.2000 00:00:00";
        QTest::newRow("clock that does not read") << QStringList{"wprTime:abc"} << "wprTime" << "01.01.2000 00:00:00";
        QTest::newRow("sample time hex") << QStringList{"wprTIMX:$1A"} << "wprTIMX" << "01.01.2000 00:00:26";
        QTest::newRow("sample time decimal") << QStringList{"wprTIMX:26"} << "wprTIMX" << "01.01.2000 00:00:26";
        QTest::newRow("sample time overflow") << QStringList{"wprTIMX/h:100000000"} << "wprTIMX"
                                              << "01.01.2000 00:00:00";
        QTest::newRow("adapter clock") << QStringList{"apsTime:240102153045"} << "apsTime" << "02.01.2024 15:30:45";
        QTest::newRow("error counters") << QStringList{"apsErr|3 0 12|"} << "status"
                                        << "connection status: timeout=3, nak=0, checksum=12";
        QTest::newRow("too few counters") << QStringList{"apsErr|3 0|"} << "status" << "";
        QTest::newRow("version of lower-case name") << QStringList{"ver:\"A1\""} << "Ver" << "";
        QTest::newRow("version") << QStringList{"Ver:\"A1\""} << "Ver" << "A1";
        QTest::newRow("serials") << QStringList{"apsSN:5;wprSN:6"} << "wprSN" << "6";
        // The "$" is dropped from the status word, and wprTRX in the same reply does not disturb
        // it.
        QTest::newRow("status word") << QStringList{"wprRTSX:$00C1;wprTRX:71.5"} << "wprRTSX" << "00C1";
    }
    void wprReplies()
    {
        QFETCH(QStringList, replies);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        tool::ResWprTestDlg window;
        for (const QString& line : replies)
            reply(*bus, "WPRx23", line.toStdString());
        // "status" selects the status label; any other value names a field.
        const QString actual = shown == QLatin1String("status") ? window.statusLabel()->text() : field(window, qPrintable(shown));
        QCOMPARE(actual, text);
    }

    void wprDataSetsOnlyEightValues()
    {
        tool::ResWprTestDlg window;
        const char* names[] = {"ATBHX", "PDBHX", "ATBSHX", "PDBSHX", "ATBLX", "PDBLX", "ATBSLX", "PDBSLX"};
        reply(*bus, "WPRx23", "wprData|1.5 2 3 4 5 6 7 -8|");
        for (int i = 0; i < 8; ++i)
            QCOMPARE(channel(window, names[i]), i == 0 ? 1.5 : i == 7 ? -8.0 : i + 1.0);
        // A seven-value reply, its name in capitals, leaves all eight channels null and the first
        // cell empty.
        reply(*bus, "WPRx23", "WPRDATA|1 2 3 4 5 6 7|");
        for (const char* name : names)
            QCOMPARE(channel(window, name), MwdNullValue);
        QCOMPARE(cell(window, 0, 0), QString());
    }

    // Five ticks at one clock time send the five WPR entries once each, in table order, the first
    // to WPRx23Diag01/?.
    void wprRequests()
    {
        tool::ResWprTestDlg window;
        window.setClocks(testsupport::fixedCalendar(kNow), clock);
        for (int i = 0; i < 5; ++i)
            window.onRequestTimer();
        QCOMPARE(texts(bus->sentMessages()), (QStringList{"apsErr?", "wprData?", "wprRTSX?;wprTRX?;wprTIMX?;wprTime?",
                                                          "ver;apsSN?;wprSN?;wprVer?", "apsTime?;wprTimU?"}));
        QCOMPARE(bus->sentMessages().front().address, std::string("WPRx23Diag01/?"));
    }

    void centerfireReplies()
    {
        tool::ResCenterfireTestDlg window;
        // An RCCD block carries name:value pairs between bars; channel names set channels, and
        // Gama fills its field.
        reply(*bus, "Ctf123", "RCCD|CCA1:0.5;CCP4:0.07;Gama:55|");
        QCOMPARE(channel(window, "CCA1"), 0.5);
        QCOMPARE(channel(window, "CCP4"), 0.07);
        QCOMPARE(field(window, "Gama"), QStringLiteral("55"));
        // R41PH is derived from CCP4 0.07 and shown with two decimals in row 3's Rp cell.
        QCOMPARE(qRound(channel(window, "R41PH") * 100), 249946);
        QCOMPARE(cell(window, 3, 1), QStringLiteral("2499.46"));
        // "____" in place of the name is taken. $10 is hex for 16, HKD's quoted text goes to the
        // status label, and Time is shown as day.month.year.
        reply(*bus, "____23", "CCA1:$10;HKD:\"12 V ok\";Time:240102153045;SN:77;ASW:R1.2");
        QCOMPARE(channel(window, "CCA1"), 16.0);
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("12 V ok"));
        QCOMPARE(field(window, "Time"), QStringLiteral("02.01.2024 15:30:45"));
        QCOMPARE(field(window, "SN"), QStringLiteral("77"));
        QCOMPARE(field(window, "ASW"), QStringLiteral("R1.2"));
        reply(*bus, "____24", "SN:78"); // another address
        QCOMPARE(field(window, "SN"), QStringLiteral("77"));
        // An unreadable channel value gives 0, not null, and an unknown name such as CCA is
        // ignored.
        reply(*bus, "____23", "CCA1:x;CCA:5");
        QCOMPARE(channel(window, "CCA1"), 0.0);
    }

    // Only what the operator types is explained.
    void centerfireStatusRegister_data()
    {
        // 0041 sets two described bits and is marked in red; 4000 sets a bit without description
        // and is not; text that is not hex gives "Bad input".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("fault");
        QTest::newRow("two bits") << "0041"
                                  << QStringList{"$0041 - Fault or warning has occurred", "ReLR - Lower Receiver",
                                                 "ReBV - Low Battery Warning"}
                                  << true;
        QTest::newRow("bit without description") << "4000" << QStringList{"$4000 - No faults or warnings"} << false;
        QTest::newRow("not a number") << "xyz" << QStringList{"<p>Bad input</p>"} << false;
    }
    void centerfireStatusRegister()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, said);
        QFETCH(bool, fault);
        tool::ResCenterfireTestDlg window;
        auto* status = window.findChild<myButtonLineEdit*>(QStringLiteral("ReSR"));
        QVERIFY(status);
        // A value from the bus fills the field without a tooltip and keeps the information icon.
        reply(*bus, "____23", "ReSR:0041");
        QCOMPARE(status->text(), QStringLiteral("0041"));
        QCOMPARE(status->toolTip(), QString());
        QVERIFY(sameIcon(status->button()->icon(), ":icons/information-balloon.png"));
        // The field is cleared so keyClicks types the whole value; the tooltip then opens with the
        // register's title and the What's This text repeats it.
        status->clear();
        QTest::keyClicks(status, typed);
        QVERIFY(status->toolTip().startsWith(QStringLiteral("<html><body><p><b>ReSR</b> - Resistivity Status Register")));
        for (const QString& text : said)
            QVERIFY2(status->toolTip().contains(text), qPrintable(status->toolTip()));
        QCOMPARE(status->toolTip().contains(QStringLiteral("#FF0000")), fault);
        QCOMPARE(status->whatsThis(), status->toolTip());
        // The button icon turns into the exclamation mark only when the typed value is marked in
        // red.
        QVERIFY(sameIcon(status->button()->icon(), fault ? ":icons/exclamation.png" : ":icons/information-balloon.png"));
    }

    // "ver;" each second until the adapter's version is known, then by version.
    void korvetCycle_data()
    {
        // Version 1.5.3 asks eight GV channels plus ResTSn, and 1.4 asks four channels without
        // ResTSn. A version text that starts with the V marker gets the four-channel cycle too.
        QTest::addColumn<std::string>("version");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("identity");
        QTest::newRow("1.5.3") << std::string("ver:\"Tool V1.5.3\"") << "GV0?;GV1?;GV2?;GV3?;GV4?;GV5?;GV6?;GV7?"
                               << "ResSN?;ResTSn?;Time?;AcqRes!";
        QTest::newRow("1.4.0") << std::string("VER:\"ADP V1.4\"") << "GV0?;GV1?;GV2?;GV3?"
                               << "ResSN?;Time?;AcqRes!";
        QTest::newRow("marker first") << std::string("ver:\"V1.5.3\"") << "GV0?;GV1?;GV2?;GV3?"
                                      << "ResSN?;Time?;AcqRes!";
    }
    void korvetCycle()
    {
        QFETCH(std::string, version);
        QFETCH(QString, channels);
        QFETCH(QString, identity);
        tool::ResKorvetTestDlg window;
        window.onRequestTimer();
        window.onRequestTimer();
        // Until a version arrives, each tick sends "ver;", 1000 ms apart.
        QCOMPARE(texts(bus->sentMessages()), (QStringList{"ver;", "ver;"}));
        QCOMPARE(bus->sentMessages().front().address, std::string("bRes23Diag01/?"));
        QCOMPARE(requestTimer(window)->interval(), 1000);
        reply(*bus, "bRes23", version);
        // After the version, steps 2 to 9 go identity, identity, channels, identity three times,
        // channels, identity: the channel request goes out every fourth tick.
        for (int step = 2; step <= 9; ++step)
            window.onRequestTimer();
        QCOMPARE(texts(bus->sentMessages().mid(2)),
                 (QStringList{identity, identity, channels, identity, identity, identity, channels, identity}));
    }

    void korvetChannelsWithTheWellsBias()
    {
        // The well is made here because the test writes its BHC setting, and the window is built
        // only after that setting exists.
        TempProject well;
        QVERIFY(setProjectSettingValue("BHC", QByteArray(R"({"res_korvet":{"P06H":{"bias":1,"offset":0}}})")));
        tool::ResKorvetTestDlg window;
        reply(*bus, "bRes23", "ver:\"Korvet V1.5.3\"");
        // One byte per version part: 1.5.3 is 0x10503.
        QCOMPARE(window.adapterVersion(), 0x10503u);
        const std::string incomplete = "GV0:2988;GV1:2000;GV2:3000;GV3:4000;GV4:0;GV5:0;GV6:0";
        // No channel is set until GV0 to GV7 have all arrived with values; an empty GV7 counts as
        // missing.
        reply(*bus, "bRes23", incomplete);
        QCOMPARE(channel(window, "P06H"), MwdNullValue);
        reply(*bus, "bRes23", incomplete + ";GV7:");
        QCOMPARE(channel(window, "P06H"), MwdNullValue); // an empty value answers nothing
        reply(*bus, "bRes23", incomplete + ";GV7:5");

        // A separate Korvet tool decodes GV0 alone, and its second entry must equal what the
        // window put in P06H.
        tool::ResKorvetTool korvet;
        std::vector<VarValue> decoded{{"GV0", 2988, {}}};
        korvet.decode(decoded);
        QCOMPARE(decoded.size(), size_t(2));
        QCOMPARE(channel(window, "P06H"), decoded[1].value);
        // Loading the well's bias reproduces RP06H, and loading nothing changes the result, which
        // shows the window used the well's setting.
        korvet.correction->load(QJsonObject{{"P06H", QJsonObject{{"bias", 1}, {"offset", 0}}}});
        const double rp = korvet.correction->compute(decoded[1].value, 0);
        QCOMPARE(channel(window, "RP06H"), rp);
        QVERIFY(rp != MwdNullValue);
        korvet.correction->load(QJsonValue());
        QVERIFY(korvet.correction->compute(decoded[1].value, 0) != rp); // the bias counts
        // Row 0's Rp cell shows that value with two decimals.
        QCOMPARE(cell(window, 0, 1), valueToText(rp, 2));
    }

    // With 1.5.3 and two serials, the adapter label shows ResSN with the version and the tool
    // label shows ResTSn. With 1.4 the adapter shows the version and the tool shows ResSN. An
    // unreadable serial shows #0000 and a short Time gives n/a. Without a version, or with 1.5.3
    // but no ResTSn, all three stay n/a.
    void korvetLabels_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("labels"); // adapter, tool, date
        QTest::newRow("two serials") << QStringList{"ver:\"Tool V1.5.3\"", "ResSN:42;ResTSn:7;Time:240102153045"}
                                     << QStringList{"#0042 (v1.5.3)", "#0007", "02.01.2024 15:30:45"};
        QTest::newRow("one serial") << QStringList{"ver:\"ADP V1.4\"", "ResSN:42;Time:240102153045"}
                                    << QStringList{"1.4.0", "#0042", "02.01.2024 15:30:45"};
        QTest::newRow("unreadable") << QStringList{"ver:\"Tool V1.5.3\"", "ResSN:x;ResTSn:7;Time:2401"}
                                    << QStringList{"#0000 (v1.5.3)", "#0007", "n/a"};
        QTest::newRow("version unknown") << QStringList{"ResSN:42;ResTSn:7;Time:240102153045"}
                                         << QStringList{"n/a", "n/a", "n/a"};
        QTest::newRow("second serial missing") << QStringList{"ver:\"Tool V1.5.3\"", "ResSN:42;Time:240102153045"}
                                               << QStringList{"n/a", "n/a", "n/a"};
    }
    void korvetLabels()
    {
        QFETCH(QStringList, replies);
        QFETCH(QStringList, labels);
        tool::ResKorvetTestDlg window;
        for (const QString& text : replies)
            reply(*bus, "bRes23", text.toStdString());
        QCOMPARE((QStringList{labelText(window, "adapter"), labelText(window, "tool"), labelText(window, "date")}),
                 labels);
    }

    // Two Ok answers are queued before the two triggers because each opens a message box; the
    // second must report the track exists, and only one trackInserted is emitted.
    void addLwdTrackOnce()
    {
        TempProject well;
        testsupport::ModalAnswerer modal;
        tool::ResVererTestDlg window;
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        modal.clickNext(QMessageBox::Ok);
        modal.clickNext(QMessageBox::Ok);
        menuAction(window, QStringLiteral("&Add LWD track"))->trigger();
        menuAction(window, QStringLiteral("&Add LWD track"))->trigger();
        QVERIFY(modal.waitAllAnswered());
        const QString title = QStringLiteral("LWD diagnostics - Resistivity VERER");
        QCOMPARE(modal.seen(), (QStringList{title + "|LWD track added", title + "|LWD track already exists"}));
        QCOMPARE(inserted.size(), 1);
        const int trackId = inserted.at(0).at(0).toInt();
        // The inserted track's header must hold every column of the window's header.
        QVERIFY(MwdTables::instance()->header(trackId)->containsAll(*window.header()));
    }

    // The operator is told when the track cannot be added, with the database's reason.
    void addLwdTrackThatFails()
    {
        TempProject well;
        // The critical log line with the database's reason is expected, so it does not fail the
        // test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("tracks are locked")));
        // An SQLite trigger aborts every insert into track with a known message.
        QVERIFY(testsupport::sqlExec(
            "CREATE TRIGGER locked BEFORE INSERT ON track BEGIN SELECT RAISE(ABORT, 'tracks are locked'); END"));
        testsupport::ModalAnswerer modal;
        tool::ResWprTestDlg window;
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        modal.clickNext(QMessageBox::Ok);
        // Called directly; the single box must name the failure and quote the reason, and no
        // insert signal may follow.
        window.addLwdTrack();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen().size(), 1);
        QVERIFY2(modal.seen().front().startsWith(
                     QStringLiteral("LWD diagnostics - Resistivity APS WPR|Cannot add the LWD track: ")),
                 qPrintable(modal.seen().front()));
        QVERIFY2(modal.seen().front().contains(QStringLiteral("tracks are locked")), qPrintable(modal.seen().front()));
        QCOMPARE(inserted.size(), 0);
    }

    // The operator's road: the current bit run's tool answers on the bus, the
    // window shows it and adds its track to the well file.
    void vererEndToEnd()
    {
        TempProject well;
        MwdBitruns* runs = MwdBitruns::instance();
        const int runId = runs->current()->id();
        // Setting the current bit run's rpModel to 3 makes resistivityTestDlgMeta choose the VERER
        // window, as windowsByKind shows.
        QVERIFY(testsupport::sqlExec(QStringLiteral("UPDATE br SET rpModel=3 WHERE brId=%1").arg(runId)));
        runs->reload(runId);
        QCOMPARE(runs->existingCurrent()->rpModel, 3);
        // This BHC setting names only a Korvet channel.
        QVERIFY(setProjectSettingValue("BHC", QByteArray(R"({"res_korvet":{"P06H":{"bias":2,"offset":0}}})")));

        // The scripted tool answers at RESv26. Its 14-value ResVal puts 25.5 in RTmp and 61.25 in
        // RIAv.
        testsupport::ScriptedMwdTool verer("RESv26");
        verer.setVersion("V2.1");
        verer.set("ResSN:17");
        verer.set("ResId|1 2 3 4 5 6 7 8 9 10|");
        verer.set("Time:\"240102153045\"");
        verer.set("ResVal|7000 5100 7500 4000 6000 3000 1000 1200 1500 900 1100 800 25.5 61.25|");
        bus->setTool(verer.responder());

        auto* window = qobject_cast<tool::ResVererTestDlg*>(
            showWindowByMeta(tool::resistivityTestDlgMeta(runs->existingCurrent()->rpModel)));
        QVERIFY(window);
        // Owns the shown window and deletes it when the test returns.
        const std::unique_ptr<QWidget> closing(window);
        window->setClocks(testsupport::fixedCalendar(kNow), clock);
        for (int tick = 0; tick < 5; ++tick)
            window->onRequestTimer();
        // Waits until the time field and status are filled, in case the answers arrive after the
        // ticks return.
        QTRY_VERIFY(!field(*window, "Time").isEmpty() && !window->statusLabel()->text().isEmpty());

        const QStringList requests{"ASW?", "ResSN?", "ResId?", "Time?", "ResVal?;AcqRes!"};
        QCOMPARE(texts(bus->sentMessages()), requests);
        QStringList asked;
        // The tool must have seen the same requests, in the same order, each at RESv26Diag01/?.
        for (const QMixMessage& request : verer.requests()) {
            QCOMPARE(request.address, std::string("RESv26Diag01/?"));
            asked << QString::fromStdString(request.text);
        }
        QCOMPARE(asked, requests);

        QCOMPARE(field(*window, "ASW"), QStringLiteral("V2.1"));
        QCOMPARE(field(*window, "ResSN"), QStringLiteral("17"));
        QCOMPARE(field(*window, "t_serial"), QStringLiteral("01020304"));
        QCOMPARE(field(*window, "t_version"), QStringLiteral("07 (08.09.0A)"));
        QCOMPARE(field(*window, "Time"), QStringLiteral("02.01.2024 15:30:45"));
        QCOMPARE(window->statusLabel()->text(), QStringLiteral("RIAv=61.25  RTmp=25.5"));
        const tool::AbstractTool* registered = tool::findToolByName(tool::toolRegistryInstance(), "res_verer");
        // PL_VK is 1000/100 = 10 and AL_VK is 7000/10000 = 0.7. Their Rp and Ra come from the
        // registered correction with indexes 6 and 0.
        QCOMPARE(cell(*window, 0, 0), QStringLiteral("10.0000"));
        QCOMPARE(cell(*window, 0, 1), valueToText(registered->correction->compute(10.0, 6), varDecimals("ROPL", 2)));
        QCOMPARE(cell(*window, 0, 2), QStringLiteral("0.7000"));
        QCOMPARE(cell(*window, 0, 3), valueToText(registered->correction->compute(0.7, 0), varDecimals("ROAL", 2)));

        testsupport::ModalAnswerer modal;
        modal.clickNext(QMessageBox::Ok);
        modal.clickNext(QMessageBox::Ok);
        // Added twice: the second call only reports that the track exists.
        window->addLwdTrack();
        window->addLwdTrack();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen().last(), QStringLiteral("LWD diagnostics - Resistivity VERER|LWD track already exists"));

        QStringList columns{"Date", "MD", "TVD"};
        for (const VarDesc& variable : registered->variables())
            columns << QString::fromStdString(variable.name);
        // The 24 VERER variables plus Date, MD and TVD.
        QCOMPARE(columns.size(), 27);
        // Reads the stored column names from the well file through the sqlite command line,
        // ordered by position in the trackCols JSON array; they must match the registry's order.
        const QStringList stored = testsupport::sqliteCli(
            well.filePath(), "SELECT json_extract(c.value, '$.name') FROM track AS t, json_each(CAST(t.trackCols AS TEXT)) "
                                 "AS c WHERE t.trackName = 'Resistivity VERER' ORDER BY c.key;");
        QCOMPARE(stored, columns);
        QCOMPARE(testsupport::sqliteCli(well.filePath(),
                                        "SELECT trackLev0, trackLev1 FROM track WHERE trackName = 'Resistivity VERER';"),
                 QStringList{"1|2"});
    }

private:
    // Held for the whole run, so it outlives every test function.
    std::unique_ptr<TempProject> sharedWell;
    // Replaced in init and reset in cleanup, so each test sees only its own messages.
    std::unique_ptr<FakeToolTransport> bus;
    // Handed to windows through setClocks; only the test moves it, with advanceMs.
    std::shared_ptr<testsupport::ManualLinkClock> clock;
};

VELMORA_TEST_MAIN(TestResistivityDiagnostics)
#include "tst_downhole_resistivity_diagnostics.moc"
