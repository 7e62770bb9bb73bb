// The memory document: status blocks of both layouts, file contents from
// copied blocks, the file table's texts and colours, the tool's file list,
// and the project file.
#include "memutil/DownholeMemory.h"

#include "tests/support/FakeRecorder.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"

#include <QCborArray>
#include <QCborMap>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using memutil::DownholeMemory;
using testsupport::FakeRecorder;

namespace {

// A compact status whose first three bytes are the given code.
QByteArray compactStatusBlock(QByteArray code, std::uint32_t records, int bytes)
{
    FakeRecorder::File file;
    file.records = records;
    file.content = QByteArray(bytes, 'c');
    // The status is built from a file with the given record count and content length, then its
    // first three bytes are swapped for the code, so only the state differs between rows. With 600
    // bytes and 4 records it gives the 5 blocks of 128 and the record size of 150 that
    // compactStatusStates expects.
    QByteArray block = FakeRecorder::compactStatus(file);
    block.replace(0, 3, code);
    return block;
}

// Four records a block, and content that fills every block exactly: 2 blocks of 128 give 256 bytes
// and 8 records, the values stateTextAndColour reads from the Bytes and Records columns.
FakeRecorder::File recordedFile(std::string name, std::uint32_t state, int blocks, std::uint32_t blockSize = 128)
{
    FakeRecorder::File file;
    file.name = std::move(name);
    file.state = state;
    file.blockSize = blockSize;
    file.records = std::uint32_t(blocks * 4);
    file.content = QByteArray(blocks * int(blockSize), 'r');
    return file;
}

// An absent cell gives an invalid QVariant, which converts to an empty string, so a row expecting
// empty text cannot tell a blank cell from a missing one.
QString cell(const DownholeMemory& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

QColor cellColor(const DownholeMemory& model, int row, int column)
{
    // An invalid foreground value converts to a default, invalid QColor, which is the value rows
    // compare with QColor() when a cell has no colour.
    return model.index(row, column).data(Qt::ForegroundRole).value<QColor>();
}

// Every stored field of a document, as a project file holds it.
QByteArray saved(const DownholeMemory& model)
{
    // Comparing two of these compares whole documents, so a round trip needs no field-by-field
    // check.
    return model.toCbor();
}

} // namespace

// Each private slot runs as one test; a slot ending in _data fills the rows that its namesake
// reads with QFETCH, and the namesake runs once per row.
class MemoryModelTest : public QObject {
    Q_OBJECT
private slots:
    void compactStatusStates_data();
    void compactStatusStates();
    void longStatusGivesBlocksAndContent();
    void contentFillsGapsAsErasedMemory();
    void hugeContentIsRefused();
    void copiedColumnShowsFractionAndColour_data();
    void copiedColumnShowsFractionAndColour();
    void stateTextAndColour_data();
    void stateTextAndColour();
    void unreadStatusShowsOnlyTheName();
    void fileListKeepsBlocksAndForgetsStatus();
    void unlistedFileWithBlocksStays();
    void copiedBlocksKeepTheirStatus_data();
    void copiedBlocksKeepTheirStatus();
    void copiedBytesFollowEveryChange();
    void missingBlocksAreFound_data();
    void missingBlocksAreFound();
    void projectRoundTrip();
    void refusedProjectChangesNothing_data();
    void refusedProjectChangesNothing();
    void blockKeysOutsideBlockNumbersAreSkipped();
    void unknownToolTypeKeepsTheAddressing();
    void failedSaveIsReported();
};

void MemoryModelTest::compactStatusStates_data()
{
    QTest::addColumn<QByteArray>("firstThree");
    QTest::addColumn<uint>("state");
    // Only the three leading bytes differ between rows. 00 10 00 gives the open word, 00 10 04
    // gives full and 00 07 33 gives closed. Changing the first byte (01 10 00) or the last (00 10
    // 05) gives no state at all.
    QTest::newRow("00 10 00 open") << QByteArray::fromHex("001000") << uint(0x0001);
    QTest::newRow("00 10 04 full") << QByteArray::fromHex("001004") << uint(0x4000);
    QTest::newRow("00 10 05 nothing") << QByteArray::fromHex("001005") << uint(0);
    QTest::newRow("01 10 00 nothing") << QByteArray::fromHex("011000") << uint(0);
    QTest::newRow("00 07 33 closed") << QByteArray::fromHex("000733") << uint(0x0100);
}

void MemoryModelTest::compactStatusStates()
{
    QFETCH(QByteArray, firstThree);
    QFETCH(uint, state);
    DownholeMemory model;
    model.setStatus("GAMA", compactStatusBlock(firstThree, 4, 600));
    // Looking the item up as gama finds the one set as GAMA, so names match without regard to
    // case.
    const DownholeMemory::Item* item = model.findItem("gama");
    QVERIFY(item);
    QVERIFY(item->statusKnown);
    QVERIFY(item->hasCompactStatus());
    QCOMPARE(item->state(), state);
    QCOMPARE(item->blockSize, 128u);
    // 600 bytes in blocks of 128 need five blocks, since four hold only 512; 600 bytes over 4
    // records give 150 a record.
    QCOMPARE(item->blockCount, 5u);
    QCOMPARE(item->bytes, 600u);
    QCOMPARE(item->records, 4u);
    QCOMPARE(item->recordSize, 150u);
}

void MemoryModelTest::longStatusGivesBlocksAndContent()
{
    DownholeMemory model;
    FakeRecorder::File file = recordedFile("DIRD", FakeRecorder::Open, 10, 256);
    file.recordSize = 32;
    file.fileType = 7;
    model.setStatus("DIRD", FakeRecorder::longStatus(file));
    const DownholeMemory::Item* item = model.findItem("DIRD");
    // A long status gives its block size and count directly: ten blocks of 256 make the 2,560
    // bytes that both bytes and data() report.
    QVERIFY(!item->hasCompactStatus());
    QCOMPARE(item->blockCount, 10u);
    QCOMPARE(item->blockSize, 256u);
    QCOMPARE(item->recordSize, 32u);
    QCOMPARE(item->fileType, 7u);
    QCOMPARE(item->bytes, 2560u);
    QCOMPARE(item->data()->size(), 2560);
    // Block numbers start at 0, so the last of ten blocks is the cur_block of 9; the long status
    // exposes 26 named values in all.
    QCOMPARE(item->statusValues().at("cur_block"), 9u);
    QCOMPARE(item->statusValues().size(), std::size_t(26));
    // The status time is the time setStatus ran, so it is compared with the clock, allowing a few
    // seconds' slack.
    QVERIFY(qAbs(item->statusTime.secsTo(QDateTime::currentDateTime())) < 5);
}

void MemoryModelTest::contentFillsGapsAsErasedMemory()
{
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 3, 16)));
    model.setBlock("GAMA", 0, QByteArray(16, 'a'));
    model.setBlock("GAMA", 2, QByteArray(6, 'c'));
    model.setBlock("GAMA", 3, QByteArray(16, 'z'));   // beyond the file
    // Three blocks of 16 make 48 bytes: block 0 as stored, the absent block 1 as sixteen 0xFF
    // bytes, then block 2's six bytes followed by ten 0xFF up to the block's end. Block 3 lies
    // past the file and adds nothing.
    const QByteArray expected = QByteArray(16, 'a') + QByteArray(16, '\xFF') + QByteArray(6, 'c') + QByteArray(10, '\xFF');
    QCOMPARE(*model.findItem("GAMA")->data(), expected);
    // Only stored bytes inside the file count: 16 + 6 = 22, without the 16 bytes of block 3.
    QCOMPARE(model.findItem("GAMA")->copiedBytes(), 22u);
}

