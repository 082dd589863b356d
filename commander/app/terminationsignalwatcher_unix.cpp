#include "terminationsignalwatcher.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// Stops whatever handled them at start, unless they were ignored: a closed terminal
// (SIGHUP), Ctrl+C and Ctrl+\, a service manager.
constexpr int basicStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal that ends a process by default and comes from outside it is a stop
// too, and so are the real-time signals: a CPU-time or file-size limit, a power-failure
// notice, a timer, another program's SIGUSR1. None may leave a base holding its last force.
// But each of these, and each halt signal below, is taken only when it is at its default
// action at start: a profiler's SIGPROF or a library's SIGALRM or real-time signal keeps
// its handler, and the signal stays theirs. The process's own faults (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP) keep their default action.
constexpr int otherStopSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The job control's stops: the worker zeroes the bases first.
constexpr int haltSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

template <size_t size>
bool isOneOf(const int (&set)[size], int number)
{
    return std::find(std::begin(set), std::end(set), number) != std::end(set);
}

bool isStopSignal(int number)
{
    return isOneOf(basicStopSignals, number) || isOneOf(otherStopSignals, number)
        || (number >= SIGRTMIN && number <= SIGRTMAX);
}

bool isHaltSignal(int number)
{
    return isOneOf(haltSignals, number);
}

// The writing end of the socket pair, -1 while there is none; a signal handler may only
// write to it.
std::atomic<int> signalWriteFd(-1);
// Between the worker's start and the end of its orderly stop: "no worker" otherwise.
std::atomic<bool> workerRuns(false);

// The halt waiting, published whole in one word: 0 when none; else its signal (bits 0-7),
// the monotonic milliseconds of its first signal (8-47), the continues counted when it
// came (48-55) and a count of halts (56-63), which tells one halt from the next.
std::atomic<uint64_t> haltWaiting(0);
// The halt at whose request the worker last had every base zeroed.
std::atomic<uint64_t> haltZeroedFor(0);
std::atomic<uint32_t> haltsBegun(0);
std::atomic<uint32_t> continues(0); // SIGCONTs taken
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);
constexpr uint64_t haltTimeMask = (uint64_t(1) << 40) - 1;

uint64_t packHalt(int number, qint64 startMs, uint32_t continuesSoFar, uint32_t count)
{
    return uint64_t(number & 0xFF) | (uint64_t(startMs) & haltTimeMask) << 8
        | uint64_t(continuesSoFar & 0xFF) << 48 | uint64_t(count & 0xFF) << 56;
}

int haltSignalOf(uint64_t halt)
{
    return int(halt & 0xFF);
}

qint64 haltAge(uint64_t halt, qint64 nowMs)
{
    return qint64((uint64_t(nowMs) - (halt >> 8)) & haltTimeMask);
}

bool continuedSince(uint64_t halt)
{
    return (continues.load() & 0xFF) != (halt >> 48 & 0xFF);
}

// The halt thread blocks every signal and halts the process; the handlers wake it.
sem_t haltWake;
pthread_t haltThread;
std::atomic<bool> haltThreadRuns(false);
std::atomic<bool> haltThreadQuits(false);

void wakeHaltThread()
{
    if (haltThreadRuns.load())
        ::sem_post(&haltWake);
}

// Our action per signal as installed: what a stop of the process puts back, rather than
// what it reads back, which another thread's stop may have set to the default meanwhile.
struct sigaction installedActions[NSIG];
bool installed[NSIG];

void setAction(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

// Once a stop is requested a halt signal stays ignored: the orderly stop runs to its end,
// and its writes to a terminal that stops background output go out. Looked at after the
// restore: a request that comes meanwhile ignores the signal after it, or is seen here.
void restoreAction(int number)
{
    ::sigaction(number, &installedActions[number], nullptr);
    if (isHaltSignal(number) && TerminationSignalWatcher::stopRequested())
        setAction(number, SIG_IGN);
}

// The signal whose default action halts the process: SIGTSTP where it is ours. While a
// halt takes it, its action is that default, which would halt the process again at once
// if the signal came again; SIGTTOU would, from a write to the terminal that goes on as
// soon as the process is continued.
int haltingSignalFor(int number)
{
    return installed[SIGTSTP] ? SIGTSTP : number;
}

// Async-signal-safe: stops the process at once, as number's default action does, and
// returns once it is continued.
void stopProcessBy(int number)
{
    setAction(number, SIG_DFL);
    sigset_t only, previous;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, &previous);
    ::raise(number); // the process stands still in here
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    restoreAction(number);
}

