/*
 * Tests one calibration channel and its dialog. Biu04TestParam keeps a 200-point chart series, a
 * mean over the last 50 ADC codes and linear coefficients; it parses coefficient replies, fits
 * lines and builds a write payload. CalibrateDlg adds, removes and fits rows of the channel's
 * measurements model. Each test builds a fresh Channel, so it starts from the coefficients
 * 0.001032 and -0.0413. Modal dialogs are answered through a ModalAnswerer queued before the click
 * that opens them, and seen() records each dialog as title|text.
 */
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04TestParam.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QChart>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

using testsupport::ModalAnswerer;

namespace {

using Points = QList<QPointF>;

// A channel on a chart in a window, as the utility makes it.
struct Channel {
    // The chart gets its bottom axis before the param is made on it; the param is parented to
    // window, and the default coefficients set here are the ones the refusing cases compare
    // against.
    Channel()
    {
        chart->addAxis(new QValueAxis, Qt::AlignBottom);
        param = new Biu04TestParam(1, QStringLiteral("Voltage"), QStringLiteral("V"), chart.get(), &window);
        param->setCoefficients({0.001032, -0.0413});
    }

    QWidget window;
    // Members are destroyed in reverse order, so the chart, owned only by this pointer, goes
    // before window and the param under it.
    std::unique_ptr<QChart> chart = std::make_unique<QChart>();
    Biu04TestParam* param;
};

// Packs slope then offset as eight bytes, with each float's bits least significant byte first:
// 1.0f, bits 0x3F800000, gives 00 00 80 3F.
std::string coefficientBytes(float slope, float offset)
{
    std::string bytes;
    for (const float value : {slope, offset}) {
        const auto bits = std::bit_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes += char((bits >> (8 * i)) & 0xFF);
    }
    return bytes;
}

QStringList column(const QStandardItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, column)->text();
    return texts;
}

// Matches the full text including the & mnemonic; qFatal ends the run, so a renamed button fails
// at once instead of giving a null click.
QPushButton* buttonOf(const QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    qFatal("no button %s", qPrintable(text));
}

} // namespace

Q_DECLARE_METATYPE(Points)

class Biu04CalibrationTest : public QObject {
    Q_OBJECT
private slots:
    void firstSampleFillsTheChart();
    void valueIsTheMeanOfTheLastFiftyCodes();
    void newCoefficientsApplyFromTheNextSample();
    void coefficientAnswers_data();
    void coefficientAnswers();
    void fitTakesOnlyUsableLines_data();
    void fitTakesOnlyUsableLines();
    void writePayloadAndFormula();

    void addTakesTheMeanCodeAndTheMeasuredValue();
    void calculateFitsAndRefreshesTheTable();
    void calculateRefusesBadTables_data();
    void calculateRefusesBadTables();
    void removeRowFollowsTheCurrentRow();
    void measurementsOutliveTheDialog();
};

void Biu04CalibrationTest::firstSampleFillsTheChart()
{
    Channel c;
    QCOMPARE(c.param->series()->count(), 0);
    c.param->addSample(5000);
    const QList<QPointF> points = c.param->series()->points();
    QCOMPARE(points.size(), 200);
    for (int i = 0; i < 199; ++i)
        QCOMPARE(points[i], QPointF(i, 0.0));
    // The new point holds the sample through the current coefficients: 5000 × 0.001032 - 0.0413 =
    // 5.1187.
    QCOMPARE(points[199], QPointF(199, 5000 * 0.001032 - 0.0413));
    // The start's zeros count in the mean: 5000 / 50.
    QCOMPARE(c.param->meanCode(), 100.0);
    QCOMPARE(c.param->value(), 100 * 0.001032 - 0.0413);
    QCOMPARE(c.param->valueLabel()->text(), QStringLiteral("<b>0.06</b> V"));
}