// A status can claim 2^32 blocks of 65,535 bytes.
void MemoryModelTest::hugeContentIsRefused()
{
    DownholeMemory model;
    QByteArray status = FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 1, 65535));
    // Four bytes at offset 24 of the long status become 0xFFFFFFFE, and the model then reports
    // 0xFFFFFFFF blocks, one more than that word.
    status.replace(24, 4, QByteArray::fromHex("FFFFFFFE"));
    model.setStatus("GAMA", status);
    const DownholeMemory::Item* item = model.findItem("GAMA");
    QCOMPARE(item->blockCount, 0xFFFFFFFFu);
    // 65,535 bytes times 4,294,967,295 blocks is far too much to build, so data() returns no
    // content at all.
    QVERIFY(!item->data());
    model.setBlock("GAMA", 0, QByteArray(65535, 'x'));
    // The fraction is stored bytes over claimed bytes, about 2.3e-10 here, which the copied column
    // shows as 0.00%.
    QCOMPARE(item->copiedFraction(), 65535.0 / (65535.0 * 4294967295.0));
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnCopied), QStringLiteral("  0.00%"));
}

void MemoryModelTest::copiedColumnShowsFractionAndColour_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    // No copy gives no colour. A partial copy is red and a whole one green, each in a lighter
    // shade under the dark theme.
    QTest::newRow("none") << 10 << 0 << false << QStringLiteral("  0.00%") << QColor();
    QTest::newRow("half, light") << 10 << 5 << false << QStringLiteral(" 50.00%") << QColor(0xC62828);
    QTest::newRow("half, dark") << 10 << 5 << true << QStringLiteral(" 50.00%") << QColor(0xEF5350);
    QTest::newRow("all, light") << 10 << 10 << false << QStringLiteral("100.00%") << QColor(0x2E7D32);
    QTest::newRow("all, dark") << 10 << 10 << true << QStringLiteral("100.00%") << QColor(0x66BB6A);
    // Rounded down: what is missing never shows as copied.
    QTest::newRow("two thirds") << 3 << 2 << false << QStringLiteral(" 66.66%") << QColor(0xC62828);
    // 20000 / 20001 is 99.995%, which to the nearest hundredth would read 100.00%. This row
    // therefore tells rounding down apart from rounding to nearest.
    QTest::newRow("one of 20,001 blocks missing") << 20001 << 20000 << false << QStringLiteral(" 99.99%")
                                                  << QColor(0xC62828);
}

