#include "headlessharness.h"
#include "virtualjoystick.h"
#include "workerfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMetaMethod>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL.h>

#include <atomic>

using namespace BaseEmulator;

// Stands in for the window's widgets: the signals they send to the worker.
class FakeGui : public QObject
{
    Q_OBJECT

signals:
    void moderateValueChange(EffectsSettings settings);
    void telemetryChanged(Telemetry telemetry);
    void buttonAssignmentRequested(int axis, int buttonType);
};

namespace {

constexpr int rudder = 2;

EffectsSettings rudderSpringSettings()
{
    EffectsSettings settings = airspeedSpringSettings(rudder);
    settings.axes[rudder].trim.active = true;
    return settings;
}

int lastRudderSpring()
{
    const std::vector<Report> reports = directControlReports(PRODUCT_ID_RUDDER);
    return reports.empty() ? -1 : directControlOf(reports.back()).springForce;
}

std::vector<int16_t> rudderSprings()
{
    std::vector<int16_t> springs;
    for (const Report& report : directControlReports(PRODUCT_ID_RUDDER))
        springs.push_back(directControlOf(report).springForce);
    return springs;
}

// What the direct-control reports to the three bases since their counts in from did to
// the four base axes.
struct Withdrawal {
    int forcedReports = 0; // reports with force
    int zeroedAxes = 0;    // axes that had a zero-force report
    int forcedAgain = 0;   // axes that had a report with force after their first zero one
};

Withdrawal withdrawalSince(const std::vector<size_t>& from)
{
    const std::pair<unsigned short, uint8_t> bases[] = {{PRODUCT_ID_JOYSTICK, 2}, {PRODUCT_ID_RUDDER, 1}, {PRODUCT_ID_COLLECTIVE, 1}};
    Withdrawal withdrawal;
    for (size_t base = 0; base < 3; ++base) {
        std::vector<Report> reports = directControlReports(bases[base].first);
        reports.erase(reports.begin(), reports.begin() + qMin(from[base], reports.size()));
        withdrawal.forcedReports += int(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r != zeroForceReport(r[3]); }));
        for (uint8_t axis = 0; axis < bases[base].second; ++axis) {
            const auto zero = std::find(reports.begin(), reports.end(), zeroForceReport(axis));
            withdrawal.zeroedAxes += zero != reports.end() ? 1 : 0;
            withdrawal.forcedAgain += std::any_of(zero, reports.end(), [axis](const Report& r) { return r[3] == axis && r != zeroForceReport(axis); }) ? 1 : 0;
        }
    }
    return withdrawal;
}

// An airspeed spring of 60 % on each of the four axes.
EffectsSettings springOnEveryAxis()
{
    EffectsSettings settings = quietSettings();
    for (AxisEffectsSettings& axis : settings.axes) {
        axis.airspeedSpring.active = true;
        axis.airspeedSpring.total_effect_strength = 100;
        setFlatCurve(axis.airspeedSpring.curve1, 60.0f);
    }
    return settings;
}

} // namespace

class TestHeadlessHarness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void workerMethodsKeepTheirOrderAndTypes_data();
    void workerMethodsKeepTheirOrderAndTypes();
    void workerIsBuiltFromConfigIni();
    void condorDatagramChangesTheNextSpringReport();
    void assignedTrimButtonIsStoredAndThenUsed();
    void shutDownLeavesTheBasesSafeAndClosed_data();
    void shutDownLeavesTheBasesSafeAndClosed();
    void stopRequestTakesTheForcesAwayForGood_data();
    void stopRequestTakesTheForcesAwayForGood();
    void haltZeroesEveryBaseThenFadesTheForcesBackIn_data();
    void haltZeroesEveryBaseThenFadesTheForcesBackIn();

private:
    void writeConfig(quint16 condorPort);
    // A harness built from config.ini with Condor 2 on a free port, which its source holds:
    // a port found free can be taken by any socket before the worker binds it, and then
    // the harness is built again on another.
    std::unique_ptr<HeadlessHarness> harnessOnFreePort(quint16* condorPort);
    void connectGui(HeadlessHarness& harness);

    QTemporaryDir dir;
    QString previousDir;
    FakeGui gui;
};