void Biu04CalibrationTest::valueIsTheMeanOfTheLastFiftyCodes()
{
    Channel c;
    c.param->setCoefficients({1.0, 0.0});
    // 4,000,000,000 × 50 overflows 32 bits: codes are summed as unsigned numbers, wide.
    for (int i = 0; i < 10; ++i)
        c.param->addSample(7);
    for (int i = 0; i < 50; ++i)
        c.param->addSample(4'000'000'000u);
    QCOMPARE(c.param->meanCode(), 4e9);
    for (int i = 0; i < 25; ++i)
        c.param->addSample(0);
    // Twenty-five zeros push out half of the window: 25 × 4e9 / 50 = 2e9.
    QCOMPARE(c.param->meanCode(), 2e9);
    QCOMPARE(c.param->series()->points().size(), 200);
    // The 85 samples end at index 199, so sample k sits at 115 + k: the sevens at 115-124, the
    // large codes at 125-174 and the zeros at 175-199.
    QCOMPARE(c.param->chartValue(199), 0.0);
    QCOMPARE(c.param->chartValue(174), 4e9);
    QCOMPARE(c.param->chartValue(124), 7.0);
}

void Biu04CalibrationTest::newCoefficientsApplyFromTheNextSample()
{
    Channel c;
    c.param->setCoefficients({2.0, 1.0});
    c.param->addSample(10);
    c.param->setCoefficients({3.0, 0.0});
    c.param->addSample(10);
    // Points keep the value computed when they were added: 10 × 2 + 1 = 21 stays at 198 after the
    // change, and the next sample gives 10 × 3 = 30.
    QCOMPARE(c.param->chartValue(198), 21.0);
    QCOMPARE(c.param->chartValue(199), 30.0);
    // The mean still counts the 48 starting zeros, giving 20 / 50 = 0.4, while value() applies the
    // current coefficients: 3 × 0.4 = 1.2.
    QCOMPARE(c.param->meanCode(), 0.4);
    QCOMPARE(c.param->value(), 1.2);
}

// read tells whether at least eight bytes arrived and were parsed; taken tells whether the pair
// was accepted, emitting coeffChanged once. Extra bytes are ignored, and a slope of zero or below
// or any non-finite number is refused even though it was read.
void Biu04CalibrationTest::coefficientAnswers_data()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("taken");
    const auto data = [](float slope, float offset) { return QByteArray::fromStdString(coefficientBytes(slope, offset)); };
    QTest::newRow("usable") << data(0.002f, -1.0f) << true << true;
    QTest::newRow("longer answer") << data(0.002f, -1.0f) + "\x01\x02" << true << true;
    QTest::newRow("slope 0") << data(0.0f, 1.0f) << true << false;
    QTest::newRow("falling") << data(-0.002f, 1.0f) << true << false;
    QTest::newRow("slope not a number") << data(nan, 1.0f) << true << false;
    QTest::newRow("offset infinite") << data(0.002f, inf) << true << false;
    QTest::newRow("seven bytes") << data(0.002f, -1.0f).left(7) << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void Biu04CalibrationTest::coefficientAnswers()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(bool, taken);
    Channel c;
    QSignalSpy changed(c.param, &Biu04TestParam::coeffChanged);
    // A string_view with an explicit size keeps the zero bytes the floats may contain, such as
    // those of -1.0f.
    c.param->setCoefficientsFromReply(std::string_view(data.constData(), size_t(data.size())));
    QCOMPARE(c.param->coefficientsRead(), read);
    QCOMPARE(changed.size(), taken ? 1 : 0);
    // The accepted slope is the float 0.002f widened to double, not the double 0.002.
    QCOMPARE(c.param->slope(), taken ? double(0.002f) : 0.001032);
    QCOMPARE(c.param->offset(), taken ? -1.0 : -0.0413);
}

void Biu04CalibrationTest::fitTakesOnlyUsableLines_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("taken");
    // The two points (1000, 1) and (2000, 3) give slope 2 / 1000 = 0.002 and offset 1 - 0.002 ×
    // 1000 = -1.
    QTest::newRow("two codes") << Points{{1000, 1.0}, {2000, 3.0}} << true;
    // The divisor is a rounding residue, not 0: the slope would be huge.
    QTest::newRow("three equal codes") << Points{{1000.1, 1.0}, {1000.1, 2.0}, {1000.1, 4.0}} << false;
    // Equal codes leave no spread of x to divide by, and a falling line would give a negative
    // slope; both cases keep the defaults.
    QTest::newRow("two equal codes") << Points{{1500, 1.0}, {1500, 3.0}} << false;
    QTest::newRow("falling line") << Points{{1000, 3.0}, {2000, 1.0}} << false;
}

void Biu04CalibrationTest::fitTakesOnlyUsableLines()
{
    QFETCH(Points, points);
    QFETCH(bool, taken);
    Channel c;
    QSignalSpy changed(c.param, &Biu04TestParam::coeffChanged);
    c.param->fitCoefficients(points);
    QCOMPARE(changed.size(), taken ? 1 : 0);
    if (taken) {
        // Tolerances are used because the fit's double arithmetic need not land exactly on 0.002
        // and -1.
        QVERIFY(std::fabs(c.param->slope() - 0.002) < 1e-15);
        QVERIFY(std::fabs(c.param->offset() + 1.0) < 1e-12);
    } else {
        QCOMPARE(c.param->slope(), 0.001032);
        QCOMPARE(c.param->offset(), -0.0413);
    }
}

