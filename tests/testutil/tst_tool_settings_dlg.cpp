// The test script's properties dialog: what it shows of a configuration and
// hands back, its column list actions, the row move and the script colouring.
#include "base/Settings.h"
#include "tests/support/TestMain.h"
#include "testutil/ModelRowMove.h"
#include "testutil/ScriptHighlighter.h"
#include "testutil/ToolDataModel.h"
#include "testutil/ToolSettingsDlg.h"
#include "tests/support/WidgetLookup.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

#include <limits>

using testsupport::child;
using testutil::ScriptHighlighter;
using testutil::ToolConfig;
using testutil::ToolSettingsDlg;

namespace {

enum class Colour { Plain, Comment, Variable, Other };

// Builds the configuration most tests start from. It has a two-query request, a script whose first
// line is a comment, three columns with an empty name in the middle, and period polling every 2500
// ms, which the dialog is expected to show as 2.5 s.
ToolConfig gammaConfig()
{
    ToolConfig config;
    config.addr = "25";
    config.request = "GamaCPS?;GamaHV?";
    config.expr = "# gamma\nCPS := GamaCPS;\nHV := GamaHV;";
    config.cols = {"CPS", "", "HV"};
    config.poll_mode = ToolConfig::Period;
    config.poll_ms = 2500;
    return config;
}

// Returns count names, "c0" up to "c(count-1)". A count of 1000 fills the column list to the size
// at which Insert is expected to turn off, and 0 gives an empty list.
QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("c%1").arg(i));
    return names;
}

// Reads the names straight from the table's model. The cast assumes "tableView" is backed by a
// QStringListModel; any other model gives a null pointer here.
QStringList columnNames(ToolSettingsDlg& dialog)
{
    return qobject_cast<QStringListModel*>(child<QTableView>(&dialog, "tableView")->model())->stringList();
}

// Returns the same model as columnNames, so a test can rename columns with setData as an edit in
// the view would.
QStringListModel* columnModel(ToolSettingsDlg& dialog)
{
    return qobject_cast<QStringListModel*>(child<QTableView>(&dialog, "tableView")->model());
}

// Sets the table's current index and selects it with ClearAndSelect. Row -1 yields an invalid
// index, which clears the current row; that is how the tests reach "no current row" after one was
// set.
void makeCurrent(ToolSettingsDlg& dialog, int row)
{
    QTableView* view = child<QTableView>(&dialog, "tableView");
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// Clicks a button of the dialog's "bb" box the way a user would, so the Ok, Apply and Cancel
// handlers run as they do in use.
void clickButton(ToolSettingsDlg& dialog, QDialogButtonBox::StandardButton which)
{
    child<QDialogButtonBox>(&dialog, "bb")->button(which)->click();
}

// The emitted configurations, read back.
QList<QCborMap> emitted(const QSignalSpy& spy)
{
    // Each emission carries one argument, a QCborValue, which is turned into a map; a value that
    // is not a map gives an empty map.
    QList<QCborMap> maps;
    for (const QList<QVariant>& arguments : spy)
        maps.append(arguments.at(0).value<QCborValue>().toMap());
    return maps;
}

// Presses Ok with a spy attached and returns the first emitted map. If nothing was emitted,
// value(0) falls back to an empty map, so the caller's compare fails rather than crashing.
QCborMap okMap(ToolSettingsDlg& dialog)
{
    QSignalSpy spy(&dialog, &ToolSettingsDlg::settingsChanged);
    clickButton(dialog, QDialogButtonBox::Ok);
    return emitted(spy).value(0);
}

// Finds the block holding position and turns the document position into an offset within that
// block. It then keeps the format of the last layout range covering that offset; with no covering
// range the default format stays. For example, in "# first line\nGt := Ax", position 13 is block 1
// at offset 0.
Colour colourAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int offset = position - block.position();
    QTextCharFormat format;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            format = range.format;
    // Variable means dark blue, weight 700 and not italic; Comment means dark green and italic.
    // Variable is tested first, and the highlighting cases expect a name inside a comment to
    // report Variable.
    if (format.foreground().color() == QColor(Qt::darkBlue) && format.fontWeight() == 700 && !format.fontItalic())
        return Colour::Variable;
    if (format.foreground().color() == QColor(Qt::darkGreen) && format.fontItalic())
        return Colour::Comment;
    // Anything else with a foreground brush set is Other. A character no rule touched has no brush
    // and is Plain.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? Colour::Other : Colour::Plain;
}

// Reads the colour from the document of the dialog's own script editor, "eExpr", which the
// dialog's highlighter colours.
Colour colourAt(ToolSettingsDlg& dialog, int position)
{
    return colourAt(*child<QPlainTextEdit>(&dialog, "eExpr")->document(), position);
}