void TestHeadlessHarness::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(VirtualJoystick::initialiseSdl());
    previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
}

void TestHeadlessHarness::cleanupTestCase()
{
    QDir::setCurrent(previousDir);
    SDL_Quit();
}

void TestHeadlessHarness::init()
{
    reset();
    setReadTimeoutWait(0);
    addBase(PRODUCT_ID_JOYSTICK);
    addBase(PRODUCT_ID_RUDDER);
    addBase(PRODUCT_ID_COLLECTIVE);
}

void TestHeadlessHarness::cleanup()
{
    QFile::remove(dir.filePath("config.ini"));
}

void TestHeadlessHarness::writeConfig(quint16 condorPort)
{
    QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("CORE/trim_increment", 70);
    ini.setValue("CORE/default_telemetry", int(Telemetry::TELEMETRY_SOURCE_CONDOR));
    ini.setValue("CONDOR2/port", condorPort);
    ini.sync();
}

std::unique_ptr<HeadlessHarness> TestHeadlessHarness::harnessOnFreePort(quint16* condorPort)
{
    std::unique_ptr<HeadlessHarness> harness;
    for (int attempt = 0; attempt < 5 && !(harness && holdsPort(harness->worker(), *condorPort)); ++attempt) {
        *condorPort = freeUdpPort();
        writeConfig(*condorPort);
        harness = std::make_unique<HeadlessHarness>();
    }
    return harness;
}

void TestHeadlessHarness::connectGui(HeadlessHarness& harness)
{
    DirectControlThread* worker = harness.worker();
    connect(&gui, &FakeGui::moderateValueChange, worker,
            &DirectControlThread::changeSettingsModerately);
    connect(&gui, &FakeGui::telemetryChanged, worker, &DirectControlThread::changeTelemetry);
    connect(&gui, &FakeGui::buttonAssignmentRequested, worker,
            &DirectControlThread::startButtonAssignment);
}

void TestHeadlessHarness::workerMethodsKeepTheirOrderAndTypes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("signature");

    // The window connects to these by name and argument type; the order is the
    // meta-object's, with the shut-down slot added after all the others.
    const QByteArray methods[] = {
        "flightModuleChanged(Telemetry::Source,QString)",
        "telemetryChanged(Telemetry)",
        "telemetrySourceLost()",
        "deviceDisconnected(DeviceTypeEnum)",
        "deviceConnected(DeviceTypeEnum,FirmwareVersionTypeDef)",
        "hardwareAxisTrimChanged(int,int,bool)",
        "trimButtonChanged(int,QString,int,bool,int,int)",
        "inputStateChanged(int,int,int)",
        "listenTelemetrySource(Telemetry::Source)",
        "changeSettingsSuddenly(EffectsSettings)",
        "changeSettingsModerately(EffectsSettings)",
        "changeIntegratedSpringCurve(int,SimpleSpringSettings)",
        "changeTelemetry(Telemetry)",
        "startLandingJolt(float,float)",
        "startWeaponReleaseJolt(float)",
        "startDamageJolt(float)",
        "startCountermeasureJolt()",
        "startGearLockJolt()",
        "changeTrimConfig(AppConfig::TrimConfig)",
        "startButtonAssignment(int,int)",
        "stopButtonAssignment()",
        "start()",
        "readTorquixDevice",
        "updateAxisDirectControl",
        "updateDevicePositions",
        "updateTrim",
        "onForceUpdateTimeout",
        "updateTelemetry",
        "isListeningForGameTelemetry",
        "isInAutodetectMode",
        "clearActiveTelemetryDataSource",
        "deviceAxisForEffectAxis",
        "deviceForEffectAxis",
        "sendUInt8OverrideReport",
        "sendUInt16OverrideReport",
        "sendDataReport",
        "createUInt8OverrideReport",
        "createUInt16OverrideReport",
        "createBufferOverrideReport",
        "readDeviceState",
        "writeToDevice",
        "obtainDeviceConnection",
        "disconnectDevice",
        "stop()",
    };
    int index = 0;
    for (const QByteArray& method : methods) {
        QTest::addRow("%d %s", index, method.constData()) << index << method;
        ++index;
    }
}

