#include "project/MwdDatabase.h"
#include "project/gui/MwdParameterDelegate.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/MwdTables.h"
#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "downhole/VarCatalog.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>
#include <QtTest>

#include <optional>

using testsupport::sqlExec;
using testsupport::TempProject;

namespace {

QList<MwdParam> logColumns(const QStringList& names)
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    QList<MwdParam> list;
    for (const QString& name : names)
        list << MwdParam(name);
    header.setColumns(list);
    return header.columns;
}

// The catalogue's description of TVD in Russian, as velmora's catalogue gives it.
class RussianTvd : public QTranslator {
public:
    RussianTvd() { QCoreApplication::installTranslator(this); }
    ~RussianTvd() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "VarCatalog") == 0 && qstrcmp(source, "Vertical Depth") == 0
                   ? QStringLiteral("Глубина по вертикали")
                   : QString();
    }
};

QStringList namesOf(const QList<MwdParam>& columns)
{
    QStringList names;
    for (const MwdParam& p : columns)
        names << p.name;
    return names;
}

// The dialog on screen with helpers to act on its rows like the operator.
struct Editor {
    MwdTableSchemaEditDlg dialog;
    QAbstractItemModel* model;

    explicit Editor(const QList<MwdParam>& columns) : dialog(columns), model(dialog.view->model())
    {
        dialog.show();
    }
    TableRowActions& actions() const { return *dialog.view->rowActions(); }
    void makeCurrent(int row) const { dialog.view->setCurrentIndex(model->index(row, 0)); }
    // Inserts a row after `row` and returns the new row's number.
    int insertAfter(int row) const
    {
        makeCurrent(row);
        actions().insert->trigger();
        return dialog.view->currentIndex().row();
    }
    // Types a name into the name cell and presses Enter; true once the editor has closed.
    bool typeName(int row, const QString& text) const
    {
        const QModelIndex index = model->index(row, 0);
        dialog.view->setCurrentIndex(index);
        dialog.view->edit(index);
        QPointer<QLineEdit> line = dialog.view->viewport()->findChild<QLineEdit*>();
        if (!line)
            return false;
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        return QTest::qWaitFor([&] { return line.isNull(); }, 10000);
    }
    QString text(int row, int column) const { return model->index(row, column).data().toString(); }
    // The cell's editor opened, as a double click opens it; null when it is no line.
    QLineEdit* openCell(int row, int column) const
    {
        const QModelIndex index = model->index(row, column);
        dialog.view->setCurrentIndex(index);
        dialog.view->edit(index);
        return qobject_cast<QLineEdit*>(dialog.view->openEditor());
    }
};

// What the operator does in the dialog, and whether the project file's columns then
// differ from what OK would store: a change the dialog holds.
struct ColumnsEdit {
    const char* name;
    void (*act)(Editor& e);
    int held;
};

const ColumnsEdit kColumnsEdits[] = {
    {"nothing done", [](Editor&) {}, 0},
    {"a cell opened and left as it was", [](Editor& e) { QVERIFY(e.openCell(3, MwdParameterDelegate::UnitField)); }, 0},
    {"a unit typed, its cell still open",
     [](Editor& e) { e.openCell(3, MwdParameterDelegate::UnitField)->setText(QStringLiteral("cps")); }, 1},
    {"a unit typed and typed back, its cell still open",
     [](Editor& e) {
         QLineEdit* cell = e.openCell(4, MwdParameterDelegate::UnitField);
         const QString unit = cell->text();
         cell->setText(QStringLiteral("cps"));
         cell->setText(unit);
     },
     0},
    {"a known name typed, its cell still open",
     [](Editor& e) { e.openCell(3, MwdParameterDelegate::NameField)->setText(QStringLiteral("XT_INC")); }, 1},
    {"a description taken into its cell",
     [](Editor& e) { e.model->setData(e.model->index(4, MwdParameterDelegate::DescriptionField), "Cement top"); }, 1},
    {"a column moved up",
     [](Editor& e) {
         e.makeCurrent(4);
         e.actions().up->trigger();
     },
     1},
    {"a column moved up and down again",
     [](Editor& e) {
         e.makeCurrent(4);
         e.actions().up->trigger();
         e.actions().down->trigger();
     },
     0},
    {"a column added", [](Editor& e) { e.insertAfter(4); }, 1},
};

