#include "terminationsignalwatcher.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSessionManager>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Lock-free, so that a signal handler may touch them. 0: no request yet.
std::atomic<qint64> firstRequestMs(0);
std::atomic<bool> forcesZeroed(false);
static_assert(std::atomic<qint64>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The worker sees the request at its next tick and confirms its zeros through
// markForcesZeroed; the process goes without them after exitWaitMs.
void waitForZeroedForces()
{
    TerminationSignalWatcher::takeRequest(TerminationSignalWatcher::monotonicMs());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminationSignalWatcher::exitWaitMs);
    while (!forcesZeroed.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

void TerminationSignalWatcher::zeroForcesAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(waitForZeroedForces); });
}

void TerminationSignalWatcher::markForcesZeroed(bool zeroed)
{
    forcesZeroed.store(zeroed);
}

bool TerminationSignalWatcher::stopRequested()
{
    return firstRequestMs.load() != 0;
}

TerminationSignalWatcher::Request TerminationSignalWatcher::takeRequest(qint64 nowMs)
{
    qint64 first = 0;
    if (firstRequestMs.compare_exchange_strong(first, std::max<qint64>(nowMs, 1)))
        return Request::OrderlyStop;
    return mayEndAtOnce(nowMs) ? Request::EndAtOnce : Request::PartOfStop;
}

bool TerminationSignalWatcher::mayEndAtOnce(qint64 nowMs)
{
    const qint64 first = firstRequestMs.load();
    return forcesZeroed.load() || (first != 0 && nowMs - first >= stopGraceMs);
}

void TerminationSignalWatcher::watchSessionEnd()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // Queued: the session manager's request is answered first, then the program ends.
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        QMetaObject::invokeMethod(this, &TerminationSignalWatcher::terminationRequested,
                                  Qt::QueuedConnection);
    });
}