void Biu04CalibrationTest::writePayloadAndFormula()
{
    Channel c;
    c.param->fitCoefficients({{1000, 1.0}, {2000, 3.0}});
    // The payload is compared as spaced upper-case hex against a fixed byte list, after the fit
    // has given slope 0.002 and offset -1.
    QCOMPARE(QByteArray::fromStdString(c.param->coefficientsPayload()).toHex(' ').toUpper(),
             QByteArray("01 00 6F 12 03 3B 00 00 80 BF"));
    // The formula shows both coefficients with four decimals in exponent form and keeps the sign
    // of a negative offset after the plus.
    QCOMPARE(c.param->formulaText(), QStringLiteral("y = 2.0000E-03 × ADC + -1.0000E+00 (V)"));
    c.param->setCoefficients({0.001032, -0.0413});
    QCOMPARE(c.param->formulaText(), QStringLiteral("y = 1.0320E-03 × ADC + -4.1300E-02 (V)"));
}

void Biu04CalibrationTest::addTakesTheMeanCodeAndTheMeasuredValue()
{
    Channel c;
    // Fifty equal samples fill the mean window, so the mean code is exactly 1234.
    for (int i = 0; i < 50; ++i)
        c.param->addSample(1234);
    Biu04TestDlg::CalibrateDlg dialog(c.param, &c.window);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Voltage calibration"));
    dialog.show();
    ModalAnswerer modal;
    double proposed = 0.0;
    modal.answerNext([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        proposed = input->doubleValue();
        QCOMPARE(input->doubleDecimals(), 3);
        input->setDoubleValue(1.25);
        input->accept();
    });
    buttonOf(dialog, QStringLiteral("&Add..."))->click();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(modal.seen(), QStringList{QStringLiteral("Calibration|Measured value, V")});
    // The proposed value is the channel's current value rounded to three decimals: 1234 × 0.001032
    // - 0.0413 = 1.232188 gives 1.232.
    QCOMPARE(proposed, std::round(c.param->value() * 1000) / 1000);

    QStandardItemModel* model = c.param->measurements();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Calculated, V"));
    QCOMPARE(column(model, 0), QStringList{"1234.0"});
    // The calculated column holds the same value with two decimals, 1.23, and the code column
    // holds the mean code with one decimal, 1234.0.
    QCOMPARE(column(model, 1), QStringList{QString::number(1234 * 0.001032 - 0.0413, 'f', 2)});
    QCOMPARE(column(model, 2), QStringList{"1.25"});
    QVERIFY(model->item(0, 0)->isEditable());
    QVERIFY(!model->item(0, 1)->isEditable());
    QVERIFY(model->item(0, 1)->isSelectable());
    QVERIFY(model->item(0, 2)->isEditable());
    QCOMPARE(model->item(0, 0)->textAlignment(), Qt::AlignCenter);
    QCOMPARE(model->item(0, 2)->textAlignment(), Qt::AlignRight | Qt::AlignVCenter);

    // Rejecting the input dialog must add no row.
    modal.rejectNext();
    buttonOf(dialog, QStringLiteral("&Add..."))->click();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(model->rowCount(), 1);
}

void Biu04CalibrationTest::calculateFitsAndRefreshesTheTable()
{
    Channel c;
    QStandardItemModel* model = c.param->measurements();
    model->appendRow({new QStandardItem("1000.0"), new QStandardItem("0.99"), new QStandardItem("1.00")});
    // The padded code text is still accepted, so codes are read with surrounding spaces ignored.
    model->appendRow({new QStandardItem(" 2000.0 "), new QStandardItem("2.02"), new QStandardItem("3.00")});
    Biu04TestDlg::CalibrateDlg dialog(c.param, &c.window);
    dialog.show();
    // The formula is taken as the dialog's second QLabel, so this check depends on the order in
    // which the labels are created.
    auto* formula = dialog.findChildren<QLabel*>().at(1);
    QCOMPARE(formula->text(), QStringLiteral("y = 1.0320E-03 × ADC + -4.1300E-02 (V)"));
    ModalAnswerer modal;
    buttonOf(dialog, QStringLiteral("Ca&lculate"))->click();
    QCOMPARE(formula->text(), QStringLiteral("y = 2.0000E-03 × ADC + -1.0000E+00 (V)"));
    // After the fit, the calculated column is redone with the new coefficients: 1000 × 0.002 - 1 =
    // 1.00 and 2000 × 0.002 - 1 = 3.00.
    QCOMPARE(column(model, 1), (QStringList{"1.00", "3.00"}));
    QVERIFY(modal.seen().isEmpty());
}