// A logging table of two value columns, its four rows at times 1 to 4 unsorted in both.
MwdTable* tableOfFourRows(const QStringList& names)
{
    const int trackId = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, names);
    MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table)
        return nullptr;
    const double first[] = {3, 1, 4, 2};
    const double second[] = {40, 10, 30, 20};
    QList<MwdRecord> rows(4);
    for (int r = 0; r < 4; ++r) {
        rows[r].values[0] = r + 1;
        rows[r].values[3] = first[r];
        rows[r].values[4] = second[r];
    }
    return table->appendRecords(rows) ? table : nullptr;
}

QList<double> timesInOrder(const MwdTable& table)
{
    QList<double> order;
    for (int r = 0; r < table.rowCount(); ++r)
        order << table.value(r, 0);
    return order;
}

// The sort of a table as it stands, and again once the file is read anew.
void compareSortLiveAndReopened(const MwdTable& table, const QString& file, int sortColumn, const QList<double>& times)
{
    QCOMPARE(table.header().sortColumn, sortColumn);
    QCOMPARE(timesInOrder(table), times);
    const int trackId = table.header().trackId; // the table itself goes with the reopening
    QVERIFY(MwdDatabase::instance()->open(file));
    const MwdTable* reopened = MwdTables::instance()->table(trackId);
    QVERIFY(reopened);
    QCOMPARE(reopened->header().sortColumn, sortColumn);
    QCOMPARE(timesInOrder(*reopened), times);
}

} // namespace