void MemoryModelTest::copiedColumnShowsFractionAndColour()
{
    QFETCH(int, blocks);
    QFETCH(int, stored);
    QFETCH(bool, dark);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    // The colours each row expects are those of the theme chosen here.
    testsupport::ThemeChoice theme(dark);
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, blocks)));
    QSignalSpy changed(&model, &DownholeMemory::dataChanged);
    for (int block = 0; block < stored; ++block)
        model.setBlock("GAMA", std::uint32_t(block), QByteArray(128, 'b'));
    // Each setBlock emits dataChanged exactly once, so the spy counts the blocks stored.
    QCOMPARE(changed.size(), stored);
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnCopied), text);
    QCOMPARE(cellColor(model, 0, DownholeMemory::ColumnCopied), color);
    QCOMPARE(model.index(0, DownholeMemory::ColumnCopied).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
}

void MemoryModelTest::stateTextAndColour_data()
{
    QTest::addColumn<uint>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    // 0x0001 and 0x0100 give Open and Close, and anything else gives Unknown; the fault, full and
    // overflow flags set in the word are named in brackets. Open and closed colour the cell green
    // and grey whatever the flags. A fault alone turns it red, while full alone or nothing leaves
    // it uncoloured.
    QTest::newRow("open") << uint(0x0001) << QStringLiteral("Open") << QColor(0x2E7D32);
    QTest::newRow("open and full") << uint(0x4001) << QStringLiteral("Open[ Full ]") << QColor(0x2E7D32);
    QTest::newRow("closed") << uint(0x0100) << QStringLiteral("Close") << QColor(0x9E9E9E);
    QTest::newRow("closed with a fault and overflow")
        << uint(0x9100) << QStringLiteral("Close[ Fault Overflow ]") << QColor(0x9E9E9E);
    QTest::newRow("fault alone") << uint(0x8000) << QStringLiteral("Unknown[ Fault ]") << QColor(0xC62828);
    QTest::newRow("full alone") << uint(0x4000) << QStringLiteral("Unknown[ Full ]") << QColor();
    QTest::newRow("nothing") << uint(0) << QStringLiteral("Unknown") << QColor();
}

