// A second stop signal to the real torquix-commander: part of the stop under way until
// every base has been sent zero forces, then, or once the grace time since the first has
// passed with a zero-force write hung, the end of the process.
#include "commanderflight.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace CommanderFlight;

namespace {

// The joystick's and the rudder's axes hold a spring of airspeed / 10 percent.
EffectsSettings springsOnJoystickAndRudder()
{
    EffectsSettings settings = airspeedSpringSettings(2);
    for (int axis : {0, 1})
        settings.axes[axis].airspeedSpring = settings.axes[2].airspeedSpring;
    return settings;
}

} // namespace

class TestSecondStopSignal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void backToBackSignalsLeaveEveryBaseWithoutForce_data();
    void backToBackSignalsLeaveEveryBaseWithoutForce();
    void hungZeroForceWriteEndsOnASignalAfterTheGraceTime_data();
    void hungZeroForceWriteEndsOnASignalAfterTheGraceTime();

private:
    // Starts the commander with every base connected, the joystick and the rudder under force.
    void startFlying(const QString& zeroForceStall = {});

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ProgramProcess> program;
    quint16 dcsPort = 0;
};

void TestSecondStopSignal::init()
{
    program.reset();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    program.reset(new ProgramProcess(TORQUIX_COMMANDER, dir->path()));
}

void TestSecondStopSignal::startFlying(const QString& zeroForceStall)
{
    prepareDcsFlight(dir->path(), "Jet-7", springsOnJoystickAndRudder());
    if (!zeroForceStall.isEmpty())
        program->setEnvironmentValue("TORQUIX_EMULATOR_STALL_ZERO_FORCES", zeroForceStall);
    program->runAsJob(); // so that a halt stops it
    QVERIFY(startOnFreeDcsPort(*program, dir->path(), &dcsPort));
    QTRY_COMPARE_WITH_TIMEOUT(program->ask(baseStates), everyBaseConnected, ProgramProcess::discoveryMs);
    // The collective's fade-in ends with a report without force; the source must not fall silent meanwhile.
    QVERIFY2(flyUntil(dcsPort, 250, [this] {
                 return rudderSpring(*program) == 2500 && axesLeftWithForce(program->reports()) == "joystick 0, joystick 1, rudder 0";
             }),
             qPrintable("left with force: " + axesLeftWithForce(program->reports())));
}

void TestSecondStopSignal::backToBackSignalsLeaveEveryBaseWithoutForce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("busyMs"); // the GUI thread is busy from before the first signal
    QTest::addColumn<int>("failingRudderWrites"); // from before the first signal
    // A session end or a service manager; an impatient Ctrl+C; a stop sent twice.
    const std::pair<const char*, std::pair<int, int>> pairs[] = {
        {"SIGTERM+SIGHUP", {SIGTERM, SIGHUP}}, {"SIGINT+SIGINT", {SIGINT, SIGINT}}, {"SIGTERM+SIGTERM", {SIGTERM, SIGTERM}}};
    for (const auto& [name, pair] : pairs) {
        for (int gapMs : {0, 1, 5})
            QTest::addRow("%s %d ms", name, gapMs) << pair.first << pair.second << gapMs << 0 << 0;
    }
    // As while a save re-reads a folder of large profiles: the second comes after the grace time.
    QTest::newRow("SIGTERM+SIGTERM 2200 ms, window busy") << int(SIGTERM) << int(SIGTERM) << 2200 << 3000 << 0;
    // The rudder takes its zeros only at the worker's tries after the second signal.
    QTest::newRow("SIGTERM+SIGTERM 150 ms, window busy, rudder's writes failing") << int(SIGTERM) << int(SIGTERM) << 150 << 3000 << 150;
}

// The bases are zeroed some milliseconds after the first signal, on the worker, whatever
// the GUI thread does: a second one in that time must not end the process; one after it may.
void TestSecondStopSignal::backToBackSignalsLeaveEveryBaseWithoutForce()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, gapMs);
    QFETCH(int, busyMs);
    QFETCH(int, failingRudderWrites);
    for (int run = 1; run <= 3; ++run) {
        if (run > 1)
            init();
        startFlying();
        if (QTest::currentTestFailed())
            return;
        if (failingRudderWrites > 0)
            QCOMPARE(program->ask(QString("failwrites %1 %2").arg(rudder).arg(failingRudderWrites)), "failing");
        if (busyMs > 0)
            QCOMPARE(program->ask(QString("block %1").arg(busyMs)), "blocking");
        QCOMPARE(::kill(pid_t(program->processId()), first), 0);
        if (busyMs == 0) {
            QThread::usleep(gapMs * 1000);
        } else { // the simulator flies on: its silence would take the forces away by itself
            for (QDeadlineTimer gap(gapMs); !gap.hasExpired(); QThread::msleep(20))
                sendDcsRecord(dcsPort, 250);
        }
        const QString end = program->finish(second);
        QVERIFY2(end == cleanEnd || end == QString(" code crashed by signal %1").arg(second), qPrintable(end));
        QVERIFY2(axesLeftWithForce(program->reports()).isEmpty(),
                 qPrintable(QString("run %1 left %2 with force").arg(run).arg(axesLeftWithForce(program->reports()))));
    }
}

void TestSecondStopSignal::hungZeroForceWriteEndsOnASignalAfterTheGraceTime_data()
{
    QTest::addColumn<bool>("haltFirst");
    QTest::newRow("SIGTERM") << false;
    QTest::newRow("SIGTSTP, SIGCONT, then SIGTERM") << true;
}

// The first zero-force write never returns. A halt still stops the process, within the retry
// time, saying which bases may hold force. Signals within the grace time of a stop change
// nothing; after it, a signal ends the process by that signal.
void TestSecondStopSignal::hungZeroForceWriteEndsOnASignalAfterTheGraceTime()
{
    QFETCH(bool, haltFirst);
    const QString armed = dir->filePath("stall zero forces");
    startFlying(armed);
    QVERIFY(QFile(armed).open(QIODevice::WriteOnly));
    const auto pid = pid_t(program->processId());
    if (haltFirst) {
        QCOMPARE(::kill(pid, SIGTSTP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(armed), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);
        QVERIFY2(program->errorOutput().contains("the joystick, the rudder and the collective did not take zero force and may "
                                                 "still hold their force"), qPrintable(program->errorOutput()));
        QCOMPARE(::kill(pid, SIGCONT), 0);
    }
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QCOMPARE(::kill(pid, SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(armed), 10000);
    // The process took the first signal no earlier than it was sent.
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        if (sinceFirst.elapsed() < 1900)
            QCOMPARE(::kill(pid, signalNumber), 0);
    }
    QTest::qWait(std::max(0, 2000 - int(sinceFirst.elapsed())));
    QVERIFY(program->isRunning());
    for (QDeadlineTimer deadline(10000); program->isRunning() && !deadline.hasExpired(); QTest::qWait(50))
        ::kill(pid, SIGHUP);
    QCOMPARE(program->waitForEnd(), QString(" code crashed by signal %1").arg(SIGHUP));
    QVERIFY2(program->errorOutput().endsWith("may still hold their force\n"), qPrintable(program->errorOutput()));
}

QTEST_GUILESS_MAIN(TestSecondStopSignal)
#include "tst_secondstopsignal.moc"
