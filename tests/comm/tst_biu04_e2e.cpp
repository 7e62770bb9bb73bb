// The calibration utility end to end: a fake interface block on a pty serves a
// ramp on its pressure channel through the real link; the operator holds two
// reference currents, enters what the meter shows, calculates and writes.
#include "comm/Biu03Connection.h"
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04TestDlg.h"
#include "comm/charts/Biu04TestParam.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <bit>
#include <cmath>

using testsupport::FakeReceiverBox;
using testsupport::LinkOnBox;
using testsupport::ModalAnswerer;

namespace {

constexpr uint8_t N = 0x4E;
// What the transducer loop really carries for a code.
constexpr double kTrueSlope = 2.0e-6;
constexpr double kTrueOffset = 0.5;
constexpr uint32_t kRampStart = 2'000'000;
constexpr uint32_t kRampStep = 1'500;

double trueCurrent(double code)
{
    return code * kTrueSlope + kTrueOffset;
}

// The pressure code: a ramp, or a reference the test holds.
class PressureSource {
public:
    FakeReceiverBox::Codes operator()(uint64_t n) const
    {
        const uint32_t held = m_held.load();
        return {12000, 600, held ? held : kRampStart + kRampStep * uint32_t(n % 4000)};
    }
    void hold(uint32_t code) { m_held = code; }
    void release() { m_held = 0; }

private:
    std::atomic<uint32_t> m_held{0};
};

void clickButton(QDialog* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
        if (button->text() == text)
            button->click();
}

} // namespace

class Biu04EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void calibratedPressureFollowsTheRamp();
};

void Biu04EndToEndTest::calibratedPressureFollowsTheRamp()
{
    LinkOnBox line;
    FakeReceiverBox& box = line.box;
    box.addUnit(N, 0x030100, 0x02030A, false, 1234);
    auto source = std::make_shared<PressureSource>();
    box.setMeasurementScript([source](uint64_t n) { return (*source)(n); });
    QVERIFY(line.start());
    ModalAnswerer modal;
    // The calibration dialog's own questions come while it is answered: a second answerer takes them.
    ModalAnswerer inner;
    Biu04TestDlg utility(nullptr, &line.link);
    utility.show();
    Biu04TestParam* pressure = utility.channel(3);

    // Two reference currents, each held until the mean of the last 50 codes is it.
    const auto addReference = [&](uint32_t code) {
        source->hold(code);
        if (!QTest::qWaitFor([&] { return pressure->meanCode() == code; }, 20000))
            return false;
        inner.answerNext([&](QWidget* w) {
            auto* input = qobject_cast<QInputDialog*>(w);
            input->setDoubleValue(trueCurrent(pressure->meanCode()));
            input->accept();
        });
        return true;
    };
    bool held = true;
    modal.answerNext([&](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        for (const uint32_t code : {4'000'000u, 8'000'000u}) {
            held = held && addReference(code);
            clickButton(dialog, QStringLiteral("&Add..."));
        }
        clickButton(dialog, QStringLiteral("Ca&lculate"));
        clickButton(dialog, QStringLiteral("&Write"));
    });
    for (QToolButton* button : utility.findChildren<QToolButton*>())
        if (button->property("clb_cmd").toUInt() == 3)
            button->click();
    QVERIFY(modal.waitAllAnswered(60000));
    QVERIFY(held);
    QVERIFY(std::fabs(pressure->slope() - kTrueSlope) < 1e-12);
    QVERIFY(std::fabs(pressure->offset() - kTrueOffset) < 1e-9);

    // Write sent the fit to the block as float32.
    const auto written = [&box] {
        const std::vector<testsupport::BoxFrame> frames = box.serviceFrames(3);
        return std::any_of(frames.begin(), frames.end(), [](const testsupport::BoxFrame& f) {
            return f.payload.size() == 10
                && std::bit_cast<float>(qFromLittleEndian<uint32_t>(f.payload.constData() + 2)) == float(kTrueSlope)
                && std::bit_cast<float>(qFromLittleEndian<uint32_t>(f.payload.constData() + 6)) == float(kTrueOffset);
        });
    };
    QTRY_VERIFY(written());

    // The ramp runs on; once the chart holds only samples taken after the
    // calibration, the live value and every charted point follow the new law.
    source->release();
    const size_t calibratedFrom = box.serviceFrames(0).size();
    QVERIFY(QTest::qWaitFor([&] { return box.serviceFrames(0).size() >= calibratedFrom + 210; }, 30000));
    const double mean = pressure->meanCode();
    QVERIFY2(mean > kRampStart && mean < kRampStart + 4000.0 * kRampStep, qPrintable(QString::number(mean)));
    QCOMPARE(pressure->valueLabel()->text(), QStringLiteral("<b>%1</b> mA").arg(trueCurrent(mean), 0, 'f', 2));

    // The block falls silent, so that the chart stands still for the export.
    box.setSamplerAnswers(false);
    const size_t silentFrom = box.serviceFrames(0).size();
    QVERIFY(QTest::qWaitFor([&] { return box.serviceFrames(0).size() >= silentFrom + 5; }, 10000));
    const QList<QPointF> charted = pressure->series()->points();
    QCOMPARE(charted.size(), 200);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ramp.csv"));
    modal.chooseNextFile(path);
    for (QAction* action : utility.chartView()->actions())
        if (action->text() == QStringLiteral("Export to &CSV-file..."))
            action->trigger();
    QVERIFY(modal.waitAllAnswered());
    QCOMPARE(pressure->series()->points(), charted);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 201);
    const QByteArray voltage = QByteArray::number(12000 * double(0.00103f) + double(-0.04f), 'f', 4);
    for (int i = 0; i < 200; ++i) {
        const QList<QByteArray> fields = lines[i + 1].split(';');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[0], voltage);
        QCOMPARE(fields[2], QByteArray::number(charted[i].y(), 'f', 4));
        // Each value lies on the true law at the next code of the ramp.
        const double code = (charted[i].y() - kTrueOffset) / kTrueSlope;
        const double step = (code - kRampStart) / kRampStep;
        QVERIFY2(std::fabs(step - std::round(step)) < 1e-3, qPrintable(QString::number(code, 'f', 3)));
        if (i > 0)
            QVERIFY(std::fabs(charted[i].y() - charted[i - 1].y() - kRampStep * kTrueSlope) < 1e-9);
    }
}

VELMORA_TEST_MAIN(Biu04EndToEndTest)
#include "tst_biu04_e2e.moc"
