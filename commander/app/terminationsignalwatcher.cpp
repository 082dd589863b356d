#include "terminationsignalwatcher.h"

#include "deviceprotocol.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSessionManager>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Lock-free, so that a signal handler may touch them. 0: no request yet.
std::atomic<qint64> firstRequestMs(0);
std::atomic<bool> everyBaseZeroed(false);
std::atomic<int> unzeroedBaseBits(0);
static_assert(std::atomic<qint64>::is_always_lock_free && std::atomic<bool>::is_always_lock_free
              && std::atomic<int>::is_always_lock_free);

// Appends text at *end within buffer's size, keeping the terminating zero.
void append(char* buffer, size_t size, size_t* end, const char* text)
{
    const size_t length = std::min(std::strlen(text), size - 1 - *end);
    std::memcpy(buffer + *end, text, length);
    *end += length;
    buffer[*end] = '\0';
}

} // namespace

// The worker sees the request at its next tick and confirms its zeros through
// markForcesZeroed. When they do not come in exitWaitMs, the process ends saying so, with
// its buffered output written: an exit handler must not call exit() again.
void TerminationSignalWatcher::waitForZeroedForces()
{
    // None was started, or its orderly stop has ended and said what it left.
    if (!workerRunning())
        return;
    takeRequest(monotonicMs());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(exitWaitMs);
    while (!everyBaseZeroed.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (everyBaseZeroed.load())
        return;
    reportBasesLeftWithForce(unzeroedBases());
    std::fflush(nullptr);
    std::_Exit(forcesLeftExitCode);
}

void TerminationSignalWatcher::zeroForcesAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(waitForZeroedForces); });
}

void TerminationSignalWatcher::markForcesZeroed(bool zeroed)
{
    everyBaseZeroed.store(zeroed);
}

bool TerminationSignalWatcher::forcesZeroed()
{
    return everyBaseZeroed.load();
}

void TerminationSignalWatcher::markUnzeroedBases(int bases)
{
    unzeroedBaseBits.store(bases);
}

int TerminationSignalWatcher::unzeroedBases()
{
    return unzeroedBaseBits.load();
}

bool TerminationSignalWatcher::stopRequested()
{
    return firstRequestMs.load() != 0;
}

TerminationSignalWatcher::Request TerminationSignalWatcher::takeRequest(qint64 nowMs)
{
    qint64 first = 0;
    if (firstRequestMs.compare_exchange_strong(first, std::max<qint64>(nowMs, 1))) {
        refuseHalts();
        return Request::OrderlyStop;
    }
    return mayEndAtOnce(nowMs) ? Request::EndAtOnce : Request::PartOfStop;
}

bool TerminationSignalWatcher::mayEndAtOnce(qint64 nowMs)
{
    const qint64 first = firstRequestMs.load();
    return everyBaseZeroed.load() || (first != 0 && nowMs - first >= stopGraceMs);
}

// "torquix-commander: the joystick, the rudder and the collective did not take zero force
// and may still hold their force", built without allocating.
void TerminationSignalWatcher::reportBasesLeftWithForce(int bases)
{
    const std::pair<DeviceTypeEnum, const char*> names[] = {
        {DEVICE_TYPE_JOYSTICK, "joystick"}, {DEVICE_TYPE_RUDDER, "rudder"}, {DEVICE_TYPE_COLLECTIVE, "collective"}};
    int count = 0;
    for (const auto& [type, name] : names)
        count += (bases >> type & 1) ? 1 : 0;
    char line[200];
    size_t end = 0;
    line[0] = '\0';
    append(line, sizeof(line), &end, "torquix-commander: ");
    int written = 0;
    for (const auto& [type, name] : names) {
        if (!(bases >> type & 1))
            continue;
        if (written > 0)
            append(line, sizeof(line), &end, written == count - 1 ? " and " : ", ");
        append(line, sizeof(line), &end, "the ");
        append(line, sizeof(line), &end, name);
        ++written;
    }
    if (count == 0)
        append(line, sizeof(line), &end, "the connected bases did not confirm zero force and may still hold their force\n");
    else if (count == 1)
        append(line, sizeof(line), &end, " did not take zero force and may still hold its force\n");
    else
        append(line, sizeof(line), &end, " did not take zero force and may still hold their force\n");
    writeErrorOutput(line, int(end));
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