// Rows without an argument list check the name only.
void TestHeadlessHarness::workerMethodsKeepTheirOrderAndTypes()
{
    QFETCH(int, index);
    QFETCH(QByteArray, signature);
    const QMetaObject& meta = DirectControlThread::staticMetaObject;
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 44);
    const QMetaMethod method = meta.method(meta.methodOffset() + index);
    if (signature.contains('('))
        QCOMPARE(method.methodSignature(), signature);
    else
        QCOMPARE(method.name(), signature);
}

void TestHeadlessHarness::workerIsBuiltFromConfigIni()
{
    quint16 condorPort = 0;
    const std::unique_ptr<HeadlessHarness> built = harnessOnFreePort(&condorPort);
    HeadlessHarness& harness = *built;
    QVERIFY2(holdsPort(harness.worker(), condorPort), "Condor 2's port is not bound");
    connectGui(harness);
    QueuedSignalLog modules(harness.worker(), &DirectControlThread::flightModuleChanged);
    harness.startWorker();
    QVERIFY(harness.workerThread()->isRunning());
    QCOMPARE(harness.worker()->thread(), harness.workerThread());

    // Condor 2 is the selected source and listens on the configured port.
    QUdpSocket sender;
    sender.writeDatagram("airspeed=10\n", QHostAddress::LocalHost, condorPort);
    QVERIFY(modules.wait(10000));
    QCOMPARE(modules.at(0).at(0).value<Telemetry::Source>(), Telemetry::TELEMETRY_SOURCE_CONDOR);
}

void TestHeadlessHarness::condorDatagramChangesTheNextSpringReport()
{
    quint16 condorPort = 0;
    const std::unique_ptr<HeadlessHarness> built = harnessOnFreePort(&condorPort);
    HeadlessHarness& harness = *built;
    QVERIFY2(holdsPort(harness.worker(), condorPort), "Condor 2's port is not bound");
    connectGui(harness);
    harness.startWorker();
    emit gui.moderateValueChange(rudderSpringSettings());

    // Sends every 100 ms until the rudder's spring is springForce, so the simulator never
    // falls silent however slowly the worker runs: the first datagram finds it, the next
    // ones are records. False after 10 s.
    QUdpSocket sender;
    const auto flyUntilRudderSpring = [&](int metresPerSecond, int springForce) {
        const QByteArray datagram = "airspeed=" + QByteArray::number(metresPerSecond) + "\n";
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QTest::qWait(100)) {
            sender.writeDatagram(datagram, QHostAddress::LocalHost, condorPort);
            if (lastRudderSpring() == springForce)
                return true;
        }
        return false;
    };
    QVERIFY(flyUntilRudderSpring(25, 900)); // 90 km/h, past the fade-in

    clearWrittenReports();
    QVERIFY(flyUntilRudderSpring(50, 1800));
    // Every report is either the old force or, from the first changed one on, the new.
    const std::vector<int16_t> springs = rudderSprings();
    const auto first = std::find(springs.begin(), springs.end(), int16_t(1800));
    QVERIFY(std::all_of(springs.begin(), first, [](int16_t s) { return s == 900; }));
    QVERIFY(std::all_of(first, springs.end(), [](int16_t s) { return s == 1800; }));
}

void TestHeadlessHarness::assignedTrimButtonIsStoredAndThenUsed()
{
    writeConfig(0); // no telemetry: no port
    VirtualJoystick stick("Stick:Left", 8, 1); // a ':' in the name must survive the file
    HeadlessHarness harness;
    connectGui(harness);
    QSignalSpy stored(harness.appConfig(), &AppConfig::trimSettingsChanged);
    QueuedSignalLog trims(harness.worker(), &DirectControlThread::hardwareAxisTrimChanged);
    harness.startWorker();
    emit gui.moderateValueChange(rudderSpringSettings());

    emit gui.buttonAssignmentRequested(rudder, AppConfig::BUTTON_TYPE_DECREASE);
    QTest::qWait(60);
    stick.setButton(5, true);
    QVERIFY(stored.wait(10000));
    stick.setButton(5, false);
    QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("YAW_TRIMMER/decrease").toString(), QString("Stick:Left:Button:5"));

    // The worker now has the binding: holding the button raises the yaw trim by 70 a poll.
    trims.entries.clear();
    stick.setButton(5, true);
    const auto raisedTwice = [](const QVariantList& args) {
        return args.at(0).toInt() == rudder && args.at(1).toInt() >= 140;
    };
    QTRY_VERIFY(std::any_of(trims.entries.begin(), trims.entries.end(), raisedTwice));
    for (const QVariantList& args : std::as_const(trims.entries))
        QCOMPARE(args.at(1).toInt() % 70, 0);
}