// Each row gives a code text and a measured text; the message is the expected warning, with its
// row number counted from 1, or empty where Calculate must stay silent. A decimal comma is refused
// as invalid input.
void Biu04CalibrationTest::calculateRefusesBadTables_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");
    const QString few = QStringLiteral("At least two measurements are required for calculation");
    QTest::newRow("no rows") << QList<QStringList>{} << few;
    QTest::newRow("one row") << QList<QStringList>{{"1000.0", "1.00"}} << few;
    QTest::newRow("code not a number") << QList<QStringList>{{"1000.0", "1.00"}, {"20x0", "3.00"}}
                                       << QStringLiteral("Invalid input in row 2");
    QTest::newRow("decimal comma") << QList<QStringList>{{"1000.0", "1,5"}, {"2000.0", "3.00"}}
                                   << QStringLiteral("Invalid input in row 1");
    QTest::newRow("empty measured value") << QList<QStringList>{{"1000.0", "1.0"}, {"2000.0", "3.0"}, {"3000.0", ""}}
                                          << QStringLiteral("Invalid input in row 3");
    // A fit the coefficients cannot take changes nothing and shows nothing.
    QTest::newRow("equal codes") << QList<QStringList>{{"1500.0", "1.0"}, {"1500.0", "3.0"}, {"1500.0", "2.0"}}
                                 << QString();
    QTest::newRow("falling line") << QList<QStringList>{{"1000.0", "3.0"}, {"2000.0", "1.0"}} << QString();
}

void Biu04CalibrationTest::calculateRefusesBadTables()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    Channel c;
    QStandardItemModel* model = c.param->measurements();
    // The calculated column is seeded with 0.00 so that the last check can show a refused
    // calculation leaves the table unchanged.
    for (const QStringList& row : rows)
        model->appendRow({new QStandardItem(row[0]), new QStandardItem("0.00"), new QStandardItem(row[1])});
    Biu04TestDlg::CalibrateDlg dialog(c.param, &c.window);
    dialog.show();
    QSignalSpy changed(c.param, &Biu04TestParam::coeffChanged);
    ModalAnswerer modal;
    // Ok is queued only when a warning is expected; the empty-message rows need no modal at all.
    if (!message.isEmpty())
        modal.clickNext(QMessageBox::Ok);
    buttonOf(dialog, QStringLiteral("Ca&lculate"))->click();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(modal.seen(), message.isEmpty() ? QStringList() : QStringList{"Calculate|" + message});
    QCOMPARE(changed.size(), 0);
    QCOMPARE(c.param->slope(), 0.001032);
    QCOMPARE(column(model, 1), QStringList(rows.size(), QStringLiteral("0.00")));
}

void Biu04CalibrationTest::removeRowFollowsTheCurrentRow()
{
    Channel c;
    QStandardItemModel* model = c.param->measurements();
    for (const char* code : {"1000.0", "2000.0"})
        model->appendRow({new QStandardItem(code), new QStandardItem("0.00"), new QStandardItem("1.0")});
    Biu04TestDlg::CalibrateDlg dialog(c.param, &c.window);
    dialog.show();
    auto* table = dialog.findChild<QTableView*>();
    QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Remove row is the table's first action, shown through its context menu and enabled only
    // while there is a current index.
    QAction* remove = table->actions().value(0);
    QCOMPARE(remove->text(), QStringLiteral("Remove row"));
    QVERIFY(!remove->isEnabled());
    table->setCurrentIndex(model->index(1, 2));
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(column(model, 0), QStringList{"1000.0"});
    table->setCurrentIndex(QModelIndex());
    QVERIFY(!remove->isEnabled());

    ModalAnswerer modal;
    modal.clickNext(QMessageBox::Ok);
    // With one row left, Calculate warns of too few measurements, which shows the removal reached
    // the model the fit reads.
    buttonOf(dialog, QStringLiteral("Ca&lculate"))->click();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(modal.lastSeenText(), QStringLiteral("Calculate|At least two measurements are required for calculation"));
}

// The measurements belong to the channel: every later dialog shows them,
// also after the dialog that first showed them is gone.
void Biu04CalibrationTest::measurementsOutliveTheDialog()
{
    Channel c;
    ModalAnswerer modal;
    {
        Biu04TestDlg::CalibrateDlg first(c.param, &c.window);
        first.show();
        // The typed 2.5 is later shown as 2.50, with two decimals.
        modal.acceptNextInput(QStringLiteral("2.5"));
        buttonOf(first, QStringLiteral("&Add..."))->click();
        QVERIFY(modal.waitAllAnswered());
    }
    // The first dialog is destroyed by now, yet the second shows the same model with its row,
    // because the model's parent is the param and not the dialog.
    Biu04TestDlg::CalibrateDlg second(c.param, &c.window);
    auto* table = second.findChild<QTableView*>();
    QCOMPARE(table->model(), c.param->measurements());
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("2.50"));
    QCOMPARE(table->model()->parent(), static_cast<QObject*>(c.param));
}

VELMORA_TEST_MAIN(Biu04CalibrationTest)
#include "tst_biu04_calibration.moc"