void MemoryModelTest::stateTextAndColour()
{
    QFETCH(uint, state);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    testsupport::ThemeChoice theme(false);
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", state, 2)));
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnStatus), text);
    QCOMPARE(cellColor(model, 0, DownholeMemory::ColumnStatus), color);
    // The name takes the same colour as the status, while the bytes column stays uncoloured.
    QCOMPARE(cellColor(model, 0, DownholeMemory::ColumnName), color);
    // Two blocks of 128 give 256 bytes and, at four records a block, 8 records.
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnBytes), QStringLiteral("256"));
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnRecords), QStringLiteral("8"));
    QCOMPARE(cellColor(model, 0, DownholeMemory::ColumnBytes), QColor());
}

void MemoryModelTest::unreadStatusShowsOnlyTheName()
{
    DownholeMemory model;
    model.setFileList({"GAMA"});
    model.setStatus("GAMA", QByteArray("\x01\x02", 2));   // too short for any field
    // Two bytes are too few for any field, so the status stays unknown, though the listed row
    // remains.
    QVERIFY(!model.findItem("GAMA")->statusKnown);
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnName), QStringLiteral("GAMA"));
    // Every column from the status on gives no data at all, not even empty text, and the name gets
    // no colour either.
    for (int column = DownholeMemory::ColumnStatus; column < DownholeMemory::ColumnCount; ++column)
        QVERIFY(!model.index(0, column).data().isValid());
    QVERIFY(!model.index(0, DownholeMemory::ColumnName).data(Qt::ForegroundRole).isValid());
    // Horizontal headers carry the column titles; vertical ones give nothing.
    QCOMPARE(model.headerData(DownholeMemory::ColumnTime, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Time of Status"));
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
}

// Listed files forget their status and keep their blocks; unlisted ones go
// unless they hold blocks; new names come last; a name the tool now spells
// in another case is the same file and keeps its blocks.
void MemoryModelTest::fileListKeepsBlocksAndForgetsStatus()
{
    DownholeMemory model;
    for (const char* name : {"GAMA", "DIRD", "TEMP"})
        model.setStatus(name, FakeRecorder::longStatus(recordedFile(name, FakeRecorder::Open, 2)));
    model.setBlock("GAMA", 0, "g");
    model.setBlock("TEMP", 0, "t");
    QSignalSpy removed(&model, &DownholeMemory::rowsRemoved);
    QSignalSpy inserted(&model, &DownholeMemory::rowsInserted);
    // DIRD is neither listed nor holding blocks, so it is the only row removed. TEMP stays, as
    // temp, with its block. NEWF is the only row inserted and comes after the kept rows, although
    // it is listed first.
    model.setFileList({"NEWF", "GAMA", "temp"});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.itemAt(0)->name, std::string("GAMA"));
    QCOMPARE(model.itemAt(1)->name, std::string("temp"));
    QCOMPARE(model.itemAt(2)->name, std::string("NEWF"));
    // GAMA stays listed yet forgets its status, while its one block remains.
    QVERIFY(!model.itemAt(0)->statusKnown);
    QCOMPARE(model.itemAt(0)->blocks.size(), std::size_t(1));
    QCOMPARE(model.itemAt(1)->blocks.at(0), QByteArray("t"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(inserted.size(), 1);
    // Every row is now marked as on the tool, the new one included.
    for (int row = 0; row < 3; ++row)
        QVERIFY(model.itemAt(row)->onTool);
}

// The tool never takes a copy away: a file it no longer lists stays for its
// blocks, shown as no longer on the tool, with what was copied of it.
void MemoryModelTest::unlistedFileWithBlocksStays()
{
    testsupport::ThemeChoice light(false);
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 2)));
    model.setBlock("GAMA", 0, QByteArray(128, 'a'));
    model.setBlock("GAMA", 1, QByteArray(128, 'b'));
    // GAMA is no longer listed but holds blocks, so it stays beside the newly listed DIRD, making
    // two rows.
    model.setFileList({"DIRD"});
    QCOMPARE(model.rowCount(), 2);
    const DownholeMemory::Item* gamma = model.findItem("GAMA");
    QVERIFY(!gamma->onTool);
    // An unlisted file shows Not on tool in place of its state. Its copied column still reads a
    // green 100.00% from the status its blocks were copied under.
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnStatus), QStringLiteral("Not on tool"));
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnCopied), QStringLiteral("100.00%"));
    QCOMPARE(cellColor(model, 0, DownholeMemory::ColumnCopied), QColor(0x2E7D32));
    // Its content is still built from the two stored blocks.
    QCOMPARE(gamma->data(), std::optional<QByteArray>(QByteArray(128, 'a') + QByteArray(128, 'b')));

    // Listed again, it is the tool's file once more.
    model.setFileList({"GAMA", "DIRD"});
    QVERIFY(model.findItem("GAMA")->onTool);
    // Listing it again marks it as on the tool without adding a row.
    QCOMPARE(model.rowCount(), 2);
}

