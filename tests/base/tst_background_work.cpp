// Work run off the GUI thread while a progress with Cancel shows: taken whole when done, ended
// early by Cancel or by its window going, and the GUI thread answering all the while.
#include "base/BackgroundWork.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

using testsupport::ModalAnswerer;

namespace {

bool isProgress(QWidget* window)
{
    return qobject_cast<QProgressDialog*>(window) != nullptr;
}

// Work that goes on until it is asked to stop, telling how far it got.
void untilStopped(const BackgroundWork::Report& report, qint64& steps)
{
    while (report(steps))
        ++steps;
}

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT
private slots:
    void workDoneIsTakenWhole()
    {
        qint64 sum = 0;
        const BackgroundWork::End end = BackgroundWork::run(nullptr, QStringLiteral("Adding"), 1000,
                                                            [&](const BackgroundWork::Report& report) {
                                                                for (qint64 i = 1; i <= 1000; ++i) {
                                                                    sum += i;
                                                                    report(i);
                                                                }
                                                            });
        QCOMPARE(end, BackgroundWork::End::Done);
        QCOMPARE(sum, 500500);
    }

    // The progress shows once the work takes a while; its Cancel stops the work, and the
    // GUI thread ran its timers meanwhile.
    void cancelStopsTheWork()
    {
        ModalAnswerer answers;
        QString label;
        answers.answerNext(isProgress, [&](QWidget* w) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            label = progress->labelText();
            progress->cancel();
        });
        int ticks = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(10);
        qint64 steps = 0;
        const BackgroundWork::End end = BackgroundWork::run(nullptr, QStringLiteral("Counting"), 1 << 30,
                                                            [&](const BackgroundWork::Report& report) {
                                                                untilStopped(report, steps);
                                                            });
        QCOMPARE(end, BackgroundWork::End::Cancelled);
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(label, QStringLiteral("Counting"));
        QVERIFY(steps > 0);
        QVERIFY(ticks > 0);
    }

    // The window that asked goes while the work runs (its progress with it): the wait ends as a
    // Cancel, and nothing of the window is touched after.
    void aWindowGoneEndsTheWaitAsCancel()
    {
        auto* window = new QWidget;
        window->show();
        QTimer::singleShot(100, this, [window] { delete window; });
        qint64 steps = 0;
        const BackgroundWork::End end = BackgroundWork::run(window, QStringLiteral("Counting"), 0,
                                                            [&](const BackgroundWork::Report& report) {
                                                                untilStopped(report, steps);
                                                            });
        QCOMPARE(end, BackgroundWork::End::Cancelled);
        QVERIFY(steps > 0);
    }
};

VELMORA_TEST_MAIN(TestBackgroundWork)
#include "tst_background_work.moc"
