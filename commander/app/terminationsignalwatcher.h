#pragma once

#include <QObject>

#include <functional>

// Turns the system's requests to end or halt the program into the orderly way out, so that
// no base keeps a force the program no longer controls. One instance per program, made
// after the application object.
//
// Stop signals: SIGINT, SIGTERM, SIGHUP and SIGQUIT, and every other signal that ends a
// process by default and comes from outside it, where nothing else had it at start (see
// the set's declaration); a console's Ctrl+C and close on Windows; the end of the desktop
// session. Halt signals: the job control's stops, SIGTSTP (Ctrl+Z), SIGTTIN and SIGTTOU.
// The worker reads both requests at each force tick (2 ms) and says when every connected
// base has taken zero forces, each write having returned success ("zeroed"). "Naming"
// writes one line on stderr with the bases that may still hold their force.
//
//               | flying        | halt waiting     | halted      | stop requested | zeroed     | gave up
// --------------+---------------+------------------+-------------+----------------+------------+------------
// stop signal   | stop          | stop requested;  | waits for   | part of the    | ends at    | names the
//               | requested     | halt called off  | SIGCONT     | stop           | once       | bases; ends
// halt signal   | halt waiting  | part of it; past | -           | ignored        | ignored    | ignored
//               |               | 2 s, halted now  |             |                |            |
// SIGCONT       | -             | called off:      | flying      | -              | -          | -
//               |               | flying           |             |                |            |
// zeroed        | -             | halted           | -           | zeroed         | -          | zeroed
// 2 s over      | -             | names the bases; | -           | gave up        | -          | -
//               |               | halted           |             |                |            |
//
// - Stop requested: the worker sends no force from its next tick on and zeroes every base,
//   retrying failed writes until 2 s after the request; the window closes as by its close
//   button. The orderly stop (this, or the window closed) closes the bases once zeroed or
//   after those 2 s; when it gave up, the program names the bases and ends with
//   forcesLeftExitCode.
// - Halt waiting: no force goes out and the worker zeroes every base; the halt thread halts
//   the process once zeroed, or 2 s after the first halt signal whether the worker ticks or
//   not. Flying again, after the halt or with it called off by a continue, the forces fade in.
// - No worker (before its start, after its orderly stop): a halt signal halts the process
//   at once, and one that waited is taken then.
// - exit() while a worker runs: a stop request, then up to 200 ms for zeroed; without it,
//   the program names the bases and ends with forcesLeftExitCode.
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 stopGraceMs = 2000;
    static constexpr int exitWaitMs = 200;
    // The exit status when a base may still hold its force.
    static constexpr int forcesLeftExitCode = 3;

    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    // Before the application object: a write to a closed pipe (error output into a
    // "| tee" that has ended) fails and is dropped instead of ending the program.
    static void dropWritesToClosedPipes();
    // However the process then ends through exit() while a worker runs (a display
    // connection that broke, a library), it first requests the stop and waits up to
    // exitWaitMs for the worker's zeros; when they do not come it says so and ends with
    // forcesLeftExitCode. Call once, as late as may be before the event loop: what
    // registers for exit later runs before this.
    static void zeroForcesAtExit();

    // GUI thread: a worker runs that holds the bases' forces, from its start to the end of
    // its orderly stop. While none does, a halt signal stops the process at once; one that
    // waited for a worker that stopped is taken now.
    static void setWorkerRunning(bool running);

    // Any thread: whether every connected base has taken its zero forces since the stop
    // request; false again while a base that connects later has not.
    static void markForcesZeroed(bool zeroed);
    // Async-signal-safe: as last marked.
    static bool forcesZeroed();
    // Any thread, at a force tick that saw the halt request: every base has its zeros.
    static void markHaltZeroed();
    // Any thread: the connected bases (1 << DeviceTypeEnum) that owe zero forces.
    static void markUnzeroedBases(int bases);
    // Async-signal-safe: as last marked.
    static int unzeroedBases();
    // Any thread, async-signal-safe: a stop signal or console event has come.
    static bool stopRequested();
    // Any thread, async-signal-safe: a halt waits for the bases' zeros.
    static bool haltRequested();
    // Runs work with the halt signals blocked on this thread, and so on the threads it
    // starts: a thread that zeroes the bases must not halt on its own terminal output.
    static void runWithHaltSignalsBlocked(const std::function<void()>& work);

    // Async-signal-safe: one line on stderr that names the bases (1 << DeviceTypeEnum; 0:
    // not known) that may still hold their force.
    static void reportBasesLeftWithForce(int bases);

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
    // Async-signal-safe, the platform's: a stop was requested, so the halt signals are
    // ignored from now on and a halt that waits is called off.
    static void refuseHalts();
    static bool workerRunning();
    static void waitForZeroedForces();
    // Async-signal-safe, the platform's: writes text to the error output.
    static void writeErrorOutput(const char* text, int size);

    struct Platform;
    Platform* platform;
};
