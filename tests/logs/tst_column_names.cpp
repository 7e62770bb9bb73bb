// Every place that gives a column its name keeps it a column of its own under
// the one rule by which columns are found (the case of A to Z folded, nothing
// else): the operator's names are refused with both names said, the import's
// own names are made unique, and names that differ in any other letter stay
// two columns, each found by its own name.
#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/ToolRegistry.h"
#include "logs/las/LasFileDialog.h"
#include "logs/las/LasImport.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>
#include <numeric>

using namespace testsupport;

namespace {

enum class Place {
    LasDialogInsertedRow,    // the LAS import dialog: a row inserted and named
    ManageColumnsInserted,   // Manage columns: a row inserted and named
    ManageColumnsRenamed,    // Manage columns: a column renamed
    LasImportStore,          // the import's curves handed in named so (the dialog's own path)
    LasFileCurves,           // a LAS file naming the two curves: the import names its columns
    MemoryDumpColumns,       // a downhole memory dump naming the two columns, converted and imported
};

// A place a column is named, as a row of the test table.
struct PlaceRow {
    const char* name;
    Place place;
    int firstRow; // the existing name's row in the operator's list
    int givenRow;
};

struct Outcome {
    QStringList told;    // what the operator was told, "title|text"
    QStringList columns; // the value columns of the table made, or the dialog's names on OK
};

// Types a name into the name cell of a row, as the operator does, and presses Enter.
bool typeName(QAbstractItemView* view, int row, const QString& text)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    view->edit(index);
    QPointer<QLineEdit> line = view->viewport()->findChild<QLineEdit*>();
    if (!line)
        return false;
    line->setText(text);
    QTest::keyClick(line, Qt::Key_Return);
    return QTest::qWaitFor([&] { return line.isNull(); }, 10000);
}

// A row inserted after the last one, its number.
int insertLast(EditableTableView* view)
{
    view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
    view->rowActions()->insert->trigger();
    return view->currentIndex().row();
}

QStringList valueColumns(const MwdTrackHeader& header)
{
    QStringList names;
    for (qsizetype i = 3; i < header.columns.size(); ++i)
        names << header.columns[i].name;
    return names;
}

// A LAS file of two rows whose curves after DEPT are named so, curve k holding 10 (k + 1) plus the row.
QByteArray lasWith(const QStringList& curves)
{
    QByteArray text = "~V\nVERS. 2.0 :\nWRAP. NO :\n~C\nDEPT.M :\n";
    for (const QString& curve : curves)
        text += curve.toUtf8() + ".U :\n";
    text += "~A\n";
    for (int row = 0; row < 2; ++row) {
        text += QByteArray::number(100 + row);
        for (qsizetype k = 0; k < curves.size(); ++k)
            text += ' ' + QByteArray::number(10 * (k + 1) + row);
        text += '\n';
    }
    return text;
}

bool readLas(las::LasImport& import, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return import.read(buffer);
}

// The table the import stored, read back from the file, and its value columns' values.
Outcome storedTable(las::LasImport& import, QSignalSpy& inserted, const QStringList& curves)
{
    Outcome outcome;
    if (!import.store(QStringLiteral("Named"))) {
        outcome.told << MwdDatabase::instance()->lastError();
        return outcome;
    }
    MwdTables::instance()->clear();
    const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
    if (!table)
        return outcome;
    outcome.columns = valueColumns(table->header());
    // Each curve's values are found under the name its column was given.
    for (qsizetype k = 0; k < curves.size() && k < outcome.columns.size(); ++k) {
        const QList<double> values = column(table, outcome.columns[k]);
        if (values != QList<double>{10.0 * double(k + 1), 10.0 * double(k + 1) + 1})
            outcome.told << QStringLiteral("%1 holds %2").arg(outcome.columns[k]).arg(values.value(0));
    }
    return outcome;
}

