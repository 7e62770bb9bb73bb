// The session log: trimming, decoded batches rewritten in place, colours,
// following the newest row, and the saved text.
#include "session/SessionView.h"
#include "session/SessionViewItemModel.h"

#include "downhole/AbstractTool.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds count values named prefix plus index, each with the index as number and "index.0" as
// text; batch(2, "x") gives x0 (0, "0.0") and x1 (1, "1.0").
std::vector<VarValue> batch(int count, const char* prefix = "v")
{
    std::vector<VarValue> values;
    for (int i = 0; i < count; ++i)
        values.push_back({std::string(prefix) + std::to_string(i), double(i), std::to_string(i) + ".0"});
    return values;
}

// Column 1 of a value row holds the value text, so its foreground role gives the colour that marks
// the batch's quality.
QColor valueColour(const SessionViewItemModel& model, int row)
{
    return model.index(row, 1).data(Qt::ForegroundRole).value<QColor>();
}

} // namespace

class SessionViewTest : public QObject {
    Q_OBJECT
private slots:
    void trimsHalfPastFiveThousandRows();
    void batchRewrittenInPlaceThenColouredByQuality_data();
    void batchRewrittenInPlaceThenColouredByQuality();
    void batchOfOtherLengthMovesToTheEnd();
    void textBetweenReportsLeavesTheBatchInPlace();
    void pendingBatchFollowsItsRowsThroughATrim();
    void pendingBatchTrimmedAwayIsForgotten();
    void textLinesStampedAndColoured();
    void longTextsAreShownWhole();
    void emptyTextsAndBatchesAddNothing();
    void scrolledUpViewStays();
    void savedFileHoldsTextAndTabbedValues();
    void unwritableFileIsReported();
};

void SessionViewTest::trimsHalfPastFiveThousandRows()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    // 5001 rows are still kept whole; only the next add pushes the model over its limit.
    for (int i = 0; i < 5001; ++i)
        view.addText(QString::number(i));
    QCOMPARE(model.rowCount(), 5001);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    view.addText(QStringLiteral("5001"));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(removed.size(), 1);   // one removal of 2,500 rows
    // rowsRemoved carries parent, first and last, so 0 to 2499 means the oldest 2,500 rows went in
    // that one removal.
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 2499);
    // 5002 rows after the add minus 2,500 removed leaves 2502, and row 0 now holds the text
    // "2500".
    QCOMPARE(model.rowCount(), 2502);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("2500"));
    // Every text row stays spanned after the trim.
    QCOMPARE(view.columnSpan(0, 0), 3);
    QCOMPARE(view.columnSpan(2501, 0), 3);
}

void SessionViewTest::batchRewrittenInPlaceThenColouredByQuality_data()
{
    QTest::addColumn<unsigned>("quality");
    QTest::addColumn<QColor>("finalColour");
    QTest::addColumn<QString>("qualityText");
    // 59 and 60 sit on either side of the point where red turns to yellow; the quality column
    // shows the number with a percent sign.
    QTest::newRow("59 is red") << 59u << QColor(Qt::red) << QStringLiteral("59%");
    QTest::newRow("60 is yellow") << 60u << QColor(Qt::yellow) << QStringLiteral("60%");
    QTest::newRow("100 is yellow") << 100u << QColor(Qt::yellow) << QStringLiteral("100%");
}

void SessionViewTest::batchRewrittenInPlaceThenColouredByQuality()
{
    QFETCH(unsigned, quality);
    QFETCH(QColor, finalColour);
    QFETCH(QString, qualityText);
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    view.addInfo(QStringLiteral("before"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The first batch inserts rows 1 to 3 after "before"; the next two, having the same length,
    // rewrite those rows, which is why the spies see one insert and two dataChanged signals.
    view.addDecodedValues(batch(3), quality, false);
    // While the batch is not yet complete its values stay light grey whatever the quality.
    QCOMPARE(valueColour(model, 1), QColor(Qt::lightGray));
    view.addDecodedValues(batch(3), quality, false);
    QCOMPARE(valueColour(model, 3), QColor(Qt::lightGray));
    view.addDecodedValues(batch(3), quality, true);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(changed.size(), 2);
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(valueColour(model, row), finalColour);
        QCOMPARE(model.index(row, 2).data().toString(), qualityText);
        QCOMPARE(model.index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));
        // 130 is Qt::AlignRight (2) together with Qt::AlignVCenter (128).
        QCOMPARE(model.index(row, 1).data(Qt::TextAlignmentRole).toInt(), 130);
        // Value rows are split over the three columns, unlike text rows, which span all three.
        QCOMPARE(view.columnSpan(row, 0), 1);
    }
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("v0"));
    // Every name after the first in a batch is shown with a leading space.
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral(" v1"));
    // Complete: the next batch opens a block of its own.
    view.addDecodedValues(batch(3, "w"), quality, false);
    QCOMPARE(model.rowCount(), 7);
}