void TestHeadlessHarness::shutDownLeavesTheBasesSafeAndClosed_data()
{
    QTest::addColumn<int>("failingRudderWrites"); // from just before the shut-down
    QTest::addColumn<bool>("failingRudderReads");
    QTest::newRow("every write taken") << 0 << false;
    QTest::newRow("rudder's writes failing for a while") << 60 << false;
    QTest::newRow("rudder's writes failing for good") << always << false;
    QTest::newRow("rudder's reads and writes failing for good") << always << true;
}

// The shut-down zeroes every base before any is closed, trying a failed zero write again
// until it is taken, or for the retry time, whatever the base's reads say, and closes them
// all; it tells which did not take their zeros.
void TestHeadlessHarness::shutDownLeavesTheBasesSafeAndClosed()
{
    QFETCH(int, failingRudderWrites);
    QFETCH(bool, failingRudderReads);
    writeConfig(0); // no telemetry: no port
    HeadlessHarness harness;
    connectGui(harness);
    QueuedSignalLog connected(harness.worker(), &DirectControlThread::deviceConnected);
    QueuedSignalLog disconnected(harness.worker(), &DirectControlThread::deviceDisconnected);
    QPointer<DirectControlThread> worker = harness.worker();
    const auto zeroed = std::make_shared<std::atomic<bool>>(false);
    worker->setForcesZeroedHandler([zeroed](bool taken) { *zeroed = taken; });
    QVERIFY(!harness.workerThread());
    harness.startWorker();
    QTRY_COMPARE(connected.count(), 3);
    emit gui.moderateValueChange(springOnEveryAxis());
    QTRY_VERIFY(lastRudderSpring() > 0);

    failWrites(PRODUCT_ID_RUDDER, failingRudderWrites);
    failReads(PRODUCT_ID_RUDDER, failingRudderReads ? always : 0);
    const bool rudderTakesWrites = failingRudderWrites != always;
    QCOMPARE(harness.shutDown(), rudderTakesWrites ? 0 : 1 << DEVICE_TYPE_RUDDER);
    QVERIFY(worker.isNull());
    QVERIFY(!harness.worker());
    QCOMPARE(openHandleCount(PRODUCT_ID_JOYSTICK), 0);
    QCOMPARE(openHandleCount(PRODUCT_ID_RUDDER), 0);
    QCOMPARE(openHandleCount(PRODUCT_ID_COLLECTIVE), 0);
    const std::vector<Report> joystick = directControlReports(PRODUCT_ID_JOYSTICK);
    QVERIFY(joystick.size() >= 2);
    QVERIFY(joystick[joystick.size() - 2] == zeroForceReport(0));
    QVERIFY(joystick.back() == zeroForceReport(1));
    QVERIFY(directControlReports(PRODUCT_ID_COLLECTIVE).back() == zeroForceReport(0));
    QCOMPARE(directControlReports(PRODUCT_ID_RUDDER).back() == zeroForceReport(0), rudderTakesWrites);
    QCOMPARE(zeroed->load(), rudderTakesWrites);

    QCoreApplication::processEvents(); // the queued reports of the closing
    QCOMPARE(disconnected.count(), 3);
    harness.shutDown(); // a second call does nothing
}

void TestHeadlessHarness::stopRequestTakesTheForcesAwayForGood_data()
{
    QTest::addColumn<bool>("beforeStart"); // else while flying, with the GUI thread busy
    QTest::addColumn<bool>("rudderFailing"); // its writes fail from the request until let go
    QTest::newRow("GUI thread busy") << false << false;
    QTest::newRow("before the start") << true << false;
    QTest::newRow("rudder's writes failing") << false << true;
}

