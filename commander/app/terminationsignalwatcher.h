#pragma once

#include <QObject>

#include <functional>

// Turns the system's requests to end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT and every
// other signal that ends a process by default and comes from outside it, or a console's
// Ctrl+C and close on Windows, and the end of the desktop session) into a signal on the GUI
// thread, so that the program ends the same orderly way as when its window is closed. The
// first stop signal or console event also reaches the worker at once through
// stopRequested, which its force tick reads, so that the forces go even while the GUI
// thread is busy. A further request is part of that stop until every connected base has
// taken zero forces, or until stopGraceMs have passed since the first request; after that
// it ends the process at once. A stop signal ignored at start stays ignored. The job
// control's stops (Ctrl+Z: SIGTSTP, SIGTTIN, SIGTTOU) reach the worker the same way: it
// zeroes every base, then the process stops. One instance per program, made after the
// application object.
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 stopGraceMs = 2000;

    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    // Before the application object: a write to a closed pipe (error output into a
    // "| tee" that has ended) fails and is dropped instead of ending the program.
    static void dropWritesToClosedPipes();
    // However the process then ends through exit() (a display connection that broke, a
    // library, a return that skipped the orderly stop), it first requests the stop and
    // waits up to exitWaitMs for the worker's zeros. Call once, as late as may be before
    // the event loop: what registers for exit later runs before this.
    static void zeroForcesAtExit();
    static constexpr int exitWaitMs = 200;

    // Any thread: whether every connected base has taken its zero forces since the stop
    // request, each write having returned success; false again while a base that
    // connects later has not.
    static void markForcesZeroed(bool zeroed);
    // Any thread, async-signal-safe: a stop signal or console event has come.
    static bool stopRequested();

    // Any thread, async-signal-safe: a halt signal waits for the worker to take it.
    static bool haltRequested();
    // The worker's thread, once its bases have zero forces: stops the process as the halt
    // signal's default action does; returns when it is continued (SIGCONT).
    static void haltUntilContinued();
    // GUI thread: whether a running worker takes halts. While none does, a halt signal
    // stops the process at once; one that waited for a worker that stopped is taken here.
    static void setHaltsTaken(bool taken);
    // Runs work with the halt signals blocked on this thread, and so on the threads it
    // starts: a thread that takes halts itself must not be the one they wait for.
    static void runWithHaltSignalsBlocked(const std::function<void()>& work);

    enum class Request { OrderlyStop, PartOfStop, EndAtOnce };
    // Async-signal-safe: what a request at nowMs of a monotonic clock means.
    static Request takeRequest(qint64 nowMs);
    // Async-signal-safe: the stop under way has zeroed every base, or has had its grace time.
    static bool mayEndAtOnce(qint64 nowMs);
    // Async-signal-safe: the monotonic clock's milliseconds that the two above take.
    static qint64 monotonicMs();

signals:
    void terminationRequested();

private:
    // Log-off and shut-down reach a GUI program as the application's commitDataRequest.
    void watchSessionEnd();

    struct Platform;
    Platform* platform;
};