void SessionViewTest::batchOfOtherLengthMovesToTheEnd()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    // Three pending rows, then a text row at row 3.
    view.addDecodedValues(batch(3), 80, false);
    view.addInfo(QStringLiteral("between"));
    // The four-value batch cannot rewrite three rows, so the three pending rows are removed and
    // four new ones appended after "between", leaving 1 + 4 = 5 rows.
    view.addDecodedValues(batch(4), 80, true);
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(model.index(0, 0).data().toString().endsWith(QStringLiteral("between")));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("v0"));
    QCOMPARE(model.index(4, 0).data().toString(), QStringLiteral(" v3"));
    QCOMPARE(view.columnSpan(0, 0), 3);
    QCOMPARE(view.columnSpan(1, 0), 1);
}

void SessionViewTest::textBetweenReportsLeavesTheBatchInPlace()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    // Two pending rows, then a text row after them.
    view.addDecodedValues(batch(2), 70, false);
    view.addInfo(QStringLiteral("between"));
    // Same length as the pending batch, so rows 0 and 1 are rewritten even though "between" was
    // added later; the text stays at row 2.
    view.addDecodedValues(batch(2, "x"), 70, true);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("x0"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral(" x1"));
    QVERIFY(model.index(2, 0).data().toString().endsWith(QStringLiteral("between")));
}

// A trim moves the pending rows up by 2,500; the rewrite must follow them.
void SessionViewTest::pendingBatchFollowsItsRowsThroughATrim()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    for (int i = 0; i < 4000; ++i)
        view.addText(QStringLiteral("t%1").arg(i));
    view.addDecodedValues(batch(2), 70, false);       // rows 4000, 4001
    for (int i = 0; i < 1000; ++i)
        view.addText(QStringLiteral("u%1").arg(i));    // the last one trims
    // 4000 texts + 2 values + 1000 texts = 5002 rows, so the last text trims 2,500 rows and leaves
    // 2502.
    QCOMPARE(model.rowCount(), 2502);
    view.addDecodedValues(batch(2, "y"), 90, true);
    QCOMPARE(model.rowCount(), 2502);
    // The pending rows 4000 and 4001 are now at 4000 − 2500 = 1500 and 1501, and are rewritten
    // there without adding rows.
    QCOMPARE(model.index(1500, 0).data().toString(), QStringLiteral("y0"));
    QCOMPARE(model.index(1501, 0).data().toString(), QStringLiteral(" y1"));
    // Quality 90 is at least 60, so the completed values turn yellow.
    QCOMPARE(valueColour(model, 1501), QColor(Qt::yellow));
    QCOMPARE(model.index(1502, 0).data().toString(), QStringLiteral("u0"));
    // u0 moved from 4002 to 1502 and is still a spanned text row.
    QCOMPARE(view.columnSpan(1502, 0), 3);
}

void SessionViewTest::pendingBatchTrimmedAwayIsForgotten()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    view.addDecodedValues(batch(2), 70, false);       // rows 0, 1
    for (int i = 0; i < 5000; ++i)
        view.addText(QStringLiteral("t%1").arg(i));    // the last one trims rows 0 to 2499
    QCOMPARE(model.rowCount(), 2502);
    const QString firstBefore = model.index(0, 0).data().toString();
    // With its rows gone, the batch is appended as new rows (2502 + 2 = 2504) and no surviving row
    // is rewritten.
    view.addDecodedValues(batch(2, "z"), 90, true);
    QCOMPARE(model.rowCount(), 2504);
    QCOMPARE(model.index(0, 0).data().toString(), firstBefore);
    QCOMPARE(model.index(2502, 0).data().toString(), QStringLiteral("z0"));
}