// A stop request, as a stop signal gives it past the GUI thread, takes every force away at
// the worker's next tick whatever the GUI thread does, and for good. The bases count as
// zeroed once each has taken its zeros.
void TestHeadlessHarness::stopRequestTakesTheForcesAwayForGood()
{
    QFETCH(bool, beforeStart);
    QFETCH(bool, rudderFailing);
    writeConfig(0); // no telemetry: no port
    // Shared with the worker: a failing row must not leave it reading the test's stack.
    const auto stopRequested = std::make_shared<std::atomic<bool>>(beforeStart);
    const auto zeroed = std::make_shared<std::atomic<bool>>(false);
    HeadlessHarness harness;
    QueuedSignalLog connected(harness.worker(), &DirectControlThread::deviceConnected);
    harness.worker()->setStopRequestedProbe([stopRequested] { return stopRequested->load(); });
    harness.worker()->setForcesZeroedHandler([zeroed](bool taken) { *zeroed = taken; });
    // Set before the bases connect: a base that connects gets its integrated springs' curves.
    EffectsSettings settings = springOnEveryAxis();
    for (AxisEffectsSettings& axis : settings.axes)
        axis.simpleSpring.active = true;
    harness.worker()->changeSettingsModerately(settings);
    harness.startWorker();
    QTRY_COMPARE(connected.count(), 3);
    // Every telemetry poll of the worker, each 20 ms, tells every base the game.
    const auto polls = [] { return overrideReports(PRODUCT_ID_JOYSTICK, TELEMETRY_OVERRIDE_GAME_ID).size(); };
    if (beforeStart) { // past the second of fade-in: zeros first, and never a curve or a force
        QTRY_VERIFY(polls() >= 60);
        const Withdrawal withdrawal = withdrawalSince({0, 0, 0});
        QCOMPARE(withdrawal.forcedReports, 0);
        QCOMPARE(withdrawal.zeroedAxes, 4);
        QVERIFY(*zeroed);
        for (unsigned short base : {PRODUCT_ID_JOYSTICK, PRODUCT_ID_RUDDER, PRODUCT_ID_COLLECTIVE}) {
            QVERIFY(writtenReports(base).front().bytes == zeroForceReport(0));
            QVERIFY(overrideReports(base, TELEMETRY_OVERRIDE_INTEGRATED_SPRING_CURVE).empty());
        }
        return;
    }
    QTRY_VERIFY(lastRudderSpring() > 0);
    const std::vector<size_t> from = {directControlReports(PRODUCT_ID_JOYSTICK).size(),
                                      directControlReports(PRODUCT_ID_RUDDER).size(),
                                      directControlReports(PRODUCT_ID_COLLECTIVE).size()};
    const size_t pollsThen = polls();
    if (rudderFailing)
        failWrites(PRODUCT_ID_RUDDER, always);
    *stopRequested = true;
    // No event loop turns here meanwhile, as on a busy GUI thread; the worker goes on.
    const int takingAxes = rudderFailing ? 3 : 4;
    for (QDeadlineTimer deadline(10000); (withdrawalSince(from).zeroedAxes < takingAxes || polls() < pollsThen + 3) && !deadline.hasExpired();)
        QThread::msleep(2);
    if (rudderFailing) { // not zeroed while the rudder has not taken its zeros; then at once
        QCOMPARE(withdrawalSince(from).zeroedAxes, 3);
        QVERIFY(!*zeroed);
        failWrites(PRODUCT_ID_RUDDER, 0);
        for (QDeadlineTimer deadline(10000); withdrawalSince(from).zeroedAxes < 4 && !deadline.hasExpired();)
            QThread::msleep(2);
    }
    // A tick already under way when the request came may still carry force, but never after
    // the zeros.
    const Withdrawal withdrawal = withdrawalSince(from);
    QCOMPARE(withdrawal.zeroedAxes, 4);
    QCOMPARE(withdrawal.forcedAgain, 0);
    QTRY_VERIFY(*zeroed);
}

