#include "terminationsignalwatcher.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// Every signal that ends a process by default and comes from outside it is a stop: a
// closed terminal (SIGHUP), Ctrl+C and Ctrl+\, a service manager, a CPU-time or file-size
// limit, a power-failure notice, a timer, another program's SIGUSR1 or real-time signal.
// None may leave a base holding its last force. The process's own faults (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP) keep their default action.
constexpr int namedStopSignals[] = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
    SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The job control's stops: the worker zeroes the bases first.
constexpr int haltSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool isStopSignal(int number)
{
    for (int named : namedStopSignals) {
        if (named == number)
            return true;
    }
    return number >= SIGRTMIN && number <= SIGRTMAX;
}

bool isHaltSignal(int number)
{
    return std::find(std::begin(haltSignals), std::end(haltSignals), number) != std::end(haltSignals);
}

// The writing end of the socket pair, -1 while there is none; a signal handler may only
// write to it.
std::atomic<int> signalWriteFd(-1);
// -1: no worker takes halts; 0: one does and none waits; else the halt signal waiting for it.
std::atomic<int> haltState(-1);
static_assert(std::atomic<int>::is_always_lock_free);

// The first signal asks for the orderly stop. A signal that ends the process at once gets
// its default action back and is raised again: blocked while the handler runs, it is
// delivered, and ends the process by that signal, as soon as the handler returns.
void onTerminationSignal(int number)
{
    const int savedErrno = errno;
    switch (TerminationSignalWatcher::takeRequest(TerminationSignalWatcher::monotonicMs())) {
    case TerminationSignalWatcher::Request::OrderlyStop: {
        const char byte = char(number);
        const int fd = signalWriteFd.load();
        if (fd >= 0) {
            const ssize_t ignored = ::write(fd, &byte, 1);
            (void)ignored;
        }
        break;
    }
    case TerminationSignalWatcher::Request::PartOfStop:
        break;
    case TerminationSignalWatcher::Request::EndAtOnce: {
        struct sigaction defaultAction = {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        ::sigaction(number, &defaultAction, nullptr);
        ::raise(number);
        break;
    }
    }
    errno = savedErrno;
}

// Async-signal-safe: stops the process as number's default action does, and returns once
// it is continued, with number's handler and this thread's mask as they were.
void stopProcessBy(int number)
{
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours = {};
    ::sigaction(number, &defaultAction, &ours);
    sigset_t only, previous;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, &previous);
    ::raise(number); // the process stands still in here
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::sigaction(number, &ours, nullptr);
}

// A worker that takes halts gets the signal at its next tick; without one nothing holds a
// force, and the process stops at once, as by default.
void onHaltSignal(int number)
{
    const int savedErrno = errno;
    int expected = 0;
    if (!haltState.compare_exchange_strong(expected, number) && expected == -1)
        stopProcessBy(number);
    errno = savedErrno;
}

void onBrokenPipe(int)
{
}

} // namespace

qint64 TerminationSignalWatcher::monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now); // async-signal-safe
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A handler that does nothing rather than SIG_IGN: exec resets a handler, but passes
// SIG_IGN on to the programs started from here.
void TerminationSignalWatcher::dropWritesToClosedPipes()
{
    struct sigaction current = {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

bool TerminationSignalWatcher::haltRequested()
{
    return haltState.load() > 0;
}

void TerminationSignalWatcher::haltUntilContinued()
{
    int number = haltState.load();
    if (number > 0 && haltState.compare_exchange_strong(number, 0))
        stopProcessBy(number);
}

void TerminationSignalWatcher::setHaltsTaken(bool taken)
{
    if (taken) {
        int none = -1;
        haltState.compare_exchange_strong(none, 0);
        return;
    }
    if (const int waiting = haltState.exchange(-1); waiting > 0)
        stopProcessBy(waiting);
}

void TerminationSignalWatcher::runWithHaltSignalsBlocked(const std::function<void()>& work)
{
    sigset_t halts, previous;
    sigemptyset(&halts);
    for (int halt : haltSignals)
        sigaddset(&halts, halt);
    ::pthread_sigmask(SIG_BLOCK, &halts, &previous);
    work();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

struct TerminationSignalWatcher::Platform {
    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    struct sigaction previous[NSIG] = {};
    bool installed[NSIG] = {};
};

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent)
    : QObject(parent)
    , platform(new Platform)
{
    watchSessionEnd();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, platform->fds) == 0) {
        ::fcntl(platform->fds[1], F_SETFL, O_NONBLOCK); // a full pipe must not block a handler
        signalWriteFd = platform->fds[1];
        platform->notifier = new QSocketNotifier(platform->fds[0], QSocketNotifier::Read, this);
        connect(platform->notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            if (::read(platform->fds[0], bytes, sizeof(bytes)) > 0)
                emit terminationRequested();
        });
    } else {
        // The handlers still take the forces away through the worker; the orderly stop
        // then comes from here.
        qWarning() << "No socket pair for the stop signals; they are looked for every 50 ms";
        platform->fds[0] = platform->fds[1] = -1;
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (!stopRequested())
                return;
            poll->stop();
            emit terminationRequested();
        });
        poll->start(50);
    }

    // One handler at a time per thread; a signal raised in it waits for its return.
    sigset_t handled;
    sigemptyset(&handled);
    for (int number = 1; number < NSIG; ++number) {
        if (isStopSignal(number) || isHaltSignal(number))
            sigaddset(&handled, number);
    }
    for (int number = 1; number < NSIG; ++number) {
        if (!sigismember(&handled, number))
            continue;
        // Ignored at start (SIGHUP under nohup, say): the caller wants it ignored.
        if (::sigaction(number, nullptr, &platform->previous[number]) != 0
            || platform->previous[number].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = isHaltSignal(number) ? onHaltSignal : onTerminationSignal;
        action.sa_mask = handled;
        action.sa_flags = SA_RESTART;
        platform->installed[number] = ::sigaction(number, &action, nullptr) == 0;
    }
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    for (int number = 1; number < NSIG; ++number) {
        if (platform->installed[number])
            ::sigaction(number, &platform->previous[number], nullptr);
    }
    // No handler may write to a descriptor number that is closed, and perhaps reused.
    signalWriteFd = -1;
    delete platform->notifier;
    if (platform->fds[0] >= 0) {
        ::close(platform->fds[0]);
        ::close(platform->fds[1]);
    }
    delete platform;
}