void SessionViewTest::textLinesStampedAndColoured()
{
    SessionView view;
    SessionViewItemModel& model = *view.itemModel();
    view.addError(QStringLiteral("bad"));
    view.addInfo(QStringLiteral("note"));
    view.addText(QStringLiteral("plain"));
    view.addErrorText(QStringLiteral("red plain"));
    // addError and addInfo lines start with an hh:mm:ss stamp and a space; addText and
    // addErrorText lines are shown as given.
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
    QVERIFY(stamp.match(model.index(0, 0).data().toString()).hasMatch());
    QVERIFY(model.index(0, 0).data().toString().endsWith(QStringLiteral(" bad")));
    QVERIFY(stamp.match(model.index(1, 0).data().toString()).hasMatch());
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("plain"));
    QCOMPARE(model.index(3, 0).data().toString(), QStringLiteral("red plain"));
    // Column 2 foreground per row: error red, info light grey, plain text white, error text red.
    const QList<QColor> colours{Qt::red, Qt::lightGray, Qt::white, Qt::red};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model.index(row, 2).data(Qt::ForegroundRole).value<QColor>(), colours[row]);
        QCOMPARE(view.columnSpan(row, 0), 3);
    }
}

// A text of several lines takes their height; one too long for the view is
// whole in its tool tip.
void SessionViewTest::longTextsAreShownWhole()
{
    SessionView view;
    // The header's default section size is the height of one text line.
    const int line = view.verticalHeader()->defaultSectionSize();
    view.addError(QStringLiteral("Rows could not be saved:\nSqlError: database or disk is full"));
    view.addInfo(QStringLiteral("one line"));
    const QString longText = QString(400, u'x');
    view.addText(longText);
    // The error text holds one newline, so its row is two lines high while the one-line info row
    // keeps the default.
    QCOMPARE(view.rowHeight(0), 2 * line);
    QCOMPARE(view.rowHeight(1), line);
    QVERIFY(view.model()->index(0, 0).data().toString().endsWith(QStringLiteral(":\nSqlError: database or disk is full")));
    // The 400-character text is given whole as its tool tip.
    QCOMPARE(view.model()->index(2, 0).data(Qt::ToolTipRole).toString(), longText);
}

void SessionViewTest::emptyTextsAndBatchesAddNothing()
{
    SessionView view;
    view.addError(QString());
    view.addText(QString());
    // An empty error, an empty text and an empty batch each leave the model without rows.
    view.addDecodedValues({}, 100, true);
    QCOMPARE(view.itemModel()->rowCount(), 0);
    QCOMPARE(view.itemModel()->columnCount(), 3);
    // The model stays flat: asking for children under index(0, 0) gives none.
    QCOMPARE(view.itemModel()->rowCount(view.itemModel()->index(0, 0)), 0);
}

void SessionViewTest::scrolledUpViewStays()
{
    SessionView view;
    // 120 pixels cannot hold 200 rows, so the scroll bar gets a range.
    view.resize(300, 120);
    view.show();
    for (int i = 0; i < 200; ++i)
        view.addText(QString::number(i));
    // Processing events lets the view lay out its rows and scroll before the checks.
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());   // followed the newest row
    // Scrolled away from the bottom, new text and a new batch must not move the view.
    bar->setValue(10);
    view.addText(QStringLiteral("more"));
    view.addDecodedValues(batch(2), 90, true);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 10);
    // Back at the bottom, the view follows new rows again.
    bar->setValue(bar->maximum());
    view.addText(QStringLiteral("again"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
}

void SessionViewTest::savedFileHoldsTextAndTabbedValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("log.txt"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Earlier content is put in the file to show the save replaces it instead of appending.
        old.write("earlier content that must go\n");
    }
    SessionView view;
    view.addText(QStringLiteral("heading"));
    // Values are saved as name, value text and quality with a percent sign, split by tabs; the
    // second name keeps its leading space.
    view.addDecodedValues({{"Inc", 12.5, "12.50"}, {"Azm", 200.0, "200.0"}}, 59, true);
    testsupport::ModalAnswerer modal;
    // Set up before saveToFile, so the file choice is given when the view asks for one;
    // waitAllAnswered then checks that it was used.
    modal.chooseNextFile(file);
    view.saveToFile();
    QVERIFY(modal.waitAllAnswered());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("heading\nInc\t12.50\t59%\n Azm\t200.0\t59%\n"));
}

void SessionViewTest::unwritableFileIsReported()
{
    QTemporaryDir dir;
    // A plain file named "file" means the path "file/log.txt" cannot be created.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SessionView view;
    view.addText(QStringLiteral("line"));
    testsupport::ModalAnswerer modal;
    modal.chooseNextFile(dir.filePath(QStringLiteral("file/log.txt")));   // a file where a folder should be
    // The error message box is closed with Ok, and its text is read back afterwards.
    modal.clickNext(QMessageBox::Ok);
    view.saveToFile();
    QVERIFY(modal.waitAllAnswered());
    QVERIFY(modal.lastSeenText().contains(QStringLiteral("Cannot save file")));
}

VELMORA_TEST_MAIN(SessionViewTest)
#include "tst_session_view.moc"