// Blocks keep the status they were copied under: an erased file's new
// status hides nothing, a file that grew on the tool shows what is missing.
void MemoryModelTest::copiedBlocksKeepTheirStatus_data()
{
    QTest::addColumn<int>("toolBlocks");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("contentBlocks");
    QTest::addColumn<bool>("toolHoldsLess");
    // A tool that now reports fewer blocks (0 or 2) leaves all four copied blocks in the content,
    // and the copy stays whole. One that reports 8 stretches the content to 8 blocks and halves
    // the share, since 4 of 8 is 50.00%.
    QTest::newRow("erased on the tool") << 0 << "100.00%" << 4 << true;
    QTest::newRow("shorter on the tool") << 2 << "100.00%" << 4 << true;
    QTest::newRow("the same") << 4 << "100.00%" << 4 << false;
    QTest::newRow("grown on the tool") << 8 << " 50.00%" << 8 << false;
}

void MemoryModelTest::copiedBlocksKeepTheirStatus()
{
    QFETCH(int, toolBlocks);
    QFETCH(QString, copied);
    QFETCH(int, contentBlocks);
    QFETCH(bool, toolHoldsLess);
    QTemporaryDir dir;
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 4)));
    // Each of the four blocks holds a different digit, so the first 512 bytes of content show
    // which blocks survived and in what order.
    for (std::uint32_t block = 0; block < 4; ++block)
        model.setBlock("GAMA", block, QByteArray(128, char('0' + block)));
    // This second status is the tool's new state, read after the copy.
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, toolBlocks)));

    const QString path = dir.filePath(QStringLiteral("a.tamk"));
    QVERIFY(model.saveFile(path));
    DownholeMemory loaded;
    QVERIFY(loaded.loadFile(path));
    // The saved document and the reloaded one must agree on every check, so the status the blocks
    // were copied under travels in the project file.
    for (const DownholeMemory* document : {&model, &loaded}) {
        const DownholeMemory::Item* item = document->findItem("GAMA");
        QCOMPARE(cell(*document, 0, DownholeMemory::ColumnCopied), copied);
        // The block count follows the latest status, not the one the blocks were copied under.
        QCOMPARE(item->blockCount, std::uint32_t(toolBlocks));
        QCOMPARE(item->toolHoldsLessThanCopied(), toolHoldsLess);
        const std::optional<QByteArray> content = item->data();
        QVERIFY(content);
        QCOMPARE(content->size(), qsizetype(contentBlocks) * 128);
        // Whatever the tool now reports, the first 512 bytes are the four copied blocks in order.
        QCOMPARE(content->left(4 * 128), QByteArray(128, '0') + QByteArray(128, '1') + QByteArray(128, '2') + QByteArray(128, '3'));
    }
    // Saving the loaded document gives the same bytes as saving the first one.
    QCOMPARE(saved(loaded), saved(model));
}

