/*
 * Builds the force-feedback worker from the loaded config, links config trim changes to the worker
 * and worker trim buttons back to the config, then runs it on the runner's thread. shutDown stops
 * it through the runner when started, or directly otherwise.
 */
#include "headlessharness.h"

#include "directcontrolthread.h"


HeadlessHarness::HeadlessHarness(QObject* parent)
    : QObject(parent)
{
    DirectControlThread::registerMetaTypes();
    // No parent, so the worker can later be moved to the runner's thread.
    directControl = new DirectControlThread(
        nullptr, quint16(config.trimIncrement()), config.dcsSettings().port,
        config.il2Settings().port, config.condor2Settings().port, config.xplaneSettings().port,
        Telemetry::Source(config.defaultTelemetry()), config.trimConfig());
    connect(&config, &AppConfig::trimSettingsChanged, directControl,
            &DirectControlThread::changeTrimConfig);
    connect(directControl, &DirectControlThread::trimButtonChanged, &config,
            &AppConfig::changeTrimButton);
}

HeadlessHarness::~HeadlessHarness()
{
    shutDown();
}

AppConfig* HeadlessHarness::appConfig()
{
    return &config;
}

DirectControlThread* HeadlessHarness::worker() const
{
    return directControl;
}

QThread* HeadlessHarness::workerThread() const
{
    return runner.thread();
}

void HeadlessHarness::startWorker()
{
    runner.start(directControl);
}

int HeadlessHarness::shutDown()
{
    if (!directControl)
        return 0;
    int unzeroed = 0;
    if (runner.isRunning()) {
        unzeroed = runner.shutDown();
    } else {
        // Never started: stopped and deleted here on the calling thread.
        unzeroed = directControl->stop();
        delete directControl;
    }
    // A second call, such as the destructor's after an explicit shutDown, then returns 0 at once.
    directControl = nullptr;
    return unzeroed;
}
