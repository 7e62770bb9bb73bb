/*
 * Tests the record edit dialog on a logging track while the system locale uses a comma as its
 * decimal point. Two helpers build a five-column header and a record that leaves one value unset.
 * Each test opens the dialog over these const inputs and edits it, either directly or through a
 * modal answerer while exec() blocks. It then compares the dialog's own record copy with the
 * input. The checks cover how values are formatted, which cell gets focus first, how typed text is
 * parsed, and when the Modified flag is set.
 */
#include "project/gui/MwdRecordEditDlg.h"
#include "project/MwdTrackHeader.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <limits>

using testsupport::ModalAnswerer;

namespace {

// Time value for column 0, in seconds since the epoch, as the comparison in
// showsTimeAndValuesWithColumnDecimals reads it.
constexpr double kTime = 1700000000;

// Date, MD, TVD, XtGR (2 decimals), XtRES (3 decimals): names no tool's catalogue holds.
MwdTrackHeader logHeader()
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    header.setColumns({MwdParam(QStringLiteral("XtGR")), MwdParam(QStringLiteral("XtRES"))});
    // Index 1 is MD and index 4 is XtRES, which the display test expects as "1234.50" and
    // "20.125".
    header.columns[1].decimals = 2;
    header.columns[4].decimals = 3;
    return header;
}

MwdRecord logRecord()
{
    MwdRecord record;
    record.id = 12;
    record.brId = 3;
    record.comment = QStringLiteral("kept");
    // values[2] is left unset, so row 2 shows empty and the "filled gap" case has something to
    // fill.
    record.values[0] = kTime;
    record.values[1] = 1234.5;
    // Has more digits than the cell shows ("1.23"), so accepting unchanged text must not overwrite
    // it with the rounded value.
    record.values[3] = 1.23456;
    record.values[4] = 20.125;
    return record;
}

void typeInto(MwdRecordEditDlg& dialog, int row, const QString& text)
{
    // Sets the item text directly and bypasses any cell editor; typingIntoTheOpenEditorCounts
    // covers the editor path.
    dialog.valueTable->item(row, 0)->setText(text);
}

