#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

// Work on what the operator picked that may take longer than a moment (reading a
// big file), run on a worker thread while the GUI thread shows its progress with
// Cancel and goes on with everything else: the live displays, the session, a
// termination signal. The window that asked is blocked meanwhile.
struct BackgroundWork {
    Q_DECLARE_TR_FUNCTIONS(BackgroundWork)
public:
    enum class End { Done, Cancelled, Quit };
    // Told by the work, from its thread, how far it got of the total; false once
    // the operator cancelled or the program quits, after which the work should
    // return soon.
    using Report = std::function<bool(qint64 done)>;

    // Runs work(report) on a worker thread and returns once it returned: Done,
    // or why it was asked to stop: Cancel (the parent gone meanwhile reads so too,
    // and its caller touches nothing of it after), the program quitting, which ends
    // every event loop. What the work wrote is the caller's to read after it returned.
    static End run(QWidget* parent, const QString& label, qint64 total, const std::function<void(const Report&)>& work);
};
