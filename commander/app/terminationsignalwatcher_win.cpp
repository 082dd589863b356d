#include "terminationsignalwatcher.h"

#include <QMetaObject>

#include <atomic>
#include <cstdio>

#include <windows.h>

namespace {

TerminationSignalWatcher* watcher = nullptr;
std::atomic<bool> workerRuns(false);

// Runs on a thread of the system's; the request reaches the GUI thread queued. Returning
// FALSE leaves the event to the system's handler, which ends the process at once. A closed
// console ends the process as soon as this returns, so that event waits here until the
// bases have been sent zero forces, or for the grace time.
BOOL WINAPI onConsoleControl(DWORD type)
{
    if (!watcher || (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT))
        return FALSE;
    switch (TerminationSignalWatcher::takeRequest(TerminationSignalWatcher::monotonicMs())) {
    case TerminationSignalWatcher::Request::OrderlyStop:
        QMetaObject::invokeMethod(watcher, &TerminationSignalWatcher::terminationRequested,
                                  Qt::QueuedConnection);
        break;
    case TerminationSignalWatcher::Request::PartOfStop:
        break;
    case TerminationSignalWatcher::Request::EndAtOnce:
        return FALSE;
    }
    if (type == CTRL_CLOSE_EVENT) {
        while (!TerminationSignalWatcher::mayEndAtOnce(TerminationSignalWatcher::monotonicMs()))
            Sleep(10);
    }
    return TRUE;
}

} // namespace

qint64 TerminationSignalWatcher::monotonicMs()
{
    return qint64(GetTickCount64());
}

// Windows has no SIGPIPE: a write to a closed pipe only fails.
void TerminationSignalWatcher::dropWritesToClosedPipes()
{
}

// Windows has no job control that stops a process.
bool TerminationSignalWatcher::haltRequested()
{
    return false;
}

void TerminationSignalWatcher::markHaltZeroed()
{
}

void TerminationSignalWatcher::refuseHalts()
{
}

void TerminationSignalWatcher::setWorkerRunning(bool running)
{
    workerRuns = running;
}

bool TerminationSignalWatcher::workerRunning()
{
    return workerRuns.load();
}

void TerminationSignalWatcher::writeErrorOutput(const char* text, int size)
{
    std::fwrite(text, 1, size_t(size), stderr);
    std::fflush(stderr);
}

void TerminationSignalWatcher::runWithHaltSignalsBlocked(const std::function<void()>& work)
{
    work();
}

struct TerminationSignalWatcher::Platform {
};

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent)
    : QObject(parent)
    , platform(nullptr)
{
    watchSessionEnd();
    watcher = this;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    watcher = nullptr;
}
