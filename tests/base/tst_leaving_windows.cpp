// Ending the waits of a program that leaves without asking: each open question and
// dialog answered as Cancel, every loop returned before the caller goes on, and a
// question that opens while windows go answered at once.
#include "base/LeavingWindows.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

using Button = QMessageBox::StandardButton;

// A question asked from inside the loop, with what it returned.
struct Asked {
    QMessageBox::StandardButtons buttons;
    Button answer = QMessageBox::NoButton;
    bool returned = false;
};

} // namespace


class LeavingWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void nestedWaitsAreAnsweredAsCancel_data();
    void nestedWaitsAreAnsweredAsCancel();
    void questionOpenedWhileWindowsGoIsAnswered();
};

void LeavingWindowsTest::nestedWaitsAreAnsweredAsCancel_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<Button>("expected");
    QTest::newRow("Yes, No") << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
    QTest::newRow("Yes, No, Cancel") << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No
                                                                     | QMessageBox::Cancel)
                                     << QMessageBox::Cancel;
    QTest::newRow("Save, Discard, Cancel") << QMessageBox::StandardButtons(QMessageBox::Save | QMessageBox::Discard
                                                                           | QMessageBox::Cancel)
                                           << QMessageBox::Cancel;
    QTest::newRow("Ok") << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
}

// A question over a dialog over the event loop: both return, the question as
// Cancel would answer it, before the loop does; one asked after returns at once.
void LeavingWindowsTest::nestedWaitsAreAnsweredAsCancel()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(Button, expected);
    Asked asked{buttons};
    int dialogResult = -1;
    bool laterReturned = false;
    QTimer::singleShot(0, [&] {
        QFileDialog files;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { endAllWaits(); });
            asked.answer = QMessageBox::StandardButton(
                QMessageBox::question(nullptr, QStringLiteral("Leaving"), QStringLiteral("Go?"), asked.buttons));
            asked.returned = true;
        });
        dialogResult = files.exec();
        // What runs on from a wait that was ended asks nothing that waits.
        QMessageBox::question(nullptr, QStringLiteral("Leaving"), QStringLiteral("Again?"));
        laterReturned = true;
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(asked.returned);
    QCOMPARE(asked.answer, expected);
    QCOMPARE(dialogResult, int(QDialog::Rejected));
    QVERIFY(laterReturned);
    QCOMPARE(heldOnClose(), HeldOnClose::Keep);
    { const WithoutQuestions leaving; }
    QCOMPARE(heldOnClose(), HeldOnClose::Ask);
}

// Once the loops have returned, a question that a window's going opens all the same
// runs a loop of its own: it is answered as Cancel from inside it.
void LeavingWindowsTest::questionOpenedWhileWindowsGoIsAnswered()
{
    const WithoutQuestions leaving;
    QCOMPARE(heldOnClose(), HeldOnClose::Drop);
    const auto answer = QMessageBox::warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Save?"),
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(answer, QMessageBox::Cancel);
}

VELMORA_TEST_MAIN(LeavingWindowsTest)
#include "tst_leaving_windows.moc"