// The copied bytes are kept as blocks come: replaced, shorter, beyond the
// file and dropped blocks all count as a full sum would.
void MemoryModelTest::copiedBytesFollowEveryChange()
{
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 3)));
    const DownholeMemory::Item* item = model.findItem("GAMA");
    model.setBlock("GAMA", 0, QByteArray(128, 'a'));
    model.setBlock("GAMA", 1, QByteArray(128, 'b'));
    model.setBlock("GAMA", 1, QByteArray(28, 'b'));
    model.setBlock("GAMA", 7, QByteArray(128, 'x'));
    // 128 bytes for block 0 plus 28 for the replaced block 1 give 156; block 7 lies past three
    // blocks and is not counted.
    QCOMPARE(item->copiedBytes(), std::uint64_t(156));
    QCOMPARE(item->heldBlockCount(), 1u); // block 1 is short
    model.replaceBlocks("GAMA", {{2, QByteArray(100, 'c')}});
    // replaceBlocks drops blocks 0 and 1 and keeps only the 100 bytes of block 2.
    QCOMPARE(item->copiedBytes(), std::uint64_t(100));
    model.clearBlocks("GAMA");
    QCOMPARE(item->copiedBytes(), std::uint64_t(0));
    // Clearing also forgets the status the blocks were copied under.
    QVERIFY(item->copiedStatus.isEmpty());
}

void MemoryModelTest::missingBlocksAreFound_data()
{
    QTest::addColumn<int>("recorded");        // bytes the status gives, in blocks of 128
    QTest::addColumn<QList<int>>("stored");   // the length stored of each block (0: none)
    QTest::addColumn<QList<int>>("missing");  // every block the search finds
    QTest::addColumn<uint>("whole");
    QTest::addColumn<QString>("copied");
    // Five full blocks make 640 bytes. Without blocks 2 and 4, 384 bytes are held, which is
    // 60.00%; with only 64 bytes of block 2, 576 of 640 are held, which is 90.00%.
    QTest::newRow("absent blocks") << 640 << QList<int>{128, 128, 0, 128, 0} << QList<int>{2, 4} << 3u << " 60.00%";
    QTest::newRow("a short block is partly copied")
        << 640 << QList<int>{128, 128, 64, 128, 128} << QList<int>{2} << 4u << " 90.00%";
    QTest::newRow("a recording that ends inside its last block")
        << 576 << QList<int>{128, 128, 128, 128, 64} << QList<int>{} << 5u << "100.00%";
    // 576 bytes end halfway through block 4. Storing 64 bytes there makes it whole, while storing
    // 32 leaves it missing, at 544 of 576 bytes or 94.44%.
    QTest::newRow("the tail of such a recording cut short")
        << 576 << QList<int>{128, 128, 128, 128, 32} << QList<int>{4} << 4u << " 94.44%";
    // Storing all 128 bytes of a block that the recording fills only to 64 still counts as whole,
    // and the share stays at 100.00%.
    QTest::newRow("a last block longer than the recording counts what it holds")
        << 576 << QList<int>{128, 128, 128, 128, 128} << QList<int>{} << 5u << "100.00%";
}

// A block is held as far as it came: one shorter than the recording holds
// there is missing and counts only its bytes.
void MemoryModelTest::missingBlocksAreFound()
{
    QFETCH(int, recorded);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, missing);
    QFETCH(uint, whole);
    QFETCH(QString, copied);
    DownholeMemory model;
    FakeRecorder::File file = recordedFile("GAMA", FakeRecorder::Open, 5);
    // Cutting the content before the status is built makes the status report that many bytes,
    // while the file still spans five blocks of 128.
    file.content.truncate(recorded);
    model.setStatus("GAMA", FakeRecorder::longStatus(file));
    for (int block = 0; block < stored.size(); ++block)
        if (stored[block] > 0)
            model.setBlock("GAMA", std::uint32_t(block), QByteArray(stored[block], 'x'));
    const DownholeMemory::Item* item = model.findItem("GAMA");
    QList<int> found;
    // Each search starts one past the last block found, so every missing block is listed once, and
    // the loop ends when a search finds none.
    for (std::optional<std::uint32_t> block = item->findMissingBlock(0); block; block = item->findMissingBlock(*block + 1))
        found << int(*block);
    QCOMPARE(found, missing);
    QCOMPARE(item->heldBlockCount(), whole);
    QCOMPARE(cell(model, 0, DownholeMemory::ColumnCopied), copied);
}