// Refuses every insertion, as a read-only model does.
class FixedRowsModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Reports failure for every insertion and leaves the list as it was, so moveModelRows can be
    // checked against a model that refuses to make room.
    bool insertRows(int, int, const QModelIndex& = {}) override { return false; }
};

} // namespace

// Registers Colour as a metatype so it can serve as a QTest data column and be compared by QTEST.
Q_DECLARE_METATYPE(Colour)

class ToolSettingsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Fixes the organization and application names before any dialog is built, so the layout
    // settings written and read in closingStoresTheLayout go to one known store.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
    }

    // Loads gammaConfig and checks what each field shows. An untouched dialog must then emit, on
    // Ok, a map equal to the input, so nothing is lost on the way through, and it must end
    // Accepted.
    void showsAConfigurationAndHandsItBack()
    {
        const ToolConfig config = gammaConfig();
        ToolSettingsDlg dialog(config.toCbor());
        QCOMPARE(child<QLineEdit>(&dialog, "eAddr")->text(), QStringLiteral("25"));
        QCOMPARE(child<QComboBox>(&dialog, "ePollMode")->currentText(), QStringLiteral("Period"));
        QCOMPARE(child<QDoubleSpinBox>(&dialog, "ePollInterval")->value(), 2.5);
        QCOMPARE(child<QLineEdit>(&dialog, "eReq")->text(), QStringLiteral("GamaCPS?;GamaHV?"));
        QCOMPARE(child<QPlainTextEdit>(&dialog, "eExpr")->toPlainText(), QString::fromUtf8(config.expr));
        QCOMPARE(columnNames(dialog), (QStringList{"CPS", "", "HV"}));
        // Empty names are kept, in their place.
        QCOMPARE(okMap(dialog), config.toCbor());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Each row gives a stored poll_ms and poll_mode, what the dialog should show (seconds and
    // combo index), and what Ok should store back.
    void loadedPeriodsShowAndComeBack_data()
    {
        QTest::addColumn<int>("pollMs");
        QTest::addColumn<int>("pollMode");
        QTest::addColumn<double>("shownSeconds");
        QTest::addColumn<int>("shownMode");
        QTest::addColumn<int>("storedMs");
        QTest::addColumn<int>("storedMode");
        QTest::newRow("two and a half seconds") << 2500 << 1 << 2.5 << 1 << 2500 << 1;
        // 1234 ms shows as 1.23 s. The cut 4 ms do not come back, so Ok stores 1230.
        QTest::newRow("milliseconds are cut to hundredths") << 1234 << 1 << 1.23 << 1 << 1230 << 1;
        // The shortest period that is polled.
        QTest::newRow("negative period shows 1 s") << -1000 << 0 << 1.0 << 0 << 1000 << 0;
        // 500 ms is below the shortest polled period, so it is shown as 1 s and stored as 1000 ms.
        QTest::newRow("half a second shows 1 s") << 500 << 1 << 1.0 << 1 << 1000 << 1;
        // The int maximum, 2147483647 ms, shows as 2147483.65 s after cutting to hundredths. Ok
        // still stores the int maximum rather than 2147483650 ms, which would not fit in an int.
        QTest::newRow("longest period") << std::numeric_limits<int>::max() << 1 << 2147483.65 << 1
                                        << std::numeric_limits<int>::max() << 1;
        // Modes 2 and -1 match no combo item. The combo shows index -1, and Ok stores 0, the mode
        // whose item is "None".
        QTest::newRow("unknown poll mode selects nothing") << 3000 << 2 << 3.0 << -1 << 3000 << 0;
        QTest::newRow("negative poll mode selects nothing") << 3000 << -1 << 3.0 << -1 << 3000 << 0;
    }

    // Writes the row's values into the configuration before the dialog is built from it. The test
    // then reads the widgets and the map Ok emits.
    void loadedPeriodsShowAndComeBack()
    {
        QFETCH(int, pollMs);
        QFETCH(int, pollMode);
        ToolConfig config = gammaConfig();
        config.poll_ms = pollMs;
        config.poll_mode = pollMode;
        ToolSettingsDlg dialog(config.toCbor());
        QTEST(child<QDoubleSpinBox>(&dialog, "ePollInterval")->value(), "shownSeconds");
        QTEST(child<QComboBox>(&dialog, "ePollMode")->currentIndex(), "shownMode");
        const QCborMap stored = okMap(dialog);
        QTEST(int(stored.value(QStringLiteral("poll_ms")).toInteger()), "storedMs");
        QTEST(int(stored.value(QStringLiteral("poll_mode")).toInteger()), "storedMode");
    }

    // Rows of a typed interval in seconds and the poll_ms Ok should store.
    void typedIntervalsAreWholeMilliseconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("storedMs");
        // 2.01 has no exact double and lies just below it, so 2.01 × 1000 is 2009.999…, and
        // cutting to whole milliseconds gives 2009.
        QTest::newRow("2.01 s is just below 2010 ms") << 2.01 << 2009;
        QTest::newRow("2.5 s") << 2.5 << 2500;
        // Nothing shorter than the shortest period that is polled.
        QTest::newRow("0.25 s polls every second") << 0.25 << 1000;
        // Zero is raised to the same 1000 ms floor as 0.25 s.
        QTest::newRow("zero") << 0.0 << 1000;
        QTest::newRow("a long period that fits") << 2147483.5 << 2147483500;
        // 3,000,000 s is 3,000,000,000 ms, past the int range, so it is held at the int maximum,
        // as is 99999999 s below.
        QTest::newRow("3,000,000 s keeps the longest period") << 3000000.0 << std::numeric_limits<int>::max();
        QTest::newRow("the field's largest value") << 99999999.0 << std::numeric_limits<int>::max();
    }

    // setValue goes through the spin box, so its range and decimals apply to the value before Ok
    // converts it.
    void typedIntervalsAreWholeMilliseconds()
    {
        QFETCH(double, seconds);
        ToolSettingsDlg dialog(gammaConfig().toCbor());
        child<QDoubleSpinBox>(&dialog, "ePollInterval")->setValue(seconds);
        QTEST(int(okMap(dialog).value(QStringLiteral("poll_ms")).toInteger()), "storedMs");
    }

    // Checks the form for keyboard use: each mnemonic label's buddy, the focus order of six
    // fields, the two poll modes with data 0 and 1, the row panel inside the splitter, and a
    // fixed-pitch 10-point script editor that does not wrap.
    void theFormIsLaidOutForTheKeyboard()
    {
        ToolSettingsDlg dialog(gammaConfig().toCbor());
        QCOMPARE(dialog.objectName(), QStringLiteral("ToolSettingsDlg"));
        const QList<QPair<const char*, const char*>> buddies = {
            {"&Address:", "eAddr"}, {"&Poll mode:", "ePollMode"}, {"&Interval:", "ePollInterval"}, {"&Request:", "eReq"}};
        // Labels are matched on their full text, ampersand included, so changing a mnemonic letter
        // changes what this loop must find.
        for (const auto& [text, field] : buddies) {
            const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [text = text](QLabel* l) { return l->text() == QLatin1String(text); });
            QVERIFY2(label != labels.end(), text);
            QCOMPARE((*label)->buddy(), child<QWidget>(&dialog, field));
        }

        const QStringList fields = {"eAddr", "ePollMode", "ePollInterval", "eReq", "tableView", "eExpr"};
        QStringList order;
        QWidget* widget = child<QWidget>(&dialog, "eAddr");
        // Walks the focus chain from eAddr and records each listed field the first time it is met.
        // The chain wraps around, so the loop stops once all six are found or after 1000 steps. A
        // field missing from the chain leaves order short, and the compare fails.
        for (int step = 0; step < 1000 && order.size() < fields.size(); ++step, widget = widget->nextInFocusChain())
            if (fields.contains(widget->objectName()) && !order.contains(widget->objectName()))
                order.append(widget->objectName());
        QCOMPARE(order, fields);

        auto* mode = child<QComboBox>(&dialog, "ePollMode");
        QCOMPARE(mode->count(), 2);
        QCOMPARE(mode->itemText(0), QStringLiteral("None"));
        QCOMPARE(mode->itemData(0).toInt(), 0);
        QCOMPARE(mode->itemText(1), QStringLiteral("Period"));
        QCOMPARE(mode->itemData(1).toInt(), 1);
        QVERIFY(child<QSplitter>(&dialog, "hs")->isAncestorOf(child<QWidget>(&dialog, "rowPanel")));

        auto* script = child<QPlainTextEdit>(&dialog, "eExpr");
        QVERIFY(QFontInfo(script->font()).fixedPitch());
        QCOMPARE(script->font().pointSize(), 10);
        QCOMPARE(script->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Requires each of the four row actions, in this order, to be parented to the table, carry an
    // icon, drive its tool button inside "rowPanel", and show in the table's context menu through
    // ActionsContextMenu.
    void rowActionsServeTheColumnList()
    {
        ToolSettingsDlg dialog(gammaConfig().toCbor());
        QTableView* view = child<QTableView>(&dialog, "tableView");
        QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
        const QList<QPair<const char*, const char*>> actions = {
            {"actionInsert", "btnIns"}, {"actionDelete", "btnDel"}, {"actionMoveUp", "btnUp"}, {"actionMoveDown", "btnDown"}};
        // The order of actions() matters, because later tests reach insert, delete, up and down by
        // index 0 to 3.
        QCOMPARE(view->actions().size(), actions.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QAction* action = view->actions().at(i);
            QCOMPARE(action->objectName(), QString::fromLatin1(actions[i].first));
            QCOMPARE(action->parent(), view);
            QVERIFY(!action->icon().isNull());
            QCOMPARE(child<QToolButton>(&dialog, actions[i].second)->defaultAction(), action);
            QVERIFY(child<QWidget>(&dialog, "rowPanel")->isAncestorOf(child<QToolButton>(&dialog, actions[i].second)));
        }
        // Insert, Delete and Alt+arrows are also editing keys in the text fields;
        // rowKeysActOnlyInTheColumnList checks that they reach these actions only from the table.
        QCOMPARE(view->actions().at(0)->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(view->actions().at(1)->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(view->actions().at(2)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
        QCOMPARE(view->actions().at(3)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
    }

    // With the dialog just opened and no current row set, all four actions are expected to be on.
    // That holds even for Insert on a full list and for Delete, Up and Down on an empty one; the
    // narrower states below appear only after the current row changes.
    void allRowActionsStartEnabled_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty list") << 0;
        QTest::newRow("full list") << 1000;
    }

    void allRowActionsStartEnabled()
    {
        QFETCH(int, count);
        ToolConfig config = gammaConfig();
        config.cols = numberedNames(count);
        ToolSettingsDlg dialog(config.toCbor());
        for (QAction* action : child<QTableView>(&dialog, "tableView")->actions())
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    // Up needs a row above the current row, Down a row below it, and Delete needs a current row.
    // Insert needs fewer than 1000 names, so it is on with 999 rows and off with 1000.
    void rowActionsFollowTheCurrentRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("first of three") << 3 << 0 << true << true << false << true;
        QTest::newRow("middle of three") << 3 << 1 << true << true << true << true;
        QTest::newRow("last of three") << 3 << 2 << true << true << true << false;
        QTest::newRow("the only one") << 1 << 0 << true << true << false << false;
        QTest::newRow("no current row") << 3 << -1 << true << false << false << false;
        QTest::newRow("one below the limit") << 999 << 998 << true << true << true << false;
        QTest::newRow("full list, another row") << 1000 << 5 << false << true << true << true;
        QTest::newRow("full list, last row") << 1000 << 999 << false << true << true << false;
        QTest::newRow("full list, no current row") << 1000 << -1 << false << false << false << false;
    }

    void rowActionsFollowTheCurrentRow()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        ToolConfig config = gammaConfig();
        config.cols = numberedNames(count);
        ToolSettingsDlg dialog(config.toCbor());
        // From another row, so that the current row changes in every case.
        makeCurrent(dialog, current == 0 ? -1 : 0);
        // For current -1 this sets row 0 and then clears it; for current 0 the detour goes through
        // no current row first.
        makeCurrent(dialog, current);
        QTableView* view = child<QTableView>(&dialog, "tableView");
        QTEST(view->actions().at(0)->isEnabled(), "insert");
        QTEST(view->actions().at(1)->isEnabled(), "remove");
        QTEST(view->actions().at(2)->isEnabled(), "up");
        QTEST(view->actions().at(3)->isEnabled(), "down");
    }

    // With 1000 names Insert starts off. Deleting row 5 leaves 999, and the removal itself has to
    // turn Insert back on.
    void deletingFromAFullListAllowsInsertAgain()
    {
        ToolConfig config = gammaConfig();
        config.cols = numberedNames(1000);
        ToolSettingsDlg dialog(config.toCbor());
        makeCurrent(dialog, 5);
        QAction* insert = child<QTableView>(&dialog, "tableView")->actions().at(0);
        QVERIFY(!insert->isEnabled());
        child<QTableView>(&dialog, "tableView")->actions().at(1)->trigger();
        QCOMPARE(columnNames(dialog).size(), 999);
        QVERIFY(insert->isEnabled());
    }

    // Shows and activates the dialog so that key presses go through real focus and shortcut
    // handling. Insert and Delete in the script, and Insert and Alt+Up in the request field, must
    // act on the text only and leave the column list as loaded.
    void rowKeysActOnlyInTheColumnList()
    {
        ToolSettingsDlg dialog(gammaConfig().toCbor());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableView* view = child<QTableView>(&dialog, "tableView");
        makeCurrent(dialog, 0);

        auto* script = child<QPlainTextEdit>(&dialog, "eExpr");
        script->setFocus();
        script->moveCursor(QTextCursor::Start);
        QTest::keyClick(script, Qt::Key_Insert);
        QTest::keyClick(script, Qt::Key_Delete);
        // Delete at the start removed the script's first byte, the '#', and the Insert before it
        // changed nothing.
        QCOMPARE(script->toPlainText(), QString::fromUtf8(gammaConfig().expr.mid(1)));
        auto* request = child<QLineEdit>(&dialog, "eReq");
        request->setFocus();
        QTest::keyClick(request, Qt::Key_Insert);
        QTest::keyClick(request, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(columnNames(dialog), (QStringList{"CPS", "", "HV"}));

        // With focus in the table and row 0 current, Insert adds an empty name at row 1, and that
        // row becomes current. Alt+Down moves it to row 2, where it swaps with the other empty
        // name, and Delete removes it, which restores the list.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Insert);
        QCOMPARE(columnNames(dialog), (QStringList{"CPS", "", "", "HV"}));
        QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(columnNames(dialog), (QStringList{"CPS", "", "HV"}));
    }

    // Rows give the starting names, a current row (-1 for none), the action, the expected names
    // and the expected current row afterwards. Insert goes below the current row, or to the top
    // when there is none, and the new row becomes current. Moves at either end change nothing. A
    // selected value of -2 means the row chosen after a delete is not checked.
    void columnListActions_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<int>("selected");
        const QStringList abc = {"a", "b", "c"};
        QTest::newRow("insert below the current row") << abc << 0 << "actionInsert" << QStringList{"a", "", "b", "c"} << 1;
        QTest::newRow("insert below the last row") << abc << 2 << "actionInsert" << QStringList{"a", "b", "c", ""} << 3;
        QTest::newRow("insert with no current row") << abc << -1 << "actionInsert" << QStringList{"", "a", "b", "c"} << 0;
        QTest::newRow("insert into an empty list") << QStringList() << -1 << "actionInsert" << QStringList{""} << 0;
        QTest::newRow("delete the current row") << abc << 1 << "actionDelete" << QStringList{"a", "c"} << -2;
        QTest::newRow("delete with no current row") << abc << -1 << "actionDelete" << abc << -1;
        QTest::newRow("move the first down") << abc << 0 << "actionMoveDown" << QStringList{"b", "a", "c"} << 1;
        QTest::newRow("move the first up") << abc << 0 << "actionMoveUp" << abc << 0;
        QTest::newRow("move the last up") << abc << 2 << "actionMoveUp" << QStringList{"a", "c", "b"} << 1;
        QTest::newRow("move the last down") << abc << 2 << "actionMoveDown" << abc << 2;
    }

    void columnListActions()
    {
        QFETCH(QStringList, names);
        QFETCH(int, current);
        QFETCH(QString, action);
        QFETCH(int, selected);
        ToolConfig config = gammaConfig();
        config.cols = names;
        ToolSettingsDlg dialog(config.toCbor());
        // A row of -1 leaves the dialog as it opened, with no current row, instead of being passed
        // to makeCurrent.
        if (current >= 0)
            makeCurrent(dialog, current);
        // The action is found by object name among the table's children, which works only because
        // the actions are parented to the view, as rowActionsServeTheColumnList checks.
        child<QTableView>(&dialog, "tableView")->findChild<QAction*>(action)->trigger();
        QTEST(columnNames(dialog), "result");
        QTableView* view = child<QTableView>(&dialog, "tableView");
        if (selected == -2)
            return; // the view chooses the row after a removal
        QCOMPARE(view->currentIndex().row(), selected);
        // The expected row must also be selected, not only current.
        if (selected >= 0)
            QVERIFY(view->selectionModel()->isRowSelected(selected));
    }

    // On abcde, moveModelRows(model, from, to, count) places the block so that it covers index to.
    // Moving down, the block's last row lands at to: 0→3 with two rows gives cdabe. Moving up, its
    // first row lands there: 3→1 gives adebc. The call returns false and changes nothing for an
    // index outside 0..4, a block running past the last row, a count of 0, or 1→2 with three rows.
    // Moving a row onto itself returns true with nothing changed.
    void moveModelRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("result");
        QTest::newRow("one down") << 0 << 1 << 1 << true << "bacde";
        QTest::newRow("one up") << 1 << 0 << 1 << true << "bacde";
        QTest::newRow("the last to the top") << 4 << 0 << 1 << true << "eabcd";
        QTest::newRow("two up") << 3 << 1 << 2 << true << "adebc";
        QTest::newRow("two down") << 0 << 3 << 2 << true << "cdabe";
        QTest::newRow("two down to the end") << 0 << 4 << 2 << true << "cdeab";
        QTest::newRow("onto itself") << 2 << 2 << 1 << true << "abcde";
        QTest::newRow("from below the rows") << 5 << 1 << 1 << false << "abcde";
        QTest::newRow("negative from") << -1 << 1 << 1 << false << "abcde";
        QTest::newRow("to below the rows") << 1 << 5 << 1 << false << "abcde";
        QTest::newRow("negative to") << 1 << -1 << 1 << false << "abcde";
        QTest::newRow("a block past the last row") << 4 << 1 << 2 << false << "abcde";
        QTest::newRow("a target inside the block") << 1 << 2 << 3 << false << "abcde";
        QTest::newRow("no rows") << 1 << 3 << 0 << false << "abcde";
    }

    void moveModelRows()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, count);
        QStringListModel model(QStringList{"a", "b", "c", "d", "e"});
        QTEST(testutil::moveModelRows(&model, from, to, count), "moved");
        QTEST(model.stringList().join(QString()), "result");
    }

    // Moving row 0 to 2 in a 3×2 item model must carry both cells. Afterwards row 2 holds "00" and
    // "01", and the former row 1 has moved up, so (0,1) holds "11".
    void moveModelRowsCarriesEveryColumn()
    {
        QStandardItemModel model(3, 2);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("%1%2").arg(row).arg(column)));
        QVERIFY(testutil::moveModelRows(&model, 0, 2, 1));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("00"));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("01"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("11"));
    }

    // When the model refuses the insertion, moveModelRows returns false and the list keeps both
    // rows in their order.
    void moveModelRowsStopsWhenTheModelRefuses()
    {
        FixedRowsModel model(QStringList{"a", "b"});
        QVERIFY(!testutil::moveModelRows(&model, 0, 1, 1));
        QCOMPARE(model.stringList(), (QStringList{"a", "b"}));
    }

    // Names match only as whole words, taken as literal text. So "Gtx" and "xGt" stay plain, "a.b"
    // does not match "axb", "x(1" matches, spaces and non-ASCII letters work, and an empty name
    // matches nothing. A name inside a comment still reports Variable.
    void highlighting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<Colour>("colour");
        const QStringList gt = {"Gt"};
        QTest::newRow("a name") << gt << "Gt := Ax" << 0 << Colour::Variable;
        QTest::newRow("its end") << gt << "Gt := Ax" << 1 << Colour::Variable;
        QTest::newRow("after a name") << gt << "Gt := Ax" << 3 << Colour::Plain;
        QTest::newRow("a name inside a comment") << gt << "# Gt here" << 2 << Colour::Variable;
        QTest::newRow("the comment around it") << gt << "# Gt here" << 6 << Colour::Comment;
        // In "Ax := 1; # note", offset 9 is the '#', so offset 11, the 'n', is Comment, while
        // offset 0, before the '#', stays Plain.
        QTest::newRow("a comment after code") << gt << "Ax := 1; # note" << 11 << Colour::Comment;
        QTest::newRow("code before a comment") << gt << "Ax := 1; # note" << 0 << Colour::Plain;
        QTest::newRow("a longer word") << gt << "Gtx := 1" << 0 << Colour::Plain;
        QTest::newRow("a word ending in the name") << gt << "xGt := 1" << 1 << Colour::Plain;
        QTest::newRow("a function argument") << gt << "y := sqrt(Gt)" << 10 << Colour::Variable;
        QTest::newRow("a dot is no wildcard") << QStringList{"a.b"} << "axb := 1" << 0 << Colour::Plain;
        QTest::newRow("a name with a dot") << QStringList{"a.b"} << "a.b := 1" << 2 << Colour::Variable;
        QTest::newRow("regular expression characters") << QStringList{"x(1"} << "x(1 + x1" << 0 << Colour::Variable;
        QTest::newRow("a name with a space") << QStringList{"my col"} << "my col := 1" << 3 << Colour::Variable;
        QTest::newRow("non-ASCII letters") << QStringList{QString::fromUtf8("Ток")} << QString::fromUtf8("Ток := 2") << 1 << Colour::Variable;
        QTest::newRow("non-ASCII longer word") << QStringList{QString::fromUtf8("Ток")} << QString::fromUtf8("Токи := 2") << 1 << Colour::Plain;
        QTest::newRow("one of many names") << numberedNames(500) << "y := c417 + 1" << 6 << Colour::Variable;
        QTest::newRow("an empty name colours nothing") << QStringList{""} << "a := 1" << 0 << Colour::Plain;
    }

    void highlighting()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QFETCH(int, position);
        // The first block is a whole comment line, so the Plain cases also show that the comment
        // does not carry over into the next line. Offsets count from the second block's start,
        // found with findBlockByNumber(1).
        QTextDocument document(QStringLiteral("# first line\n") + line);
        ScriptHighlighter highlighter(&document);
        highlighter.setVariables(names);
        // rehighlight runs after setVariables so that the names apply to text already in the
        // document; this test does not depend on setVariables recolouring by itself.
        highlighter.rehighlight();
        const int start = document.findBlockByNumber(1).position();
        QTEST(colourAt(document, start + position), "colour");
    }

    // Pins the two formats to the values colourAt recognises: dark green italic for comments, and
    // dark blue at weight 700 for variables. Changing either means changing colourAt too.
    void theFormatsAreTheScriptColours()
    {
        QTextDocument document;
        ScriptHighlighter highlighter(&document);
        QCOMPARE(highlighter.commentFormat().foreground().color(), QColor(Qt::darkGreen));
        QVERIFY(highlighter.commentFormat().fontItalic());
        QCOMPARE(highlighter.variableFormat().foreground().color(), QColor(Qt::darkBlue));
        QCOMPARE(highlighter.variableFormat().fontWeight(), 700);
    }

    // Starts with no columns, so "Rate" is plain, then inserts a column and names it through the
    // model. "Rate" colours both occurrences. "Rat" clears them, because matching is by whole
    // word. "GamaCPS" colours offset 8, and deleting the column clears it again, each time without
    // another event loop turn.
    void aColumnEditRecoloursAtOnce()
    {
        ToolConfig config = gammaConfig();
        config.cols = {};
        config.expr = "Rate := GamaCPS;\n# Rate per second";
        ToolSettingsDlg dialog(config.toCbor());
        QCoreApplication::processEvents(); // the first colouring waits for the event loop
        // The first line and its newline take 17 bytes, and "# " takes 2 more, so this is 19. Byte
        // and character offsets agree because the script is ASCII.
        const int inComment = int(config.expr.indexOf("Rate per"));
        QCOMPARE(colourAt(dialog, 0), Colour::Plain);
        QCOMPARE(colourAt(dialog, inComment), Colour::Comment);

        child<QTableView>(&dialog, "tableView")->findChild<QAction*>(QStringLiteral("actionInsert"))->trigger();
        QStringListModel* model = columnModel(dialog);
        model->setData(model->index(0), QStringLiteral("Rate"));
        QCOMPARE(colourAt(dialog, 0), Colour::Variable);
        QCOMPARE(colourAt(dialog, inComment), Colour::Variable);

        model->setData(model->index(0), QStringLiteral("Rat"));
        QCOMPARE(colourAt(dialog, 0), Colour::Plain);
        model->setData(model->index(0), QStringLiteral("GamaCPS"));
        // Offset 8 is the 'G' of GamaCPS, after "Rate := ".
        QCOMPARE(colourAt(dialog, 8), Colour::Variable);
        child<QTableView>(&dialog, "tableView")->findChild<QAction*>(QStringLiteral("actionDelete"))->trigger();
        QCOMPARE(columnNames(dialog), QStringList());
        QCOMPARE(colourAt(dialog, 8), Colour::Plain);
    }

    // Connects the dialog to a data model that holds one reply row. Apply must emit once, reset
    // the model with the new address, and leave the dialog open. Ok must then emit an identical
    // map, and with the configuration unchanged the model must neither reset again nor lose its
    // row.
    void applyThenOkEmitsTheSameMapTwice()
    {
        ToolConfig config = gammaConfig();
        config.cols = {"CPS", "HV"};
        testutil::ToolDataModel document;
        document.setConfig(config.toCbor());
        document.addReply("GamaCPS:120;GamaHV:1500");
        QCOMPARE(document.rowCount(), 1);
        QSignalSpy resets(&document, &QAbstractItemModel::modelReset);

        ToolSettingsDlg dialog(document.config());
        connect(&dialog, &ToolSettingsDlg::settingsChanged, &document, &testutil::ToolDataModel::setConfig);
        QSignalSpy spy(&dialog, &ToolSettingsDlg::settingsChanged);
        child<QLineEdit>(&dialog, "eAddr")->setText(QStringLiteral("26"));
        clickButton(dialog, QDialogButtonBox::Apply);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(document.toolConfig().addr, QByteArray("26"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open, no result yet
        clickButton(dialog, QDialogButtonBox::Ok);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(emitted(spy).at(0), emitted(spy).at(1));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(document.rowCount(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Every way of closing must store the dialog's size and splitter sizes. Only Ok emits the
    // edited settings and ends Accepted.
    void closingStoresTheLayout_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("emissions");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "ok" << 1 << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << 0 << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << 0 << int(QDialog::Rejected);
        QTest::newRow("the window frame") << "frame" << 0 << int(QDialog::Rejected);
    }

    void closingStoresTheLayout()
    {
        QFETCH(QString, how);
        // Clears the stored geometry and splitter state first, so the reopened dialog can only get
        // 700×420 from this run.
        setSettingValue("gui/setup/geometry", QVariant());
        setSettingValue("gui/setup/hs", QVariant());
        QList<int> sizes;
        {
            ToolSettingsDlg dialog(gammaConfig().toCbor());
            QSignalSpy spy(&dialog, &ToolSettingsDlg::settingsChanged);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.resize(700, 420);
            auto* splitter = child<QSplitter>(&dialog, "hs");
            // The sizes are read back rather than reusing {150, 450}, because a splitter can
            // adjust requested sizes. The reopened splitter must match what was actually applied.
            splitter->setSizes({150, 450});
            sizes = splitter->sizes();
            // An edit that Cancel, Escape and the frame must not emit, which keeps their emission
            // count at 0.
            child<QLineEdit>(&dialog, "eAddr")->setText(QStringLiteral("30"));
            if (how == u"ok")
                clickButton(dialog, QDialogButtonBox::Ok);
            else if (how == u"cancel")
                clickButton(dialog, QDialogButtonBox::Cancel);
            else if (how == u"escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QVERIFY(dialog.close());
            QVERIFY(!dialog.isVisible());
            QTEST(int(spy.size()), "emissions");
            QTEST(dialog.result(), "result");
        }
        // The stored geometry is read only after the dialog has been destroyed at the end of the
        // block above.
        QVERIFY(!settingValue("gui/setup/geometry").toByteArray().isEmpty());
        ToolSettingsDlg reopened(gammaConfig().toCbor());
        reopened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reopened));
        QCOMPARE(reopened.size(), QSize(700, 420));
        QCOMPARE(child<QSplitter>(&reopened, "hs")->sizes(), sizes);
    }

    // Loads extreme input: 5000 names, some holding regular-expression syntax or spaces, a
    // 100,000-byte script that repeats those names, and a negative period. The dialog must open,
    // show 1 s, colour c17 at offset 0, and give back on Ok a map that survives fromCbor and
    // toCbor unchanged, with every name and every byte of the script kept.
    void oddConfigurationsOpenAndComeBackWhole()
    {
        QStringList names = numberedNames(5000);
        names[1] = QStringLiteral("a.b");
        names[2] = QStringLiteral("(x");
        names[3] = QStringLiteral("[y]*+?{2}|\\");
        names[4] = QStringLiteral("two words");
        names[5] = QStringLiteral("(?:(a+)+)+$");
        QByteArray script;
        while (script.size() < 100000)
            script += "c17 := c4 * 2; # (x [y]*+?{2}|\\ two words aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!\n";
        script.truncate(100000);
        QCborMap map = gammaConfig().toCbor();
        map[QStringLiteral("poll_ms")] = -500;
        map[QStringLiteral("cols")] = QCborArray::fromStringList(names);
        map[QStringLiteral("expr")] = script;

        ToolSettingsDlg dialog(map);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(child<QDoubleSpinBox>(&dialog, "ePollInterval")->value(), 1.0);
        // c17 is one of the names, so once the window is exposed the opening word must already be
        // coloured.
        QCOMPARE(colourAt(dialog, 0), Colour::Variable);
        const QCborMap stored = okMap(dialog);
        // Converting the emitted map to a ToolConfig and back must give the same map, so the
        // dialog emits nothing that ToolConfig would drop or change.
        QCOMPARE(ToolConfig::fromCbor(stored).toCbor(), stored);
        QCOMPARE(stored.value(QStringLiteral("poll_ms")).toInteger(), 1000);
        QCOMPARE(ToolConfig::fromCbor(stored).cols, names);
        QCOMPARE(stored.value(QStringLiteral("expr")).toByteArray(), script);
    }
};

// The moc file below is included because ToolSettingsDlgTest is a Q_OBJECT class defined in this
// .cpp file.
VELMORA_TEST_MAIN(ToolSettingsDlgTest)
#include "tst_tool_settings_dlg.moc"
