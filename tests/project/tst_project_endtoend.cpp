/*
 * Writes three rows into the gamma table of a new well file, saves a copy, reopens the copy and
 * checks it returns the same values and comments. It then reads the copy with the SQLite shell, in
 * a separate process, to check the stored version, the raw bytes of each row and the file's
 * integrity. The database and table registry are singletons, so opening the copy switches the
 * tables that later lookups find.
 */
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using testsupport::sqliteCli;

// A well file made, filled, backed up and read back, as the operator's program and
// another SQLite reader see it.
class TestProjectEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void gammaRowsSurviveABackup()
    {
        QTemporaryDir dir;
        MwdDatabase* db = MwdDatabase::instance();
        QVERIFY2(db->create(dir.filePath("well.db")), qPrintable(db->lastError()));

        int grColumn = -1;
        MwdTable* gamma = MwdTables::instance()->findTableByColumn(QLatin1String("GR_CPS"), &grColumn);
        QVERIFY(gamma);
        QList<MwdRecord> rows;
        // Each row is 60 apart in the first value and 0.5 in the second. For i = 2 that gives
        // 1700000120, 1001.0 and a gamma of 52.
        for (int i = 0; i < 3; ++i) {
            MwdRecord& record = rows.emplace_back();
            record.values[0] = 1700000000.0 + i * 60;
            record.values[1] = 1000.0 + i * 0.5;
            record.values[size_t(grColumn)] = 50.0 + i;
            record.comment = QStringLiteral("row %1").arg(i);
        }
        gamma->appendRecords(rows);

        const QString copy = dir.filePath("backup.db");
        // The target already exists, so saveCopy has to replace an existing file rather than make
        // a new name.
        QFile(copy).open(QIODevice::WriteOnly);
        QVERIFY2(db->saveCopy(copy), qPrintable(db->lastError()));
        QVERIFY2(db->open(copy), qPrintable(db->lastError()));
        QCOMPARE(db->fileName(), copy);
        // The column index is no longer needed, so null is passed; the table is looked up again
        // because the open file changed.
        MwdTable* read = MwdTables::instance()->findTableByColumn(QLatin1String("GR_CPS"), nullptr);
        QVERIFY(read);
        QCOMPARE(read->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(read->record(i).values, rows[i].values);
            QCOMPARE(read->record(i).comment, rows[i].comment);
        }

        // These queries read the copy directly from disk, so they see only what was committed to
        // the file.
        QCOMPARE(sqliteCli(copy, "SELECT wlVersion FROM wl;"), QStringList{"440"});
        QCOMPARE(sqliteCli(copy, "SELECT hex(nvData) FROM nv ORDER BY nvId;"),
                 (QStringList{"41D954FC40000000408F400000000000C08F3A00000000004049000000000000C08F3A0000000000",
                              "41D954FC4F000000408F440000000000C08F3A00000000004049800000000000C08F3A0000000000",
                              "41D954FC5E000000408F480000000000C08F3A0000000000404A000000000000C08F3A0000000000"}));
        QCOMPARE(sqliteCli(copy, "PRAGMA integrity_check;"), QStringList{"ok"});
    }
};

VELMORA_TEST_MAIN(TestProjectEndToEnd)
#include "tst_project_endtoend.moc"