void MemoryModelTest::projectRoundTrip()
{
    QTemporaryDir dir;
    DownholeMemory model;
    model.toolInfo().setRecorderType(2);
    // The blanks around the version are dropped, as the loaded mpu_version of 2.1 shows.
    model.toolInfo().setVersion(QStringLiteral(" 2.1 "), QStringLiteral("RSS 5"));
    model.toolInfo().tool_serial = QStringLiteral("A123");
    // The text v1.10 is read as the number 1.10.
    model.toolInfo().setRecorderVersion("v1.10");
    // GAMA's full and open flags give the state word 0x4001; DIRD's compact code 00 07 33 gives
    // closed, 0x0100.
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Full | FakeRecorder::Open, 3)));
    model.setStatus("DIRD", compactStatusBlock(QByteArray::fromHex("000733"), 2, 100));
    model.setBlock("GAMA", 0, QByteArray(128, '\0'));
    // Block 1 is left absent and block 2 is short, so the project must keep both gaps and lengths
    // as they are.
    model.setBlock("GAMA", 2, QByteArray(100, '\x7F'));
    const QString path = dir.filePath(QStringLiteral("a.tamk"));
    QVERIFY(model.saveFile(path));

    DownholeMemory loaded;
    QVERIFY(loaded.loadFile(path));
    QCOMPARE(saved(loaded), saved(model));
    QCOMPARE(loaded.rowCount(), 2);
    QCOMPARE(loaded.toolInfo().type, 2);
    // The loaded address is the one that goes with recorder type 2.
    QCOMPARE(loaded.toolInfo().address, std::string("____22MAcc01/?"));
    QCOMPARE(loaded.toolInfo().mpu_version, QStringLiteral("2.1"));
    QCOMPARE(loaded.toolInfo().recorderVersion, 1.10);
    const DownholeMemory::Item* gama = loaded.findItem("GAMA");
    QCOMPARE(gama->blocks, model.findItem("GAMA")->blocks);
    QCOMPARE(gama->state(), std::uint32_t(0x4001));
    // The status time comes back to the whole second, that is, the original time less its
    // milliseconds.
    QCOMPARE(gama->statusTime, model.findItem("GAMA")->statusTime.addMSecs(-model.findItem("GAMA")->statusTime.time().msec()));
    QCOMPARE(loaded.findItem("DIRD")->state(), std::uint32_t(0x0100));
    QCOMPARE(cell(loaded, 0, DownholeMemory::ColumnCopied), cell(model, 0, DownholeMemory::ColumnCopied));
}

void MemoryModelTest::refusedProjectChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    // noItems has a valid tool entry but no items, which alone is refused; itemsNotAnArray adds
    // items, but as a map.
    QCborMap noItems;
    noItems.insert(QLatin1String("tool"), QCborMap{{QLatin1String("type"), 3}});
    QCborMap itemsNotAnArray = noItems;
    itemsNotAnArray.insert(QLatin1String("items"), QCborMap());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not CBOR") << QByteArray("not a project");
    QTest::newRow("an array") << QCborValue(QCborArray{1, 2}).toCbor();
    QTest::newRow("no items") << QCborValue(noItems).toCbor();
    QTest::newRow("items not an array") << QCborValue(itemsNotAnArray).toCbor();
    // Chopping the last three bytes leaves the encoded map incomplete.
    QTest::newRow("truncated") << QCborValue(noItems).toCbor().chopped(3);
    DownholeMemory project;
    project.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 2)));
    project.setBlock("GAMA", 0, QByteArray(128, 'g'));
    // Chopping 60 bytes off a project that holds a 128-byte block ends the data before the project
    // is complete.
    QTest::newRow("truncated inside a block") << project.toCbor().chopped(60);
}

void MemoryModelTest::refusedProjectChangesNothing()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.tamk"));
    // The bad content is written to disk, so loadFile reads it the same way it reads a real
    // project.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    DownholeMemory model;
    model.toolInfo().setRecorderType(1);
    model.toolInfo().tool_serial = QStringLiteral("B7");
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 2)));
    model.setBlock("GAMA", 1, "kept");
    // The whole saved form of the document before the load is what both refused loads are compared
    // with.
    const QByteArray before = saved(model);
    QVERIFY(!model.loadFile(path));
    QCOMPARE(saved(model), before);
    // The tool's addressing is untouched as well: it is still the one type 1 set.
    QCOMPARE(model.toolInfo().address, std::string("PWR 23MAcc01/?"));
    // A file that does not exist is refused the same way, again changing nothing.
    QVERIFY(!model.loadFile(dir.filePath(QStringLiteral("missing.tamk"))));
    QCOMPARE(saved(model), before);
}

