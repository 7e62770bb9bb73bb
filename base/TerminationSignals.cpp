#include "base/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Made once and never closed: a handler may write into it at any moment, the
// program's last included. [0] is the handlers' end, [1] the GUI thread's.
int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe, dropped when it is full.
void onSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

bool pipeMade()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) == 0)
        return true;
    g_pipe[0] = g_pipe[1] = -1;
    qWarning("Termination signals cannot be caught: no socket pair");
    return false;
}

} // namespace

void catchTerminationSignals()
{
    if (!pipeMade())
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signalNumber : kTerminationSignals) {
        struct sigaction before = {};
        sigaction(signalNumber, nullptr, &before);
        if (before.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
        sigaddset(&caught, signalNumber);
    }
    // A signal sent while they were blocked arrives now, at the handler.
    pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    catchTerminationSignals();
    if (g_pipe[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(g_pipe[1], &byte, 1) != 1)
        return;
    if (m_arrived == 0)
        m_arrived = int(byte);
    emit received(int(byte));
}