// The halt thread: the halt signal that waits here, pending and blocked since the halt
// came, stops the process once let through. A continue or a stop request has discarded
// it meanwhile: then it goes on at once, and no stop can follow a continue.
void takeHalt(int number)
{
    setAction(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr); // halted in here, until continued
    ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
    restoreAction(number);
}

// A signal that ends the process at once gets its default action back and is raised
// again: blocked while the handler runs, it is delivered, and ends the process by that
// signal, as soon as the handler returns.
void onTerminationSignal(int number)
{
    const int savedErrno = errno;
    const qint64 now = TerminationSignalWatcher::monotonicMs();
    switch (TerminationSignalWatcher::takeRequest(now)) {
    case TerminationSignalWatcher::Request::OrderlyStop: { // flying or halt waiting: stop requested
        const char byte = char(number);
        const int fd = signalWriteFd.load();
        if (fd >= 0) {
            const ssize_t ignored = ::write(fd, &byte, 1);
            (void)ignored;
        }
        break;
    }
    case TerminationSignalWatcher::Request::PartOfStop: // stop requested
        break;
    case TerminationSignalWatcher::Request::EndAtOnce: // zeroed, or gave up
        if (!TerminationSignalWatcher::forcesZeroed())
            TerminationSignalWatcher::reportBasesLeftWithForce(TerminationSignalWatcher::unzeroedBases());
        setAction(number, SIG_DFL);
        ::raise(number);
        break;
    }
    errno = savedErrno;
}

void onHaltSignal(int number)
{
    const int savedErrno = errno;
    const qint64 now = TerminationSignalWatcher::monotonicMs();
    const uint32_t continuesSoFar = continues.load();
    uint64_t halt = haltWaiting.load();
    if (TerminationSignalWatcher::stopRequested()) { // stop requested, zeroed or gave up: ignored
    } else if (!workerRuns.load()) { // no worker, so nothing holds a force: halted at once
        stopProcessBy(haltingSignalFor(number));
    } else if (halt == 0) { // flying: halt waiting
        // Pending on the halt thread, which blocks it, it is discarded by a continue.
        ::pthread_kill(haltThread, haltingSignalFor(number));
        const uint64_t begun = packHalt(haltingSignalFor(number), now, continuesSoFar, haltsBegun.fetch_add(1) + 1);
        if (haltWaiting.compare_exchange_strong(halt, begun))
            wakeHaltThread();
    } else if (haltAge(halt, now) >= TerminationSignalWatcher::stopGraceMs) { // halt waiting past its bound
        stopProcessBy(haltingSignalFor(number));
    }
    errno = savedErrno;
}

void onContinue(int)
{
    const int savedErrno = errno;
    continues.fetch_add(1);
    if (haltWaiting.load() != 0)
        wakeHaltThread();
    errno = savedErrno;
}

void onBrokenPipe(int)
{
}

timespec monotonicIn(qint64 ms)
{
    timespec at = {};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += time_t(ms / 1000);
    at.tv_nsec += long(ms % 1000) * 1000000;
    if (at.tv_nsec >= 1000000000) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000;
    }
    return at;
}

// Halt waiting: halted once the worker has zeroed every base, or once no worker runs, or
// at the latest stopGraceMs after the first halt signal, whatever the worker does; called
// off, back to flying, by a continue or a stop request.
void* runHalts(void*)
{
    std::optional<timespec> deadline;
    for (;;) {
        if (deadline)
            ::sem_clockwait(&haltWake, CLOCK_MONOTONIC, &*deadline); // woken or timed out alike
        else
            ::sem_wait(&haltWake);
        deadline.reset();
        if (haltThreadQuits.load())
            return nullptr;
        uint64_t halt = haltWaiting.load();
        if (halt == 0)
            continue;
        const int number = haltSignalOf(halt);
        sigset_t pending;
        ::sigpending(&pending);
        if (TerminationSignalWatcher::stopRequested() || !sigismember(&pending, number) || continuedSince(halt)) {
            haltWaiting.compare_exchange_strong(halt, 0); // called off
            continue;
        }
        const qint64 age = haltAge(halt, TerminationSignalWatcher::monotonicMs());
        const bool zeroed = !workerRuns.load() || haltZeroedFor.load() == halt;
        if (!zeroed && age < TerminationSignalWatcher::stopGraceMs) {
            deadline = monotonicIn(TerminationSignalWatcher::stopGraceMs - age);
            continue;
        }
        if (!zeroed) // gave up on the bases that did not take their zeros
            TerminationSignalWatcher::reportBasesLeftWithForce(TerminationSignalWatcher::unzeroedBases());
        takeHalt(number);
        haltWaiting.compare_exchange_strong(halt, 0);
    }
}