void MemoryModelTest::blockKeysOutsideBlockNumbersAreSkipped()
{
    QCborMap blocks;
    blocks.insert(qint64(-1), QByteArray("negative"));
    blocks.insert(qint64(1) << 40, QByteArray("too far"));
    blocks.insert(qint64(UINT32_MAX), QByteArray("last"));
    blocks.insert(QLatin1String("1"), QByteArray("text key"));
    blocks.insert(QCborValue(3.0), QByteArray("double key"));
    blocks.insert(QCborValue(1e19), QByteArray("beyond 64 bits")); // its conversion to an integer is undefined
    blocks.insert(qint64(2), QByteArray("first"));
    // QCborMap::insert on a key already present replaces its value, so 2 maps only to later.
    blocks.insert(qint64(2), QByteArray("later"));
    QCborMap item{{QLatin1String("name"), QByteArray("GAMA")}, {QLatin1String("blocks"), blocks}};
    // A name held as text rather than bytes makes fromCbor drop that item, which leaves one row.
    QCborMap nameless{{QLatin1String("name"), QLatin1String("text, not bytes")}};
    QCborMap project{{QLatin1String("items"), QCborArray{nameless, item}}};
    DownholeMemory model;
    // Skipped items and keys do not make the load fail.
    QVERIFY(model.fromCbor(project));
    QCOMPARE(model.rowCount(), 1);
    const auto& stored = model.findItem("GAMA")->blocks;
    // Of the keys, only the integers 2 and UINT32_MAX fit a 32-bit block number. The keys -1 and
    // 2^40, the text key and the floating keys, 3.0 included, are all skipped.
    QCOMPARE(stored.size(), std::size_t(2));
    QCOMPARE(stored.at(2), QByteArray("later"));
    QCOMPARE(stored.at(UINT32_MAX), QByteArray("last"));
}

// A project is the document of one tool; a type the program does not know
// keeps the addressing the tool had.
void MemoryModelTest::unknownToolTypeKeepsTheAddressing()
{
    DownholeMemory model;
    model.toolInfo().setRecorderType(4);
    // Type 7 is stored as the tool type, but the address stays the one type 4 gave.
    QVERIFY(model.fromCbor(QCborMap{{QLatin1String("tool"), QCborMap{{QLatin1String("type"), 7}}},
                                    {QLatin1String("items"), QCborArray()}}));
    QCOMPARE(model.toolInfo().type, 7);
    QCOMPARE(model.toolInfo().address, std::string("BBMC76MAcc01/?"));
    // A project without a tool entry resets the type to 0.
    QVERIFY(model.fromCbor(QCborMap{{QLatin1String("items"), QCborArray()}}));
    QCOMPARE(model.toolInfo().type, 0);
    // 1e30 is a double too large for an int and is read as type 0; the address then differs from
    // the one type 4 gave.
    QVERIFY(model.fromCbor(QCborMap{{QLatin1String("tool"), QCborMap{{QLatin1String("type"), 1e30}}},
                                    {QLatin1String("items"), QCborArray()}}));
    QCOMPARE(model.toolInfo().type, 0);
    QCOMPARE(model.toolInfo().address, std::string("MPTx20MAcc01/?"));
}

void MemoryModelTest::failedSaveIsReported()
{
    QTemporaryDir dir;
    DownholeMemory model;
    model.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", FakeRecorder::Open, 2)));
    // A folder that does not exist makes the save fail.
    QVERIFY(!model.saveFile(dir.filePath(QStringLiteral("no/such/folder/a.tamk"))));
    // Written, but it cannot take the place of what stands there.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.tamk")));
    // A folder already stands at the target name, so the written file cannot take its place, and
    // the save fails.
    QVERIFY(!model.saveFile(dir.filePath(QStringLiteral("taken.tamk"))));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.tamk"))).isDir());
    // No file is left behind in the folder after either failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

VELMORA_TEST_MAIN(MemoryModelTest)
#include "tst_memory_model.moc"
