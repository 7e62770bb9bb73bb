/*
 * Drives EditableTableView over a QStandardItemModel through its row actions (insert, delete, up
 * and down) and reads back the model and the enabled state of each action. init builds a fresh
 * view owning a five-row model before every test, and cleanup deletes the view, and the model with
 * it, afterwards. fixedRows protects leading rows from being removed, passed or inserted among,
 * and maxRows caps the total. Together with the current row's position, they decide which actions
 * are enabled. The flags are checked again after moves, after removals, and once another owner has
 * taken the insert action.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QToolButton>

#include "base/EditableTableView.h"
#include "base/TableRowActions.h"

namespace {

// A model of rows "r0", "r1", ... with a second column "v0", "v1", ...
void fillRows(QStandardItemModel& model, int rows)
{
    // clear also resets the column count to zero, so the count is set again before rows are
    // appended.
    model.clear();
    model.setColumnCount(2);
    for (int row = 0; row < rows; ++row)
        model.appendRow({new QStandardItem(QStringLiteral("r%1").arg(row)), new QStandardItem(QStringLiteral("v%1").arg(row))});
}

QStringList firstColumn(const QStandardItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

// Returns one character per action, in the order of actions(), with '1' for enabled; the data rows
// read the characters as insert, delete, up and down.
QString flagsOf(const TableRowActions& actions)
{
    QString flags;
    for (const QAction* action : actions.actions())
        flags += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace

class EditableTableViewTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        view = new EditableTableView;
        // The model is a child of the view, so deleting the view in cleanup frees the model as
        // well.
        model = new QStandardItemModel(view);
        fillRows(*model, 5);
        view->setModel(model);
    }
    void cleanup() { delete view; }

    // Worked through with three fixed rows: rows 0 and 1 allow nothing, and row 2 may only insert,
    // since the copy lands at row 3 below the fixed part. Row 3 may be removed or moved down but
    // not moved up past row 2, and row 4 allows everything. At the maximum of 55 rows, insert is
    // off while the other actions stay as their position allows.
    void enabledFlags_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("maxRows"); // -1: no limit
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current"); // -1: no current row
        QTest::addColumn<QString>("flags"); // insert, delete, up, down
        QTest::newRow("free, first row") << 0 << -1 << 5 << 0 << "1101";
        QTest::newRow("free, middle row") << 0 << -1 << 5 << 2 << "1111";
        QTest::newRow("free, last row") << 0 << -1 << 5 << 4 << "1110";
        QTest::newRow("single row") << 0 << -1 << 1 << 0 << "1100";
        QTest::newRow("no current row") << 0 << -1 << 5 << -1 << "1000";
        QTest::newRow("fixed 3, row 0") << 3 << -1 << 6 << 0 << "0000";
        QTest::newRow("fixed 3, row 1") << 3 << -1 << 6 << 1 << "0000";
        QTest::newRow("fixed 3, row 2") << 3 << -1 << 6 << 2 << "1000";
        QTest::newRow("fixed 3, row 3") << 3 << -1 << 6 << 3 << "1101";
        // With four rows, row 3 is also the last row, so down is off as well as up.
        QTest::newRow("fixed 3, row 3 last") << 3 << -1 << 4 << 3 << "1100";
        QTest::newRow("fixed 3, row 4") << 3 << -1 << 6 << 4 << "1111";
        QTest::newRow("at maximum") << 3 << 55 << 55 << 10 << "0111";
        QTest::newRow("below maximum") << 3 << 55 << 54 << 10 << "1111";
        // Without a current row Insert would append past the maximum.
        QTest::newRow("at maximum, no current row") << 3 << 55 << 55 << -1 << "0000";
    }
    void enabledFlags()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, maxRows);
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(QString, flags);
        fillRows(*model, rows);
        // fixedRows and maxRows are std::uint64_t, so the int columns are converted; a maxRows of
        // -1 in the data leaves the view's own value untouched.
        view->fixedRows = std::uint64_t(fixedRows);
        if (maxRows >= 0)
            view->maxRows = std::uint64_t(maxRows);
        // model->index(-1, 0) is an invalid index, so the current = -1 rows end with no current
        // row.
        view->setCurrentIndex(model->index(current, 0));
        // Moving away and back makes sure the flags follow every change.
        view->setCurrentIndex(model->index(current == 0 ? 1 : 0, 0));
        view->setCurrentIndex(model->index(current, 0));
        QCOMPARE(flagsOf(*view->rowActions()), flags);
    }

    void insertCopiesCurrentRow()
    {
        view->setCurrentIndex(model->index(1, 1));
        // Insert copies the current row, both columns, into a new row just below it, and makes
        // that new row current and selected.
        view->rowActions()->insert->trigger();
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r1", "r1", "r2", "r3", "r4"}));
        QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("v1"));
        QCOMPARE(view->currentIndex().row(), 2);
        QVERIFY(view->selectionModel()->isRowSelected(2, {}));

        view->setCurrentIndex(model->index(5, 0));
        // With row 5 current, which is the last row, the copy is appended at the end and becomes
        // row 6.
        view->rowActions()->insert->trigger();
        QCOMPARE(model->rowCount(), 7);
        QCOMPARE(model->index(6, 0).data().toString(), QStringLiteral("r4"));
        QCOMPARE(view->currentIndex().row(), 6);
    }

    void insertWithoutCurrentRowAppendsEmptyRow()
    {
        model->setItem(4, 1, nullptr);
        // With no current row, insert appends a row of empty items instead of copying one, and the
        // appended row becomes current.
        view->setCurrentIndex({});
        view->rowActions()->insert->trigger();
        QCOMPARE(model->rowCount(), 6);
        QVERIFY(model->item(5, 0));
        QCOMPARE(model->item(5, 0)->text(), QString());
        QCOMPARE(view->currentIndex().row(), 5);
    }

    void insertClonesPrototypeRow()
    {
        auto* prototype = new QStandardItem;
        auto* name = new QStandardItem(QStringLiteral("new"));
        name->setData(-1, Qt::UserRole);
        prototype->appendRow({name, new QStandardItem(QStringLiteral("2"))});
        // With an item prototype set, insert clones the prototype's child row, data roles
        // included, instead of copying the current row.
        model->setItemPrototype(prototype);

        view->setCurrentIndex(model->index(0, 0));
        view->rowActions()->insert->trigger();
        QCOMPARE(firstColumn(*model), QStringList({"r0", "new", "r1", "r2", "r3", "r4"}));
        QCOMPARE(model->index(1, 0).data(Qt::UserRole).toInt(), -1);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(prototype->rowCount(), 1); // cloned, not taken
    }

    void removeAndMoveRows()
    {
        // With one fixed row, row 0 must stay put: no row may move above it, and it may not be
        // removed.
        view->fixedRows = 1;
        view->setCurrentIndex(model->index(2, 1));
        // up swaps the current row with the one above it, and the current index moves along,
        // keeping column 1.
        view->rowActions()->up->trigger();
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r2", "r1", "r3", "r4"}));
        QCOMPARE(view->currentIndex(), model->index(1, 1));
        QVERIFY(view->selectionModel()->isRowSelected(1, {}));

        view->rowActions()->up->trigger(); // row 1 may not pass the fixed row
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r2", "r1", "r3", "r4"}));

        view->setCurrentIndex(model->index(3, 0));
        view->rowActions()->down->trigger();
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r2", "r1", "r4", "r3"}));
        QCOMPARE(view->currentIndex().row(), 4);
        view->rowActions()->down->trigger(); // already last
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r2", "r1", "r4", "r3"}));

        // Removes the current row, r3, which was last at row 4.
        view->rowActions()->remove->trigger();
        QCOMPARE(firstColumn(*model), QStringList({"r0", "r2", "r1", "r4"}));
        view->setCurrentIndex(model->index(0, 0));
        view->rowActions()->remove->trigger(); // fixed
        QCOMPARE(model->rowCount(), 4);
    }

    void flagsAfterRemoval_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("flags"); // insert, delete, up, down
        // Five rows at a maximum of five; the view moves to a neighbour while the row is still there.
        QTest::newRow("last row: the one above is last now") << 4 << "1110";
        QTest::newRow("first row: the one below is first now") << 0 << "1101";
    }
    void flagsAfterRemoval()
    {
        QFETCH(int, current);
        QFETCH(QString, flags);
        view->maxRows = 5;
        view->setCurrentIndex(model->index(current, 0));
        // Removing one row of five at a maximum of five brings the total below the maximum, so
        // insert is enabled again; up and down must follow the new current row's place among the
        // four left.
        view->rowActions()->remove->trigger();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(flagsOf(*view->rowActions()), flags);
    }

    void takenInsertActionIsOwnersButStillGoverned()
    {
        // The taken action remains the view's own insert action, so the view still enables and
        // disables it by the fixed rows, even though triggering it now runs only the new owner's
        // slot and the row count stays at five.
        QAction* insert = view->takeInsertAction();
        QCOMPARE(insert, view->rowActions()->insert);
        int ownInsertions = 0;
        connect(insert, &QAction::triggered, this, [&] { ++ownInsertions; });
        view->setCurrentIndex(model->index(0, 0));
        insert->trigger();
        QCOMPARE(ownInsertions, 1);
        QCOMPARE(model->rowCount(), 5);

        // As in the flags table, with three fixed rows, row 1 may not insert but row 2 may.
        view->fixedRows = 3;
        view->setCurrentIndex(model->index(1, 0));
        QVERIFY(!insert->isEnabled());
        view->setCurrentIndex(model->index(2, 0));
        QVERIFY(insert->isEnabled());
    }

    void viewSetUpAndButtons()
    {
        // The view offers its row actions as its context menu and hides the row header.
        QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(view->actions(), view->rowActions()->actions());
        QVERIFY(view->verticalHeader()->isHidden());
        QVERIFY(view->horizontalHeader()->stretchLastSection());
        QCOMPARE(view->horizontalHeader()->minimumSectionSize(), 90);
        QVERIFY(!view->wordWrap());

        QWidget panel;
        auto* layout = new QHBoxLayout(&panel);
        // createButtons adds one tool button per row action to the layout, in the same order as
        // actions(), each with that action as its default action.
        view->createButtons(layout, &panel);
        const QStringList names = {"btnIns", "btnDel", "btnUp", "btnDown"};
        QCOMPARE(layout->count(), 4);
        for (int i = 0; i < 4; ++i) {
            auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget());
            QVERIFY(button);
            QCOMPARE(button->objectName(), names[i]);
            QCOMPARE(button->defaultAction(), view->rowActions()->actions().at(i));
        }

        const TableRowActions& actions = *view->rowActions();
        QCOMPARE(actions.insert->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(actions.down->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
        // setEnabled(false) on the action set turns all four actions off, whatever the current
        // row.
        view->rowActions()->setEnabled(false);
        QCOMPARE(flagsOf(actions), QStringLiteral("0000"));
    }

private:
    // Both are recreated for each test by init; the model is owned by the view.
    EditableTableView* view = nullptr;
    QStandardItemModel* model = nullptr;
};

VELMORA_TEST_MAIN(EditableTableViewTest)
#include "tst_editable_table_view.moc"