bool startHaltThread()
{
    if (::sem_init(&haltWake, 0, 0) != 0)
        return false;
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous); // the thread inherits the full mask
    const bool started = ::pthread_create(&haltThread, nullptr, runHalts, nullptr) == 0;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started)
        ::sem_destroy(&haltWake);
    haltThreadRuns = started;
    return started;
}

void stopHaltThread()
{
    if (!haltThreadRuns.load())
        return;
    haltThreadQuits = true;
    ::sem_post(&haltWake);
    ::pthread_join(haltThread, nullptr);
    haltThreadRuns = false;
    ::sem_destroy(&haltWake);
}

// Ignored at start (SIGHUP under nohup, say): the caller wants it ignored. A handler of
// someone else's stays, but for the basic stops.
bool mayTake(int number, const struct sigaction& previous)
{
    const bool plain = !(previous.sa_flags & SA_SIGINFO);
    if (plain && previous.sa_handler == SIG_IGN)
        return false;
    return isOneOf(basicStopSignals, number) || (plain && previous.sa_handler == SIG_DFL);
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
    return haltWaiting.load() != 0;
}

void TerminationSignalWatcher::markHaltZeroed()
{
    const uint64_t halt = haltWaiting.load();
    if (halt != 0 && haltZeroedFor.exchange(halt) != halt)
        wakeHaltThread();
}

void TerminationSignalWatcher::setWorkerRunning(bool running)
{
    workerRuns = running;
    if (!running) // a halt that waited during the orderly stop
        wakeHaltThread();
}

bool TerminationSignalWatcher::workerRunning()
{
    return workerRuns.load();
}

void TerminationSignalWatcher::refuseHalts()
{
    for (int number : haltSignals) {
        if (installed[number])
            setAction(number, SIG_IGN); // also discards the one that waits on the halt thread
    }
    wakeHaltThread();
}

void TerminationSignalWatcher::writeErrorOutput(const char* text, int size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= int(written);
    }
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
    // Without the halt thread nothing could bound a halt: the job control's stops then
    // keep their default action.
    const bool halts = startHaltThread();
    if (!halts)
        qWarning() << "No thread for the job control's stops; they stop the program at once";

    // One handler at a time per thread; a signal raised in it waits for its return.
    sigset_t handled;
    sigemptyset(&handled);
    for (int number = 1; number < NSIG; ++number) {
        if (isStopSignal(number) || (halts && (isHaltSignal(number) || number == SIGCONT)))
            sigaddset(&handled, number);
    }
    for (int number = 1; number < NSIG; ++number) {
        if (!sigismember(&handled, number) || ::sigaction(number, nullptr, &platform->previous[number]) != 0
            || !mayTake(number, platform->previous[number]))
            continue;
        struct sigaction& action = installedActions[number];
        action = {};
        action.sa_handler = isHaltSignal(number) ? onHaltSignal : number == SIGCONT ? onContinue : onTerminationSignal;
        action.sa_mask = handled;
        action.sa_flags = SA_RESTART;
        installed[number] = ::sigaction(number, &action, nullptr) == 0;
    }
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    for (int number = 1; number < NSIG; ++number) {
        if (installed[number])
            ::sigaction(number, &platform->previous[number], nullptr);
        installed[number] = false;
    }
    stopHaltThread();
    // No handler may write to a descriptor number that is closed, and perhaps reused.
    signalWriteFd = -1;
    delete platform->notifier;
    if (platform->fds[0] >= 0) {
        ::close(platform->fds[0]);
        ::close(platform->fds[1]);
    }
    delete platform;
}