// The column descriptor delegate with its catalogue completion, and the
// "Manage columns" dialog that feeds MwdTable::setColumns.
class TestProjectColumnEditing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        appendToVarCatalog(varCatalog(), {VarDesc(VarDescRow{.name = "XT_INC", .las_name = "XTINC", .las_unit = "deg",
                                                             .decimals = 3, .desc = "Steering unit inclination"}),
                                          VarDesc(VarDescRow{.name = "XTGAMMA_NB", .las_name = "XTGRNB", .las_unit = "API",
                                                             .decimals = 1, .desc = "Near-bit gamma"})});
    }

    void dialogListsColumnsWithFixedLeaders()
    {
        Editor e(logColumns({"XtGR"}));
        QCOMPARE(e.dialog.windowTitle(), QStringLiteral("Manage columns"));
        QCOMPARE(e.model->rowCount(), 4);
        QCOMPARE(e.model->columnCount(), 5);
        QCOMPARE(e.model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Decimals"));
        QCOMPARE(e.text(3, 0), QStringLiteral("XtGR"));
        QCOMPARE(e.model->index(3, 3).data().toInt(), 2);
        for (int row = 0; row < 4; ++row) {
            const bool fixed = row < 3;
            QCOMPARE(bool(e.model->flags(e.model->index(row, 0)) & Qt::ItemIsEditable), !fixed);
            QVERIFY(e.model->flags(e.model->index(row, 1)) & Qt::ItemIsEditable);
            e.makeCurrent(row);
            QCOMPARE(e.actions().remove->isEnabled(), !fixed);
            QCOMPARE(e.actions().up->isEnabled(), false);
            QCOMPARE(e.actions().down->isEnabled(), false);
        }
        QCOMPARE(e.dialog.columnMapping(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(e.dialog.columns(), logColumns({"XtGR"}));
    }

    void heldChangesAreWhatOkWouldStore_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("russian"); // the catalogue's descriptions shown translated
        for (int i = 0; i < int(std::size(kColumnsEdits)); ++i) {
            QTest::addRow("%s", kColumnsEdits[i].name) << i << false;
            QTest::addRow("%s, shown in Russian", kColumnsEdits[i].name) << i << true;
        }
    }
    // The dialog holds a change where OK would store other columns than the file's,
    // a value still being typed into a cell included; one opened and left as it was,
    // whatever language its descriptions are shown in, holds nothing.
    void heldChangesAreWhatOkWouldStore()
    {
        QFETCH(int, index);
        QFETCH(bool, russian);
        std::optional<RussianTvd> translated;
        if (russian)
            translated.emplace();
        Editor e(logColumns({"TVD2", "XtGR"}));
        QCOMPARE(e.dialog.heldChanges(), 0);
        kColumnsEdits[index].act(e);
        QCOMPARE(e.dialog.heldChanges(), kColumnsEdits[index].held);
    }

    void catalogueNameFillsTheRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("fields"); // alias, unit, decimals, description
        QTest::newRow("name in other case") << "xt_inc" << QStringList{"XTINC", "deg", "3", "Steering unit inclination"};
        QTest::newRow("LAS mnemonic") << "xtgrnb" << QStringList{"XTGRNB", "API", "1", "Near-bit gamma"};
        QTest::newRow("unknown name seeds the alias") << "XTSPEED" << QStringList{"XTSPEED", "", "2", ""};
    }
    void catalogueNameFillsTheRow()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, fields);
        Editor e(logColumns({"XtGR"}));
        const int row = e.insertAfter(2);
        QCOMPARE(row, 3);
        QVERIFY(e.typeName(row, typed));
        QCOMPARE(e.text(row, 0), typed);
        QCOMPARE((QStringList{e.text(row, 1), e.text(row, 2), e.text(row, 3), e.text(row, 4)}), fields);
        QCOMPARE(e.dialog.columnMapping(), (QList<int>{0, 1, 2, -1, 3}));
        const MwdParam added = e.dialog.columns().at(row);
        QCOMPARE(added.name, typed);
        QCOMPARE(added.las_name, fields[0]);
        QCOMPARE(added.decimals, fields[2].toInt());
    }

    void unknownNameKeepsATypedAlias()
    {
        Editor e(logColumns({"XtGR"}));
        e.model->setData(e.model->index(3, 1), "GAPI");
        QVERIFY(e.typeName(3, "XtGR2"));
        QCOMPARE(e.text(3, 0), QStringLiteral("XtGR2"));
        QCOMPARE(e.text(3, 1), QStringLiteral("GAPI"));
    }

    void nameEditorCompletesFromTheCatalogue()
    {
        Editor e(logColumns({"XtGR"}));
        const QModelIndex index = e.model->index(3, 0);
        e.dialog.view->setCurrentIndex(index);
        e.dialog.view->edit(index);
        auto* line = e.dialog.view->viewport()->findChild<QLineEdit*>();
        QVERIFY(line && line->completer());
        QCompleter* completer = line->completer();
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        completer->setCompletionPrefix("xt_");
        QCOMPARE(completer->currentCompletion(), QStringLiteral("XT_INC"));
        completer->setCompletionPrefix("xtgam");
        QCOMPARE(completer->currentCompletion(), QStringLiteral("XTGAMMA_NB"));
    }

    void emptyNameBecomesItemAndRow()
    {
        Editor e(logColumns({"XtGR"}));
        const int row = e.insertAfter(3);
        QCOMPARE(row, 4);
        const MwdParam added = e.dialog.columns().at(4);
        QCOMPARE(added.name, QStringLiteral("Item 4"));
        QCOMPARE(added.las_name, QStringLiteral("Item 4"));
        QCOMPARE(added.decimals, 2);
        QCOMPARE(added.track, -1);
    }

    void reorderAndDeleteGiveTheMapping()
    {
        Editor e(logColumns({"A", "B", "C"}));
        e.makeCurrent(5);
        e.actions().up->trigger(); // A, C, B
        e.makeCurrent(3);
        e.actions().remove->trigger(); // C, B
        e.insertAfter(4); // C, B, new
        QCOMPARE(e.dialog.columnMapping(), (QList<int>{0, 1, 2, 5, 4, -1}));
        QCOMPARE(namesOf(e.dialog.columns()), (QStringList{"Date", "MD", "TVD", "C", "B", "Item 5"}));
    }

    void colourTrackAndDecimalsSurviveEditing()
    {
        QList<MwdParam> columns = logColumns({"XtGR"});
        columns[3].color = 0xFF123456;
        columns[3].track = 42;
        columns[3].decimals = 4;
        Editor e(columns);
        e.model->setData(e.model->index(3, 2), "cps");
        const MwdParam edited = e.dialog.columns().at(3);
        QCOMPARE(edited.color, 0xFF123456u);
        QCOMPARE(edited.track, 42);
        QCOMPARE(edited.decimals, 4);
        QCOMPARE(edited.las_unit, QStringLiteral("cps"));
    }

    void decimalsStayWithinWhatAValueShows_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("plain") << 5 << 5;
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("huge") << 1000000000 << MwdParam::MaxDecimals;
    }
    void decimalsStayWithinWhatAValueShows()
    {
        QFETCH(int, typed);
        QFETCH(int, stored);
        Editor e(logColumns({"XtGR"}));
        e.model->setData(e.model->index(3, 3), typed);
        QCOMPARE(e.dialog.columns().at(3).decimals, stored);
    }

    void insertStopsAtTheWidthOfARecord()
    {
        QStringList names;
        for (int i = 0; i < 51; ++i)
            names << QStringLiteral("C%1").arg(i);
        Editor e(logColumns(names));
        QCOMPARE(e.model->rowCount(), 54);
        e.insertAfter(10);
        QCOMPARE(e.model->rowCount(), 55);
        QVERIFY(!e.actions().insert->isEnabled());
        e.actions().insert->trigger();
        QCOMPARE(e.model->rowCount(), 55);
    }

    void delegateServesOtherFieldLayouts()
    {
        // A layout with the alias first, the name second and no unit or description.
        MwdParameterDelegate delegate;
        delegate.fieldColumns = {{MwdParameterDelegate::NameField, 1}, {MwdParameterDelegate::AliasField, 0},
                                 {MwdParameterDelegate::DecimalsField, 2}};
        QStandardItemModel model(0, 3);
        MwdParam p(QStringLiteral("XtROP"));
        p.las_unit = "m/h";
        p.decimals = 1;
        model.appendRow(delegate.insertRow(p, 7, 3));
        model.appendRow(delegate.insertRow(MwdParam(), -1, 3));
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("XtROP"));
        QCOMPARE(model.item(0, 1)->text(), QStringLiteral("XtROP"));
        QCOMPARE(model.item(0, 2)->data(Qt::DisplayRole), QVariant(1));
        QCOMPARE(delegate.sourceIndexAt(&model, 0), 7);
        QCOMPARE(delegate.sourceIndexAt(&model, 1), -1);
        // The unit is not shown; it comes back from the descriptor the name item carries.
        QCOMPARE(delegate.paramAt(&model, 0).las_unit, QStringLiteral("m/h"));

        QLineEdit editor;
        editor.setText("xtinc");
        delegate.setModelData(&editor, &model, model.index(1, 1));
        QCOMPARE(model.item(1, 1)->text(), QStringLiteral("xtinc"));
        QCOMPARE(model.item(1, 0)->text(), QStringLiteral("XTINC"));
        QCOMPARE(model.item(1, 2)->data(Qt::DisplayRole), QVariant(3));
        QCOMPARE(delegate.paramAt(&model, 1).las_unit, QString()); // no unit column to fill

        // Without a layout the delegate writes back like any other.
        MwdParameterDelegate plain;
        editor.setText("XT_INC");
        plain.setModelData(&editor, &model, model.index(0, 1));
        QCOMPARE(model.item(0, 1)->text(), QStringLiteral("XT_INC"));
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("XtROP"));
        QCOMPARE(plain.sourceIndexAt(&model, 0), -1);
    }

    // A description of the catalogue shows in the language in use and is kept
    // in English, as files store it; one the operator wrote or typed over is his.
    void descriptionsShowTranslatedAndStayAsStored()
    {
        const RussianTvd russian;
        MwdParameterDelegate delegate;
        delegate.fieldColumns = {{MwdParameterDelegate::NameField, 0}, {MwdParameterDelegate::DescriptionField, 1}};
        QStandardItemModel model(0, 2);
        MwdParam own(QStringLiteral("NOTE"));
        own.desc = QStringLiteral("Cement top");
        model.appendRow(delegate.insertRow(MwdParam(QStringLiteral("TVD")), 0, 2));
        model.appendRow(delegate.insertRow(own, 1, 2));
        QCOMPARE(model.item(0, 1)->text(), QStringLiteral("Глубина по вертикали"));
        QCOMPARE(delegate.paramAt(&model, 0).desc, QStringLiteral("Vertical Depth"));
        QCOMPARE(model.item(1, 1)->text(), QStringLiteral("Cement top"));
        QCOMPARE(delegate.paramAt(&model, 1).desc, QStringLiteral("Cement top"));

        // A known name typed fills in its description the same way.
        QLineEdit editor;
        editor.setText(QStringLiteral("TVD"));
        delegate.setModelData(&editor, &model, model.index(1, 0));
        QCOMPARE(model.item(1, 1)->text(), QStringLiteral("Глубина по вертикали"));
        QCOMPARE(delegate.paramAt(&model, 1).desc, QStringLiteral("Vertical Depth"));

        model.item(0, 1)->setText(QStringLiteral("Глубина по вертикали от стола ротора"));
        QCOMPARE(delegate.paramAt(&model, 0).desc, QStringLiteral("Глубина по вертикали от стола ротора"));
    }

    void setColumnsFillsANewColumnWithAbsentValues()
    {
        TempProject project;
        MwdTable* surface = MwdTables::instance()->table(MwdTables::instance()->headers().at(0).trackId);
        MwdRecord record;
        for (int i = 0; i < 6; ++i)
            record.values[size_t(i)] = 10.0 * i;
        surface->appendRecords({record});
        Editor e(surface->header().columns); // Date MD TVD ROP Hookload Pressure
        e.makeCurrent(4);
        e.actions().remove->trigger();       // drop Hookload
        e.insertAfter(4);                    // a new column after Pressure
        QVERIFY(e.typeName(5, "xt_inc"));
        surface->setColumns(e.dialog.columns(), e.dialog.columnMapping());
        QCOMPARE(namesOf(surface->header().columns), (QStringList{"Date", "MD", "TVD", "ROP", "Pressure", "xt_inc"}));
        QCOMPARE(surface->header().columns[5].las_name, QStringLiteral("XTINC"));
        QCOMPARE(surface->header().columns[5].track, surface->header().trackId);
        const MwdRecord& stored = surface->record(0);
        QCOMPARE(stored.values[3], 30.0);
        QCOMPARE(stored.values[4], 50.0);
        QCOMPARE(stored.values[5], MwdNullValue);

        const int trackId = surface->header().trackId;
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        const MwdTable* reopened = MwdTables::instance()->table(trackId);
        QCOMPARE(reopened->header().columns.size(), 6);
        QCOMPARE(reopened->record(0).values[5], MwdNullValue);
        QCOMPARE(reopened->record(0).values[4], 50.0);
    }

    // The last column dropped, a column added: the new one is empty in the session and in
    // the file alike, also where the rows were not written again.
    void droppedColumnDoesNotComeBackInAnAddedOne_data()
    {
        QTest::addColumn<QList<int>>("addMapping");
        QTest::addColumn<bool>("editBetween");
        QTest::addColumn<bool>("leftByAnOlderDrop"); // the dropped values still in the file
        QTest::newRow("values keep their places") << QList<int>() << false << false;
        QTest::newRow("kept columns mapped onto themselves") << QList<int>{0, 1, 2, 3, 4} << false << false;
        QTest::newRow("a row edited between") << QList<int>() << true << false;
        QTest::newRow("the dialog's mapping") << QList<int>{0, 1, 2, 3, 4, -1} << false << false;
        QTest::newRow("file of an older drop") << QList<int>{0, 1, 2, 3, 4} << false << true;
    }
    void droppedColumnDoesNotComeBackInAnAddedOne()
    {
        QFETCH(QList<int>, addMapping);
        QFETCH(bool, editBetween);
        QFETCH(bool, leftByAnOlderDrop);
        TempProject project;
        const int trackId = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {"XA", "XB", "XC"});
        MwdTable* table = MwdTables::instance()->table(trackId);
        QVERIFY(table);
        QList<MwdRecord> rows(2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 6; ++c)
                rows[r].values[size_t(c)] = r * 9.0 + c; // the last column: 5 and 14
        }
        QVERIFY(table->appendRecords(rows));
        QList<MwdParam> columns = table->header().columns;
        QVERIFY(table->setColumns(columns.first(5), {0, 1, 2, 3, 4}));
        if (editBetween) {
            MwdRecord edited = table->record(0);
            edited.values[3] = 100.0;
            edited.flags |= MwdRecord::Modified;
            table->setRecord(0, edited);
            QVERIFY(table->save());
        }
        if (leftByAnOlderDrop) // 5.0 as nvData holds it
            QVERIFY(sqlExec(QStringLiteral("UPDATE nv SET nvData=CAST(nvData || x'4014000000000000' AS BLOB) WHERE trackId=%1").arg(trackId)));
        columns = table->header().columns;
        columns << MwdParam(QStringLiteral("XD"));
        QVERIFY(table->setColumns(columns, addMapping));
        for (int r = 0; r < 2; ++r)
            QCOMPARE(table->value(r, 5), MwdNullValue);

        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        const MwdTable* reopened = MwdTables::instance()->table(trackId);
        QVERIFY(reopened);
        QCOMPARE(reopened->header().columns.size(), 6);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(reopened->value(r, 5), MwdNullValue);
            QCOMPARE(reopened->value(r, 4), r * 9.0 + 4);
        }
        QCOMPARE(reopened->value(0, 3), editBetween ? 100.0 : 3.0);
    }

    // The sort column follows its column by name through a change of columns. Dropped, the
    // rows stand in the order the file gives them when read again, and the file keeps no sort.
    void sortFollowsItsColumnByName_data()
    {
        QTest::addColumn<QString>("sortedBy");
        QTest::addColumn<QStringList>("kept"); // the value columns after the change, in order
        QTest::addColumn<QList<double>>("times"); // the rows' times in the table's order after
        QTest::newRow("sorted column swapped with the other") << "AA" << QStringList{"BB", "AA"}
                                                              << QList<double>{2, 4, 1, 3};
        QTest::newRow("sorted column dropped") << "BB" << QStringList{"AA"} << QList<double>{1, 2, 3, 4};
        QTest::newRow("the column before it dropped") << "BB" << QStringList{"BB"} << QList<double>{2, 4, 3, 1};
    }
    void sortFollowsItsColumnByName()
    {
        QFETCH(QString, sortedBy);
        QFETCH(QStringList, kept);
        QFETCH(QList<double>, times);
        TempProject project;
        MwdTable* table = tableOfFourRows({"AA", "BB"});
        QVERIFY(table);
        QVERIFY(table->setSortColumn(table->header().indexOf(sortedBy)));
        QList<MwdParam> columns = table->header().columns.first(3);
        QList<int> mapping{0, 1, 2};
        for (const QString& name : kept) {
            columns << table->header().columns.at(table->header().indexOf(name));
            mapping << table->header().indexOf(name);
        }
        QVERIFY(table->setColumns(columns, mapping));
        const int sortColumn = kept.contains(sortedBy) ? table->header().indexOf(sortedBy) : -1;
        compareSortLiveAndReopened(*table, project.filePath(), sortColumn, times);
    }

    // The sort column follows its column by the dialog's mapping, whatever its name:
    // after a column was added it stayed with the first of two names differing only
    // in case (from a file written before they were refused), and a renamed sort
    // column dropped the sort untold. Live as after reopening.
    void sortFollowsItsColumnThroughTheMapping_data()
    {
        QTest::addColumn<QStringList>("names"); // the value columns before
        QTest::addColumn<int>("sortedBy");
        QTest::addColumn<QStringList>("after"); // the value columns after, taken from 3, 4 or new
        QTest::addColumn<QList<int>>("mapping");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QList<double>>("times");
        QTest::newRow("the second of AA and aa, a column added")
            << QStringList{"AA", "aa"} << 4 << QStringList{"AA", "aa", "BB"} << QList<int>{0, 1, 2, 3, 4, -1} << 4
            << QList<double>{2, 4, 3, 1};
        QTest::newRow("the first of AA and aa, the second dropped")
            << QStringList{"AA", "aa"} << 3 << QStringList{"AA"} << QList<int>{0, 1, 2, 3} << 3
            << QList<double>{2, 4, 1, 3};
        QTest::newRow("the sort column renamed") << QStringList{"AA", "BB"} << 4 << QStringList{"AA", "CC"}
                                                 << QList<int>{0, 1, 2, 3, 4} << 4 << QList<double>{2, 4, 3, 1};
        QTest::newRow("renamed and moved before the other")
            << QStringList{"AA", "BB"} << 4 << QStringList{"CC", "AA"} << QList<int>{0, 1, 2, 4, 3} << 3
            << QList<double>{2, 4, 3, 1};
    }
    void sortFollowsItsColumnThroughTheMapping()
    {
        QFETCH(QStringList, names);
        QFETCH(int, sortedBy);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, mapping);
        QFETCH(int, sortColumn);
        QFETCH(QList<double>, times);
        TempProject project;
        MwdTable* table = tableOfFourRows(names);
        QVERIFY(table);
        QCOMPARE(namesOf(table->header().columns).mid(3), names);
        QVERIFY(table->setSortColumn(sortedBy));
        QList<MwdParam> columns = table->header().columns.first(3);
        for (int j = 3; j < mapping.size(); ++j) {
            MwdParam column = mapping[j] < 0 ? MwdParam() : table->header().columns.at(mapping[j]);
            column.name = column.las_name = after[j - 3];
            columns << column;
        }
        QVERIFY(table->setColumns(columns, mapping));
        QCOMPARE(namesOf(table->header().columns).mid(3), after);
        compareSortLiveAndReopened(*table, project.filePath(), sortColumn, times);
    }

    // Names that differ only in case name one column: OK refuses them, says which
    // rows, and the dialog stays for one of them to be renamed.
    void namesDifferingOnlyInCaseAreRefused()
    {
        Editor e(logColumns({"Probe7"}));
        const int added = e.insertAfter(3);
        QVERIFY(e.typeName(added, QStringLiteral("pROBE7")));
        QCOMPARE(e.text(added, 0), QStringLiteral("pROBE7"));
        QSignalSpy accepted(&e.dialog, &QDialog::accepted);
        testsupport::ModalAnswerer modal;
        modal.clickNext(QMessageBox::Ok);
        e.dialog.accept();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.lastSeenText(),
                 QStringLiteral("Manage columns|Rows 4 and 5 name one column: \"Probe7\" and \"pROBE7\" differ at most "
                                "in the case of A to Z, by which columns are found. Rename one of them."));
        QCOMPARE(accepted.count(), 0);
        QVERIFY(e.dialog.isVisible());
        QCOMPARE(e.dialog.view->currentIndex().row(), added);
        // A fixed column's name counts too.
        QVERIFY(e.typeName(added, QStringLiteral("md")));
        modal.clickNext(QMessageBox::Ok);
        e.dialog.accept();
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(modal.lastSeenText().contains(QStringLiteral("Rows 2 and 5")));
        QVERIFY(e.typeName(added, QStringLiteral("Probe8")));
        e.dialog.accept();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(namesOf(e.dialog.columns()).mid(3), (QStringList{"Probe7", "Probe8"}));
    }

    // A rename into a twin is refused under the folding by which columns are found and
    // the import makes names unique, A to Z alone: "ГК" and "гк" are two columns, each
    // found by its own name (they were refused here, yet imported as two and found as one).
    void renameIntoATwinFollowsTheFoldingOfLookups_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Latin") << "Xq7" << "xQ7" << true;
        QTest::newRow("Latin, mixed") << "Gr_Api" << "gR_aPI" << true;
        QTest::newRow("Cyrillic") << "ГК" << "гк" << false;
        QTest::newRow("Greek") << "ΣΑ" << "σα" << false;
        QTest::newRow("Latin with accents") << "ÉCART" << "écart" << false;
        QTest::newRow("accents beside A to Z") << "ÉCART" << "Écart" << true;
    }
    void renameIntoATwinFollowsTheFoldingOfLookups()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        Editor e(logColumns({existing}));
        const int added = e.insertAfter(3);
        QVERIFY(e.typeName(added, typed));
        QSignalSpy accepted(&e.dialog, &QDialog::accepted);
        testsupport::ModalAnswerer modal;
        if (refused)
            modal.clickNext(QMessageBox::Ok);
        e.dialog.accept();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(accepted.count(), refused ? 0 : 1);
        if (refused)
            return;
        MwdTrackHeader header;
        header.kind = MwdTrackHeader::Logging;
        header.setColumns(e.dialog.columns());
        QCOMPARE(header.indexOf(existing), 3);
        QCOMPARE(header.indexOf(typed), 4);
    }
};

VELMORA_TEST_MAIN(TestProjectColumnEditing)
#include "tst_project_column_editing.moc"