void TestHeadlessHarness::haltZeroesEveryBaseThenFadesTheForcesBackIn_data()
{
    QTest::addColumn<int>("failingRudderWrites"); // from the halt request
    QTest::newRow("every write taken") << 0;
    QTest::newRow("rudder's writes failing for a while") << 40;
    // As when a continue calls the halt off, or it gives up on the rudder.
    QTest::newRow("rudder's writes failing until the halt ends") << always;
}

// While a halt request (Ctrl+Z) waits, every base is zeroed, and each tick once all have
// taken their zeros says so; when the request ends, the forces fade in again, and every
// base gets its reports again.
void TestHeadlessHarness::haltZeroesEveryBaseThenFadesTheForcesBackIn()
{
    QFETCH(int, failingRudderWrites);
    writeConfig(0); // no telemetry: no port
    struct Halt {
        std::atomic<bool> requested{false};
        std::atomic<int> zeroedTicks{0};
        std::atomic<bool> everyBaseZeroAtFirst{false};
        std::atomic<qint64> now{0}; // the worker's clock
    };
    const auto halt = std::make_shared<Halt>();
    HeadlessHarness harness;
    QueuedSignalLog connected(harness.worker(), &DirectControlThread::deviceConnected);
    harness.worker()->setClock([halt] { return halt->now.load(); });
    harness.worker()->setHaltHandler([halt] { return halt->requested.load(); }, [halt] {
        if (halt->zeroedTicks++ == 0)
            halt->everyBaseZeroAtFirst = lastDirectControl(PRODUCT_ID_JOYSTICK, 0) == zeroForceReport(0)
                && lastDirectControl(PRODUCT_ID_JOYSTICK, 1) == zeroForceReport(1)
                && lastDirectControl(PRODUCT_ID_RUDDER, 0) == zeroForceReport(0)
                && lastDirectControl(PRODUCT_ID_COLLECTIVE, 0) == zeroForceReport(0);
    });
    harness.worker()->changeSettingsModerately(springOnEveryAxis());
    harness.startWorker();
    QTRY_COMPARE(connected.count(), 3);
    halt->now = 1000; // past the fade-in
    QTRY_VERIFY(lastRudderSpring() > 0);
    const int full = lastRudderSpring();

    failWrites(PRODUCT_ID_RUDDER, failingRudderWrites);
    halt->requested = true;
    if (failingRudderWrites != always) {
        QTRY_VERIFY_WITH_TIMEOUT(halt->zeroedTicks >= 2, 10000);
        QVERIFY(halt->everyBaseZeroAtFirst);
    } else { // the others zeroed, and three game polls later still not said
        QTRY_VERIFY(lastDirectControl(PRODUCT_ID_JOYSTICK, 1) == zeroForceReport(1)
                    && lastDirectControl(PRODUCT_ID_COLLECTIVE, 0) == zeroForceReport(0));
        const size_t polls = overrideReports(PRODUCT_ID_JOYSTICK, TELEMETRY_OVERRIDE_GAME_ID).size();
        QTRY_VERIFY(overrideReports(PRODUCT_ID_JOYSTICK, TELEMETRY_OVERRIDE_GAME_ID).size() >= polls + 3);
        QCOMPARE(halt->zeroedTicks.load(), 0);
    }
    const size_t rudderReports = directControlReports(PRODUCT_ID_RUDDER).size();
    const size_t rudderGames = overrideReports(PRODUCT_ID_RUDDER, TELEMETRY_OVERRIDE_GAME_ID).size();
    halt->requested = false;
    failWrites(PRODUCT_ID_RUDDER, 0);
    // Going on is a fade-in from the clock's time then, whose release tells its first
    // report from a zero one: half of it, then all.
    QTRY_VERIFY(directControlReports(PRODUCT_ID_RUDDER).size() > rudderReports
                && directControlReports(PRODUCT_ID_RUDDER).back() != zeroForceReport(0));
    halt->now = 1500;
    QTRY_COMPARE(lastRudderSpring(), full / 2);
    halt->now = 2000;
    QTRY_COMPARE(lastRudderSpring(), full);
    QTRY_VERIFY(overrideReports(PRODUCT_ID_RUDDER, TELEMETRY_OVERRIDE_GAME_ID).size() > rudderGames);
}

QTEST_GUILESS_MAIN(TestHeadlessHarness)
#include "tst_headlessharness.moc"
