// Every file the suite writes for the operator, on a disk that fills up for real:
// the write reports failure with the system's reason, the file written before
// stays byte for byte, and no scratch file is left beside it.
#include "base/PdfFileWrite.h"
#include "logs/TimeDepth.h"
#include "logs/las/LasTableModel.h"
#include "logs/plot/PlotEngine.h"
#include "platform/tabulix/TabulixWorkbook.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "testutil/TableExports.h"
#include "testutil/ToolDataModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

using testsupport::SmallFilesystem;

namespace {

using Writer = std::function<bool(const QString& path, QString* error)>;

// Reads the whole file. A file that cannot be opened yields a marker instead of empty bytes, and
// the size check after the first write rejects that 12-byte marker, so a missing output never
// passes as the kept file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The system's message for ENOSPC in the local encoding. The failed write's error must contain it,
// so each writer has to carry the operating system's reason through to its own message.
QString noSpaceReason()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

// A survey-sized sheet: numbers and texts in a few thousand cells.
void fillSurveyTable(QStandardItemModel& model)
{
    // Four columns and 400 rows. Each row holds three numbers in Qt::UserRole, not the display
    // role, and then a text remark; row 2, for instance, holds 19, 0.25, 180.5 and "station 2".
    model.setColumnCount(4);
    model.setHorizontalHeaderLabels({QStringLiteral("MD"), QStringLiteral("Inc"), QStringLiteral("Azi"),
                                     QStringLiteral("Remark")});
    for (int row = 0; row < 400; ++row) {
        QList<QStandardItem*> items;
        for (double value : {row * 9.5, row * 0.125, 180.0 + row * 0.25}) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::UserRole);
            items.append(item);
        }
        items.append(new QStandardItem(QStringLiteral("station %1").arg(row)));
        model.appendRow(items);
    }
}

// A plot of several columns: its header and axes alone make a PDF of some size.
QJsonObject plotSheet()
{
    QJsonArray columns;
    for (int i = 0; i < 4; ++i)
        columns.append(QJsonObject{{"curves", QJsonArray{}}});
    // Four columns without curves and a comment of 40 repeats, 560 characters, so the header alone
    // gives the file its size.
    return QJsonObject{{"scale", 200}, {"comment", QStringLiteral("Rig 7, run 3. ").repeated(40)},
                       {"columns", columns}};
}

// A picture that does not compress: the PDF writer hands its stream to the
// file in one write of some ten times the file's buffer.
bool paintNoise(QPdfWriter& writer)
{
    QImage noise(256, 256, QImage::Format_RGB32);
    // A fixed seed makes the same noise on every run. fillRange writes one 32-bit word per RGB32
    // pixel, 256 of them per scan line.
    QRandomGenerator generator(7);
    for (int y = 0; y < noise.height(); ++y)
        generator.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    QPainter painter;
    // With no painter on the writer there is no PDF, and the false goes back to writePdfFile as a
    // failure.
    if (!painter.begin(&writer))
        return false;
    painter.drawImage(QRect(0, 0, 2000, 2000), noise);
    return painter.end();
}

QList<TimeDepthPair> depthRecords()
{
    QList<TimeDepthPair> pairs;
    // 2000 pairs, with time stepping by 10 and depth by 0.5, ending at (1.7e9 + 19990, 1999.5).
    for (int i = 0; i < 2000; ++i)
        pairs.append({1.7e9 + i * 10, 1000.0 + i * 0.5});
    return pairs;
}

} // namespace

// Runs each named writer twice on a real small filesystem: once to write a baseline file, and once
// more after the disk has been filled to nearly full.
class OperatorFileWritersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The document gets its 3000 replies once, before any row runs. The writers capture this
        // and read m_document and m_survey when they are called, so both must stay alive and
        // unchanged for the whole run.
        for (int i = 0; i < 3000; ++i)
            m_document.addReply(QByteArray("Av:") + QByteArray::number(i) + ";Bv:" + QByteArray::number(i * 7));
        fillSurveyTable(m_survey);
        // The data function builds its rows from this map, so the map has to be filled here;
        // QtTest runs initTestCase before any data function. The keys also serve as row names.
        m_writers = {
            {"quobrin document", [this](const QString& path, QString* error) { return m_document.save(path, error); }},
            {"quobrin table text",
             [this](const QString& path, QString* error) { return testutil::writeTableText(path, m_document, error); }},
            {"workbook",
             [this](const QString& path, QString* error) {
                 Tabulix::Table table;
                 table.title = QStringLiteral("Survey");
                 table.header = QStringLiteral("Well 12<br>Pad 3");
                 // The workbook only points at m_survey, a member that outlives the call.
                 table.model = &m_survey;
                 return tabulix::writeWorkbook(table, path, error);
             }},
            {"plot PDF",
             [](const QString& path, QString* error) { return PlotEngine(plotSheet()).exportPdf(path, error); }},
            {"PDF of a picture", [](const QString& path, QString* error) { return writePdfFile(path, paintNoise, error); }},
            {"time-depth text",
             [](const QString& path, QString* error) { return writeTimeDepthFile(path, depthRecords(), error); }},
            {"logging table text",
             [this](const QString& path, QString* error) { return las::writeTableModel(path, m_survey, error); }},
        };
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<qint64>("free");
        for (const auto& [name, writer] : m_writers) {
            // Each writer gets one row with nothing free and one with 4 KiB free, named "… 0 KiB
            // free" and "… 4 KiB free".
            for (const qint64 free : {qint64(0), qint64(4096)})
                QTest::addRow("%s, %lld KiB free", name.c_str(), free / 1024) << QString::fromStdString(name) << free;
        }
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(qint64, free);
        const Writer& write = m_writers.at(writer.toStdString());
        QTemporaryDir dir;
        // A 2 MiB filesystem is mounted below the temporary directory. Where it cannot be mounted,
        // the row is skipped with the reason the mount gave.
        SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 2 * 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString path = disk.filePath(QStringLiteral("output"));
        QString error;
        // The first write on the empty disk must succeed. Its bytes are the baseline that the
        // failed write must leave alone.
        QVERIFY2(write(path, &error), qPrintable(error));
        const QByteArray written = contents(path);
        // With 4096 bytes free the file must be larger than 12288 bytes, so the second write
        // cannot finish inside the space left.
        QVERIFY2(written.size() > free + 8192, "the file must not fit the space left");

        // Leaves only `free` bytes on the disk for the rewrite of the same path.
        disk.fill(free);
        QVERIFY(!write(path, &error));
        QVERIFY2(error.contains(noSpaceReason()), qPrintable(error));
        QVERIFY(contents(path) == written);
        // After disk.free() the directory may hold only the output. QDir::Hidden makes the listing
        // include dot-named scratch files as well.
        disk.free();
        QCOMPARE(QDir(disk.filePath(QString())).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("output")});
    }

private:
    testutil::ToolDataModel m_document;
    QStandardItemModel m_survey;
    std::map<std::string, Writer> m_writers;
};

VELMORA_TEST_MAIN(OperatorFileWritersTest)
#include "tst_operator_file_writers.moc"
