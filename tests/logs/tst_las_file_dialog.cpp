#include "app/shared/EditableTableView.h"
#include "app/shared/TableRowActions.h"
#include "logs/las/LasExport.h"
#include "logs/las/LasFileDialog.h"
#include "logs/las/LasImport.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

QByteArray dataBytes(const QString& name)
{
    QFile file(testDataPath(QStringLiteral("logs/data/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readInto(las::LasImport& import, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY2(import.read(buffer), qPrintable(import.errorText()));
}

QByteArray wideFile(int curves)
{
    QByteArray text = "~V\nWRAP. NO :\n~C\n";
    for (int i = 0; i < curves; ++i)
        text += "C" + QByteArray::number(i) + ".U :\n";
    return text + "~A\n" + QByteArray("1 ").repeated(curves) + "\n";
}

EditableTableView* curveView(QWidget& dialog)
{
    return dialog.findChild<EditableTableView*>(QStringLiteral("curves"));
}

QStandardItemModel* curveModel(QWidget& dialog)
{
    return qobject_cast<QStandardItemModel*>(curveView(dialog)->model());
}

void selectRow(QWidget& dialog, int row)
{
    curveView(dialog)->setCurrentIndex(curveModel(dialog)->index(row, 0));
}

int tableCount()
{
    return int(MwdTables::instance()->headers().size());
}

} // namespace

// The LAS file dialog over a real reader or writer and a real project file;
// modal questions and file choices are answered by ModalAnswerer.
class LasFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    }

    void init()
    {
        QSettings().remove(QStringLiteral("las"));
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    void cleanup() { m_project.reset(); }

    void importRowsKeyedAndEditingRules()
    {
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("dept_qqq_time.las")));
        las::LasFileDialog dialog(import, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import from LAS-file"));
        QStandardItemModel* model = curveModel(dialog);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->item(3, 0)->text(), QStringLiteral("QQQ"));
        QCOMPARE(model->item(3, 2)->text(), QStringLiteral("XYZ"));
        QVERIFY(!(model->item(3, 0)->flags() & Qt::ItemIsEditable));
        TableRowActions* actions = curveView(dialog)->rowActions();
        for (int row = 0; row < 3; ++row) {
            selectRow(dialog, row);
            QVERIFY2(!actions->remove->isEnabled() && !actions->up->isEnabled(), qPrintable(QString::number(row)));
        }
        selectRow(dialog, 3);
        QVERIFY(actions->remove->isEnabled());
        QVERIFY(!actions->up->isEnabled()); // nothing moves above the fixed rows
    }

    void insertStopsAtTheRowLimit_data()
    {
        QTest::addColumn<bool>("reader");
        QTest::addColumn<int>("limit");
        QTest::newRow("import") << true << 55;
        QTest::newRow("export") << false << 1000;
    }

    void insertStopsAtTheRowLimit()
    {
        QFETCH(bool, reader);
        QFETCH(int, limit);
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("las20_wrapped.las")));
        las::LasExport exporter({}, {});
        las::LasFileDialog dialog(reader ? static_cast<las::LasBase&>(import) : exporter, nullptr);
        QStandardItemModel* model = curveModel(dialog);
        TableRowActions* actions = curveView(dialog)->rowActions();
        selectRow(dialog, model->rowCount() - 1);
        while (model->rowCount() < limit - 1)
            model->appendRow(new QStandardItem);
        selectRow(dialog, model->rowCount() - 1);
        QVERIFY(actions->insert->isEnabled());
        actions->insert->trigger();
        QCOMPARE(model->rowCount(), limit);
        QVERIFY(!actions->insert->isEnabled());
    }

    void insertedEmptyRowIsNamedByIndexAndWellTextsIgnored()
    {
        las::LasImport import;
        readInto(import, dataBytes(QStringLiteral("las20_wrapped.las"))); // Date MD TVD GR RT
        las::LasFileDialog dialog(import, nullptr);
        dialog.findChild<QLineEdit*>(QStringLiteral("well"))->setText(QStringLiteral("edited"));
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("start"))->setValue(5);
        selectRow(dialog, 4);
        curveView(dialog)->rowActions()->insert->trigger();
        QCOMPARE(curveModel(dialog)->rowCount(), 6);
        dialog.apply();
        QCOMPARE(import.importCurves.size(), std::size_t(6));
        QCOMPARE(import.importCurves[5].param.name, QStringLiteral("Item 5"));
        QCOMPARE(import.importCurves[5].column, -1);
        QCOMPARE(import.importCurves[4].column, 2);
        QCOMPARE(import.wellInfo.well, QString());
        QCOMPARE(import.wellInfo.start, 100.0);
    }

    // A logging table row holds 55 values; a longer list could not be stored.
    void okRefusedAboveFiftyFiveRows()
    {
        las::LasImport import;
        readInto(import, wideFile(60));
        ModalAnswerer modal;
        las::LasFileDialog dialog(import, nullptr);
        modal.clickNext(QMessageBox::Ok);
        dialog.accept();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.lastSeenText(), QStringLiteral("Import from LAS-file|A logging table holds at most 55 columns"));
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    void importFlowStoresOnlyWhenCompleted_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cancelAt"); // 0 dialog, 1 name, 2 empty name, -1 none
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored") << "epoch_crlf.las" << -1 << true << "";
        QTest::newRow("dialog cancelled") << "epoch_crlf.las" << 0 << false << "";
        QTest::newRow("name cancelled") << "epoch_crlf.las" << 1 << false << "";
        QTest::newRow("empty name") << "epoch_crlf.las" << 2 << false << "";
        QTest::newRow("bad file") << "tab_separated.las" << -1 << false
                                  << "Column sizes is not match.\nInvalid format. Line 8";
    }

    void importFlowStoresOnlyWhenCompleted()
    {
        QFETCH(QString, file);
        QFETCH(int, cancelAt);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        ModalAnswerer modal;
        const QString path = testDataPath(QStringLiteral("logs/data/") + file);
        QString offeredName;
        if (!message.isEmpty()) {
            modal.clickNext(QMessageBox::Ok);
        } else {
            if (cancelAt == 0)
                modal.rejectNext();
            else
                modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
            if (cancelAt == 1)
                modal.rejectNext();
            else if (cancelAt != 0)
                modal.answerNext([&offeredName, cancelAt](QWidget* dialog) {
                    auto* input = qobject_cast<QInputDialog*>(dialog);
                    offeredName = input->textValue();
                    input->setTextValue(cancelAt == 2 ? QString() : QStringLiteral("T1"));
                    input->accept();
                });
        }
        const int before = tableCount();
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QCOMPARE(las::LasFileDialog::importLasFile(nullptr, path), stored);
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(inserted.size(), stored ? 1 : 0);
        QCOMPARE(tableCount(), before + (stored ? 1 : 0));
        if (!message.isEmpty())
            QCOMPARE(modal.lastSeenText(), QStringLiteral("Import from LAS-file|") + message);
        if (stored)
            QCOMPARE(offeredName, QStringLiteral("epoch_crlf"));
    }

    void importLasNamesWithoutPathSeparators()
    {
        ModalAnswerer modal;
        QString offered;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.answerNext([&offered](QWidget* dialog) {
            offered = qobject_cast<QInputDialog*>(dialog)->textValue();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QByteArray bytes = dataBytes(QStringLiteral("null_9999.las"));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(!las::LasFileDialog::importLas(nullptr, buffer, QStringLiteral("15/9-F\\12")));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(offered, QStringLiteral("15_9-F_12"));
    }

    void exportSuggestsFieldPadWell_data()
    {
        QTest::addColumn<QStringList>("texts"); // field, pad, well
        QTest::addColumn<QString>("suggested");
        QTest::newRow("named") << QStringList{"North", "12", "345"} << "North 12-345.las";
        QTest::newRow("all empty") << QStringList{"", "", ""} << " -.las";
        QTest::newRow("separators") << QStringList{"N/S", "1", "15/9"} << "N_S 1-15_9.las";
    }

    void exportSuggestsFieldPadWell()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, suggested);
        QVERIFY(describeLogWell(texts[0], texts[1], texts[2], 0));
        las::LasExport exporter({}, {});
        ModalAnswerer modal;
        QString offered;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.answerNext([&offered](QWidget* dialog) {
            offered = qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QVERIFY(!las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(QFileInfo(offered).fileName(), suggested);
    }

    void exportWithoutDataWritesOneRowAtZero()
    {
        QTemporaryDir dir;
        las::LasExport exporter({}, {});
        ModalAnswerer modal;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.chooseNextFile(dir.filePath(QStringLiteral("empty.las")));
        QVERIFY(las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        las::LasImport back;
        QFile file(dir.filePath(QStringLiteral("empty.las")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(back.read(file), qPrintable(back.errorText()));
        QCOMPARE(back.values.size() / back.valuesPerRow, std::size_t(1));
        QCOMPARE(back.values[0], 0.0);
    }

    void exportRangeKeptUnlessCurvesChange_data()
    {
        QTest::addColumn<bool>("deleteRow");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::newRow("curves untouched keep the typed range") << false << 1002.0 << 1003.0;
        QTest::newRow("a deleted row recomputes it") << true << 1000.0 << 1004.0;
    }

    void exportRangeKeptUnlessCurvesChange()
    {
        QFETCH(bool, deleteRow);
        QFETCH(double, start);
        QFETCH(double, stop);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR"), QStringLiteral("RT")});
        appendRows(table, {{1000, 50, 5}, {1002, 60, 6}, {1004, 70, 7}});
        const MwdTrackHeader& header = table->header();
        las::LasExport exporter(
            {tableColumn(table, header.columnName(3)), tableColumn(table, header.columnName(4))}, {});
        las::LasFileDialog dialog(exporter, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export to LAS-file"));
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("start"))->setValue(1002);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("stop"))->setValue(1003);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("step"))->setValue(0.5);
        if (deleteRow) {
            selectRow(dialog, curveModel(dialog)->rowCount() - 1);
            curveView(dialog)->rowActions()->remove->trigger();
        }
        dialog.apply();
        QCOMPARE(exporter.wellInfo.start, start);
        QCOMPARE(exporter.wellInfo.stop, stop);
        QCOMPARE(exporter.wellInfo.step, 0.5);
    }

    void unwritableExportFileWarns()
    {
        las::LasExport exporter({}, {});
        ModalAnswerer modal;
        modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        modal.chooseNextFile(QStringLiteral("/nonexistent-folder/x.las"));
        modal.clickNext(QMessageBox::Ok);
        QVERIFY(!las::LasFileDialog::exportLas(exporter, nullptr));
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(modal.seen().last().startsWith(QStringLiteral("Export to LAS-file|")));
    }

private:
    std::unique_ptr<TempProject> m_project;
};

QTEST_MAIN(LasFileDialogTest)
#include "tst_las_file_dialog.moc"