void pressOk(MwdRecordEditDlg& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The record editor on a system whose decimal point is a comma.
class TestProjectRecordEditor : public QObject {
    Q_OBJECT
public:
    // The system locale is read from the environment when the application starts:
    // numbers are typed under a locale whose decimal point is a comma.
    static void initMain()
    {
        // LC_ALL overrides LC_NUMERIC, so it must be cleared or the comma locale would not take
        // effect.
        qunsetenv("LC_ALL");
        qputenv("LC_NUMERIC", "de_DE.UTF-8");
    }

private slots:
    // Fails early if the comma locale is unavailable, since the comma cases would otherwise test
    // nothing.
    void initTestCase() { QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(",")); }

    void showsTimeAndValuesWithColumnDecimals()
    {
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        // The third argument is the column whose cell should receive focus.
        MwdRecordEditDlg dialog(&header, &record, 0);
        QCOMPARE(dialog.dateTimeEdit->displayFormat(), QStringLiteral("dd.MM.yy hh:mm:ss"));
        QCOMPARE(dialog.dateTimeEdit->dateTime(), QDateTime::fromSecsSinceEpoch(qint64(kTime), Qt::LocalTime));
        QCOMPARE(dialog.valueTable->rowCount(), 5);
        // Row 0 is the time column, which the date-time edit shows instead.
        QVERIFY(dialog.valueTable->isRowHidden(0));
        QCOMPARE(dialog.valueTable->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
        QCOMPARE(dialog.valueTable->verticalHeaderItem(3)->text(), QStringLiteral("XtGR"));
        QStringList shown;
        for (int row = 1; row < 5; ++row)
            shown << dialog.valueTable->item(row, 0)->text();
        // Values appear with a point even under the comma locale, and the unset value appears as
        // an empty string.
        QCOMPARE(shown, (QStringList{"1234.50", "", "1.23", "20.125"}));
    }

    void focusGoesToTheChosenCell_data()
    {
        QTest::addColumn<int>("focusColumn");
        QTest::addColumn<bool>("editing");
        // Value columns 1 to 4 open an editor on that row; column 0, out-of-range and negative
        // columns leave focus on the time editor.
        QTest::newRow("MD") << 1 << true;
        QTest::newRow("last column") << 4 << true;
        QTest::newRow("time") << 0 << false;
        QTest::newRow("beyond") << 99 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void focusGoesToTheChosenCell()
    {
        QFETCH(int, focusColumn);
        QFETCH(bool, editing);
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        MwdRecordEditDlg dialog(&header, &record, focusColumn);
        dialog.show();
        // Focus checks need a shown, active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (editing) {
            QCOMPARE(dialog.valueTable->currentRow(), focusColumn);
            // An open cell editor appears as a QLineEdit child of the table's viewport.
            auto* line = dialog.valueTable->viewport()->findChild<QLineEdit*>();
            QVERIFY(line);
            QCOMPARE(line->text(), dialog.valueTable->item(focusColumn, 0)->text());
            QTRY_VERIFY(line->hasFocus());
        } else {
            QTRY_VERIFY(dialog.dateTimeEdit->hasFocus());
            QCOMPARE(dialog.valueTable->viewport()->findChild<QLineEdit*>(), nullptr);
        }
    }

    void okReadsBackOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("modified");
        // Both decimal separators are accepted: "12,5" and "12.5" each store 12.5.
        QTest::newRow("comma") << 3 << "12,5" << 12.5 << true;
        QTest::newRow("point") << 3 << "12.5" << 12.5 << true;
        // Empty, non-numeric and "nan" text all store MwdNullValue and still mark the row
        // modified.
        QTest::newRow("cleared") << 1 << "" << MwdNullValue << true;
        QTest::newRow("not a number") << 4 << "abc" << MwdNullValue << true;
        QTest::newRow("nan") << 4 << "nan" << MwdNullValue << true;
        QTest::newRow("filled gap") << 2 << "1000" << 1000.0 << true;
        // "1234.500" parses equal to the stored 1234.5, so the row stays unmodified.
        QTest::newRow("same value typed longer") << 1 << "1234.500" << 1234.5 << false;
        // Text equal to what was displayed keeps the stored 1.23456 rather than replacing it with
        // 1.23.
        QTest::newRow("untouched rounded cell") << 3 << "1.23" << 1.23456 << false;
    }
    void okReadsBackOnlyWhatChanged()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, modified);
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        MwdRecordEditDlg dialog(&header, &record, 0);
        typeInto(dialog, row, typed);
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.record.values[size_t(row)], stored);
        QCOMPARE(bool(dialog.record.flags & MwdRecord::Modified), modified);
        // Every other value keeps its full precision.
        for (int i = 0; i < 5; ++i) {
            if (i != row)
                QCOMPARE(dialog.record.values[size_t(i)], record.values[size_t(i)]);
        }
        QCOMPARE(dialog.record.id, 12);
        QCOMPARE(dialog.record.brId, 3);
        QCOMPARE(dialog.record.comment, QStringLiteral("kept"));
    }

    void okWithoutEditsLeavesTheRowUnmodified()
    {
        const MwdTrackHeader header = logHeader();
        MwdRecord record = logRecord();
        // With a NaN time, accepting without edits must not write the date-time edit's own value
        // back.
        record.values[0] = std::numeric_limits<double>::quiet_NaN(); // a time with no date
        MwdRecordEditDlg dialog(&header, &record, 3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        pressOk(dialog);
        QVERIFY(std::isnan(dialog.record.values[0]));
        QCOMPARE(dialog.record.values[3], 1.23456);
        QCOMPARE(dialog.record.flags, 0u);
    }

    void changingOnlyTheTimeMarksTheRow()
    {
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        MwdRecordEditDlg dialog(&header, &record, 0);
        // Moving only the time by 90 seconds must store kTime + 90 and still set Modified.
        dialog.dateTimeEdit->setDateTime(dialog.dateTimeEdit->dateTime().addSecs(90));
        pressOk(dialog);
        QCOMPARE(dialog.record.values[0], kTime + 90);
        QCOMPARE(dialog.record.values[1], 1234.5);
        QCOMPARE(dialog.record.flags, MwdRecord::Modified);
    }

    void cancelKeepsTheRowAsItWas()
    {
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        MwdRecordEditDlg dialog(&header, &record, 1);
        // exec() blocks, so the answerer's callback edits a cell and the time while the dialog
        // runs, then cancels; neither edit may reach the record.
        ModalAnswerer answerer;
        answerer.answerNext([](QWidget* shown) {
            auto* d = qobject_cast<MwdRecordEditDlg*>(shown);
            d->valueTable->item(3, 0)->setText("77");
            d->dateTimeEdit->setDateTime(d->dateTimeEdit->dateTime().addDays(1));
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.record.values, record.values);
        QCOMPARE(dialog.record.flags, 0u);
    }

    void typingIntoTheOpenEditorCounts()
    {
        const MwdTrackHeader header = logHeader();
        const MwdRecord record = logRecord();
        MwdRecordEditDlg dialog(&header, &record, 4);
        ModalAnswerer answerer;
        answerer.answerNext([](QWidget* shown) {
            auto* d = qobject_cast<MwdRecordEditDlg*>(shown);
            // A QPointer becomes null once the editor is deleted after Return, which the wait
            // below relies on.
            QPointer<QLineEdit> line = d->valueTable->viewport()->findChild<QLineEdit*>();
            QVERIFY(line);
            line->selectAll();
            QTest::keyClicks(line, "3,25");
            QTest::keyClick(line, Qt::Key_Return); // closes the cell editor
            QVERIFY(QTest::qWaitFor([&] { return line.isNull(); }));
            // Return on the dialog triggers its default button, Ok.
            QTest::keyClick(shown, Qt::Key_Return); // the dialog's default button
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // "3,25" typed under the comma locale is read as 3.25.
        QCOMPARE(dialog.record.values[4], 3.25);
        QCOMPARE(dialog.record.flags, MwdRecord::Modified);
    }
};

VELMORA_TEST_MAIN(TestProjectRecordEditor)

#include "tst_project_record_editor.moc"