Outcome nameAt(Place place, const QString& existing, const QString& given)
{
    ModalAnswerer modal;
    modal.rejectUnexpected();
    const auto warned = [&modal] {
        QStringList told = modal.seen();
        for (QString& line : told)
            line.remove(QStringLiteral("unexpected: "));
        return told;
    };
    switch (place) {
    case Place::LasDialogInsertedRow: {
        las::LasImport import;
        if (!readLas(import, lasWith({existing})))
            return {{import.errorText()}, {}};
        las::LasFileDialog dialog(import, nullptr);
        auto* view = dialog.findChild<EditableTableView*>(QStringLiteral("curves"));
        if (!typeName(view, insertLast(view), given))
            return {{QStringLiteral("no name typed")}, {}};
        dialog.accept();
        if (dialog.result() != QDialog::Accepted)
            return {warned(), {}};
        dialog.apply();
        return {warned(), valueColumns([&] {
                    MwdTrackHeader header;
                    header.kind = MwdTrackHeader::Logging;
                    const std::vector<MwdParam> curves = import.curves();
                    header.setColumns(QList<MwdParam>(curves.begin(), curves.end()));
                    return header;
                }())};
    }
    case Place::ManageColumnsInserted:
    case Place::ManageColumnsRenamed: {
        const bool renamed = place == Place::ManageColumnsRenamed;
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), renamed ? QStringList{existing, "Other"}
                                                                         : QStringList{existing});
        MwdTableSchemaEditDlg dialog(table->header().columns);
        dialog.show();
        const int row = renamed ? 4 : insertLast(dialog.view);
        if (!typeName(dialog.view, row, given))
            return {{QStringLiteral("no name typed")}, {}};
        dialog.accept();
        if (dialog.result() != QDialog::Accepted)
            return {warned(), {}};
        MwdTrackHeader header;
        header.kind = MwdTrackHeader::Logging;
        header.setColumns(dialog.columns());
        return {warned(), valueColumns(header)};
    }
    case Place::LasImportStore: {
        las::LasImport import;
        if (!readLas(import, lasWith({existing, QStringLiteral("Other")})))
            return {{import.errorText()}, {}};
        std::vector<MwdParam> curves = import.curves();
        curves.back().name = given;
        std::vector<int> sources(curves.size());
        std::iota(sources.begin(), sources.end(), 0);
        import.setCurves(curves, sources);
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        return storedTable(import, inserted, {existing, given});
    }
    case Place::LasFileCurves: {
        las::LasImport import;
        if (!readLas(import, lasWith({existing, given})))
            return {{import.errorText()}, {}};
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        return storedTable(import, inserted, {existing, given});
    }
    case Place::MemoryDumpColumns: {
        QByteArray dump = "Record#\tDate\tGamma Counts\t" + existing.toUtf8() + '\t' + given.toUtf8() + '\n';
        dump += "1\t01/02/2020 00:00:00\t5\t10\t20\n2\t01/02/2020 00:00:01\t6\t11\t21\n";
        QBuffer in(&dump);
        in.open(QIODevice::ReadOnly);
        tool::MemoryFileReader reader(&in);
        QByteArray las;
        QBuffer out(&las);
        out.open(QIODevice::ReadWrite);
        const auto memory = tool::findToolByName(tool::toolRegistryInstance(), "gama_uvk")->createMemory();
        if (!memory->convert(reader, out))
            return {{QString::fromStdString(reader.message)}, {}};
        las::LasImport import;
        if (!readLas(import, las))
            return {{import.errorText()}, {}};
        // The dump's own columns are the third and fourth value curves, after GRCNT; GR comes last.
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        if (!import.store(QStringLiteral("Dump")))
            return {{MwdDatabase::instance()->lastError()}, {}};
        MwdTables::instance()->clear();
        const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
        Outcome outcome{{}, valueColumns(table->header())};
        for (int k = 0; k < 2; ++k) {
            const QString name = outcome.columns.value(1 + k);
            if (column(table, name) != QList<double>{10.0 * (k + 1), 10.0 * (k + 1) + 1})
                outcome.told << QStringLiteral("%1 holds %2").arg(name).arg(column(table, name).value(0));
        }
        outcome.columns = outcome.columns.mid(1, 2);
        return outcome;
    }
    }
    return {};
}

} // namespace

class ColumnNamesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The dump's record times are local times.
        qputenv("TZ", "UTC0");
        tzset();
    }
    void init()
    {
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }
    void cleanup() { m_project.reset(); }

    void everyPlaceKeepsNamesApart_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("columns");
        struct Names {
            const char* script;
            QString existing;
            QString given;
            bool twins;
        };
        const QList<Names> names{
            {"Latin", "RES", "res", true},
            {"Cyrillic", "ГК", "ГК", true},
            {"Greek", "ΣΑς", "ΣΑς", true},
            {"Cyrillic and A to Z", "ГК_a", "ГК_A", true},
            {"Cyrillic of two cases", "ГК", "гк", false},
            {"Greek of two cases", "ΣΑΣ", "σας", false},
        };
        const QList<PlaceRow> places{
            {"LAS import dialog, a row inserted", Place::LasDialogInsertedRow, 4, 5},
            {"Manage columns, a row inserted", Place::ManageColumnsInserted, 4, 5},
            {"Manage columns, a column renamed", Place::ManageColumnsRenamed, 4, 5},
            {"LAS import, curves handed in", Place::LasImportStore, 0, 0},
            {"LAS file of both curves", Place::LasFileCurves, 0, 0},
            {"memory dump of both columns", Place::MemoryDumpColumns, 0, 0},
        };
        for (const PlaceRow& p : places) {
            for (const Names& n : names) {
                QStringList told;
                QStringList columns{n.existing, n.given};
                if (n.twins) {
                    switch (p.place) {
                    case Place::LasImportStore:
                        told << QStringLiteral("The curves \"%1\" and \"%2\" name one column: rename one of them.")
                                    .arg(n.existing, n.given);
                        columns.clear();
                        break;
                    case Place::LasFileCurves:
                    case Place::MemoryDumpColumns:
                        columns = QStringList{n.existing, n.given + QStringLiteral("_2")};
                        break;
                    default: {
                        const QString title = p.place == Place::LasDialogInsertedRow ? QStringLiteral("Import from LAS-file")
                                                                                     : QStringLiteral("Manage columns");
                        told << title + QStringLiteral("|Rows %1 and %2 name one column: \"%3\" and \"%4\" differ at "
                                                       "most in the case of A to Z, by which columns are found. "
                                                       "Rename one of them.")
                                            .arg(p.firstRow)
                                            .arg(p.givenRow)
                                            .arg(n.existing, n.given);
                        columns.clear();
                    }
                    }
                }
                if (p.place == Place::ManageColumnsRenamed && !n.twins)
                    columns = QStringList{n.existing, n.given};
                QTest::addRow("%s, %s", p.name, n.script)
                    << int(p.place) << n.existing << n.given << told << columns;
            }
        }
    }
    void everyPlaceKeepsNamesApart()
    {
        QFETCH(int, place);
        QFETCH(QString, existing);
        QFETCH(QString, given);
        QFETCH(QStringList, told);
        QFETCH(QStringList, columns);
        const Outcome outcome = nameAt(Place(place), existing, given);
        QCOMPARE(outcome.told, told);
        QCOMPARE(outcome.columns, columns);
    }

private:
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(ColumnNamesTest)
#include "tst_column_names.moc"
