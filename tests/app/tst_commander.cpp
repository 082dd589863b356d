// End-to-end runs of the real torquix-commander: offscreen, the base emulator preloaded
// in place of the bases, loopback UDP datagrams as the simulator, an SDL virtual
// joystick for the trim buttons, and the UI driver to look at and work the window.
#include "commanderflight.h"
#include "httpresponder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <memory>
#include <set>

using namespace CommanderFlight;

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Whether the process's signal mask line of /proc ("SigIgn:", "SigCgt:") holds signalNumber.
bool signalInMask(qint64 pid, const QByteArray& mask, int signalNumber)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    const QList<QByteArray> lines = status.open(QIODevice::ReadOnly) ? status.readAll().split('\n') : QList<QByteArray>();
    const auto line = std::find_if(lines.begin(), lines.end(), [&mask](const QByteArray& l) { return l.startsWith(mask); });
    return line != lines.end() && (line->mid(mask.size()).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1) & 1);
}

// A pilot's Export.lua as Windows editors leave it: the line another exporter's installer
// added, and no line end at the end.
const QByteArray pilotsExportLua = "-- Data export script for DCS World.\r\n"
    "local FlightLoglfs=require('lfs');dofile(FlightLoglfs.writedir()..'Scripts/FlightLog/FlightLogExport.lua')";

// That exporter chains to the callbacks defined before it, as exporters do, and at the
// end writes the aircraft, its airspeed and the frames it saw.
const QByteArray flightLogExportLua = R"(local lfs, start, frame, stop = require('lfs'), LuaExportStart, LuaExportAfterNextFrame, LuaExportStop
local log, frames
function LuaExportStart() log, frames = io.open(lfs.writedir() .. 'FlightLog.csv', 'w'), 0; if start then start() end end
function LuaExportAfterNextFrame() frames = frames + 1; if frame then frame() end end
function LuaExportStop()
    log:write(string.format('%s;%.1f;%d', LoGetSelfData().Name, LoGetIndicatedAirSpeed(), frames)); log:close(); if stop then stop() end
end)";

// A halt waits: the joystick's last three reports tell the game, with no force tick between.
bool halting(const std::vector<BaseEmulator::WrittenReport>& log)
{
    std::vector<Report> reports;
    for (const BaseEmulator::WrittenReport& report : log) {
        if (report.productId == joystick)
            reports.push_back(report.bytes);
    }
    return reports.size() >= 3 && std::all_of(reports.end() - 3, reports.end(), [](const Report& r) { return r[2] == TELEMETRY_OVERRIDE_GAME_ID; });
}

// Starts an X server of the test's own; its display (":<n>"), or empty when it did not start.
QString startXServer(QProcess& server)
{
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000))
        return QString();
    return ":" + QString::fromUtf8(server.readLine()).trimmed();
}

} // namespace

class TestCommander : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsWithBasesConnectedAndAsksForReleasesOnce();
    void profileSavedInOneRunIsActivatedInTheNext();
    void trimButtonIsAssignedThroughTheWindow();
    void quittingLeavesEveryBaseWithoutForce_data();
    void quittingLeavesEveryBaseWithoutForce();
    void dcsFolderUpdatedOnThePageDrivesTheRudder();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ProgramProcess> program;
    quint16 dcsPort = 0;
};

void TestCommander::init()
{
    program.reset();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    program.reset(new ProgramProcess(TORQUIX_COMMANDER, dir->path()));
}

void TestCommander::startsWithBasesConnectedAndAsksForReleasesOnce()
{
    // Plain http stays with the loopback server: its redirect to another origin is not followed.
    HttpResponder releases;
    HttpResponder elsewhere;
    QVERIFY(releases.listen() && elsewhere.listen());
    releases.setResponse("/assets/firmware/version.json", {302, "", {{"Location", elsewhere.baseUrl().toEncoded() + "/x"}}, 0, 0});
    QVERIFY(program->start(threeBases, {}, releases.baseUrl().toString()));
    // Fitted, frame and all, to the offscreen screen of 800x800 with a frame of 2 pixels.
    QCOMPARE(program->ask({"shown", "get MainWindow windowTitle", "get MainWindow width", "get MainWindow height"}),
             "shown / Torquix Commander (RC.24.1.2) / 796 / 796");
    QTRY_COMPARE_WITH_TIMEOUT(program->ask(baseStates), everyBaseConnected, ProgramProcess::discoveryMs);

    QTRY_COMPARE(releases.requestedPaths(), QList<QByteArray>{"/assets/firmware/version.json"});
    QTest::qWait(300);
    QCOMPARE(releases.requestedPaths().size(), 1);
    QCOMPARE(elsewhere.requestedPaths(), QList<QByteArray>());
    QCOMPARE(program->finish(), cleanEnd);
}

void TestCommander::profileSavedInOneRunIsActivatedInTheNext()
{
    prepareDcsFlight(dir->path());
    QVERIFY(startOnFreeDcsPort(*program, dir->path(), &dcsPort));
    QVERIFY(flyUntilRudderSpring(*program, dcsPort, 250, 2500));
    QVERIFY(flyUntilRudderSpring(*program, dcsPort, 150, 1500));
    QCOMPARE(program->ask({"get airspeed_field text", "get flight_module text"}), "150 / Jet-7");
    QCOMPARE(program->ask("click effect_settings_widget/tabWidget 2"), "clicked");
    const QStringList tabs = {"effects", "hardware_trim", "game_config"};
    for (int tab = 0; tab < tabs.size(); ++tab)
        QCOMPARE(program->ask({QString("click tabWidget %1").arg(tab), "shot tab_" + tabs[tab]}), "clicked / saved");
    QCOMPARE(program->ask({"click tabWidget 0", "click save_profile"}), "clicked / clicked");
    QTRY_VERIFY(QFile::exists(dir->filePath("effect_profiles/DCS_Jet_7.json")));
    QCOMPARE(program->finish(), cleanEnd);

    // Only the profile saved by the first run is left for the aircraft.
    QVERIFY(QFile::remove(dir->filePath("effect_profiles/handmade.json")));
    QVERIFY(QFile::remove(dir->filePath("reports.log")));
    program.reset(new ProgramProcess(TORQUIX_COMMANDER, dir->path()));
    QVERIFY(startOnFreeDcsPort(*program, dir->path(), &dcsPort));
    QVERIFY(flyUntilRudderSpring(*program, dcsPort, 250, 2500));
    QCOMPARE(program->ask("get profile_combo currentText"), "Jet-7 [DCS]");
    QCOMPARE(program->finish(), cleanEnd);
}

void TestCommander::trimButtonIsAssignedThroughTheWindow()
{
    QVERIFY(program->start(threeBases));
    QCOMPARE(program->ask({"joystick Stick:Left 8 1", "click tabWidget 1", "click hardware_trim_config_wifget/tabWidget 2",
                           "click yaw_left_assign_button"}), "plugged / clicked / clicked / clicked");
    QTRY_COMPARE(program->ask("modal"), "Waiting for joystick button press...");
    QCOMPARE(program->ask("button 3 1"), "pressed");
    QTRY_COMPARE(program->ask("modal"), "");

    QCOMPARE(program->ask("get yaw_left_assign_button text"), "Stick:Left (Button 3)");
    QCOMPARE(QSettings(dir->filePath("config.ini"), QSettings::IniFormat).value("YAW_TRIMMER/increase"),
             "Stick:Left:Button:3");
    QCOMPARE(program->ask("shot trim_assigned"), "saved");
    QCOMPARE(program->finish(), cleanEnd);
}

void TestCommander::quittingLeavesEveryBaseWithoutForce_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the driver's command ends the program
    QTest::addColumn<QString>("command");  // with a signal, "again": the stop hangs until it comes again;
                                           // "ignored": ignored at start, then the window is closed;
                                           // "closed pipe": its error output has no reader;
                                           // "halt": a stop of the job control, SIGCONT, then closed;
                                           // "continue at once", "continue while the rudder holds it":
                                           // SIGCONT calls off the halt that waits, then closed;
                                           // "own handler": a handler of the program's was there first;
                                           // "its output stopped it": a background job on a terminal
                                           // with tostop writes, and stops; then SIGTERM and SIGCONT;
                                           // "no socket pair": none for the signal watcher;
                                           // "rudder failing": its writes fail from before the end;
                                           // without one, "lost display": its X server ends;
                                           // "halt during the stop": SIGTSTP while the window closes
    QTest::newRow("window closed") << 0 << "close";
    QTest::newRow("desktop session ended") << 0 << "endsession";
    QTest::newRow("SIGTERM") << int(SIGTERM) << "";
    QTest::newRow("SIGINT") << int(SIGINT) << "";
    QTest::newRow("SIGHUP: terminal closed") << int(SIGHUP) << "";
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << "";
    QTest::newRow("second SIGTERM") << int(SIGTERM) << "again";
    QTest::newRow("second SIGINT") << int(SIGINT) << "again";
    QTest::newRow("second SIGHUP") << int(SIGHUP) << "again";
    QTest::newRow("second SIGQUIT") << int(SIGQUIT) << "again";
    QTest::newRow("SIGHUP under nohup") << int(SIGHUP) << "ignored";
    QTest::newRow("SIGTERM after a warning into a closed pipe") << int(SIGTERM) << "closed pipe";
    QTest::newRow("SIGXCPU: CPU-time limit") << int(SIGXCPU) << "";
    QTest::newRow("SIGXFSZ: file-size limit") << int(SIGXFSZ) << "";
    QTest::newRow("SIGUSR1") << int(SIGUSR1) << "";
    QTest::newRow("SIGALRM: timeout -s ALRM") << int(SIGALRM) << "";
    QTest::newRow("SIGPWR: power failure") << int(SIGPWR) << "";
    QTest::newRow("SIGRTMIN+2") << int(SIGRTMIN + 2) << "";
    QTest::newRow("second SIGXCPU") << int(SIGXCPU) << "again";
    QTest::newRow("SIGUSR2 ignored at start") << int(SIGUSR2) << "ignored";
    QTest::newRow("SIGPROF with a profiler's handler") << int(SIGPROF) << "own handler";
    QTest::newRow("SIGTERM without the watcher's socket pair") << int(SIGTERM) << "no socket pair";
    QTest::newRow("SIGTERM, the rudder's writes failing past the retry time") << int(SIGTERM) << "rudder failing";
    QTest::newRow("SIGTSTP: Ctrl+Z") << int(SIGTSTP) << "halt";
    QTest::newRow("SIGTTIN: terminal read in the background") << int(SIGTTIN) << "halt";
    QTest::newRow("SIGTSTP, SIGCONT at once") << int(SIGTSTP) << "continue at once";
    QTest::newRow("SIGTSTP, SIGCONT while the rudder holds the halt") << int(SIGTSTP) << "continue while the rudder holds it";
    QTest::newRow("SIGTTOU from its own output, then kill %1") << int(SIGTERM) << "its output stopped it";
    QTest::newRow("SIGTSTP during the orderly stop") << 0 << "halt during the stop";
    QTest::newRow("SIGTSTP ignored at start") << int(SIGTSTP) << "ignored";
    QTest::newRow("X server ended") << 0 << "lost display";
    QTest::newRow("X server ended, the rudder's writes failing") << 0 << "lost display, rudder failing";
}

// Every way to end the program zeroes every base's forces first, before any base is closed;
// where the stop then hangs (the emulated bases' close never returns), the same signal once
// more ends the program at once, by that signal. A base that did not take its zeros is
// named, and the program ends with status 3.
void TestCommander::quittingLeavesEveryBaseWithoutForce()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, command);
    prepareDcsFlight(dir->path());
    const QString stalled = dir->filePath("close stalled");
    const bool rudderLeft = command.endsWith("rudder failing");
    const QString rudderEnd = "ended handles 0 exits 0 code 3";
    const QString rudderNamed = "torquix-commander: the rudder did not take zero force and may still hold its force\n";
    if (command == "again")
        program->setEnvironmentValue("TORQUIX_EMULATOR_STALL_CLOSE", stalled);
    if (command == "ignored")
        program->ignoreSignalAtStart(signalNumber);
    if (command == "closed pipe") {
        program->writeErrorsToClosedPipe();
        QVERIFY(QFile::link(dir->filePath("config.ini"), dir->filePath("effect_profiles/DCS_Jet_7.json")));
    }
    if (command == "halt" || command.startsWith("continue") || command == "halt during the stop")
        program->runAsJob();
    if (command == "its output stopped it")
        program->runInBackgroundOfTerminal();
    if (command == "own handler")
        program->setEnvironmentValue("TORQUIX_DRIVER_OWN_HANDLER", QString::number(signalNumber));
    if (command == "no socket pair")
        program->setEnvironmentValue("TORQUIX_DRIVER_NO_SOCKET_PAIR", "1");
    QProcess xServer;
    if (command.startsWith("lost display")) {
        const QString display = startXServer(xServer);
        QVERIFY2(!display.isEmpty(), "Xvfb did not start (scripts/install-deps.sh installs it)");
        program->setEnvironmentValue("QT_QPA_PLATFORM", "xcb");
        program->setEnvironmentValue("DISPLAY", display);
        // As in the X sessions of the placement tests: libxkbcommon-x11 reads its atom names
        // past their end in a way the strict string checks take for an overflow.
        if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
            program->setEnvironmentValue("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":strict_string_checks=0");
        // A process that ends while a zero write is under way loses it: only a wait keeps it.
        program->setEnvironmentValue("TORQUIX_EMULATOR_SLOW_ZERO_FORCES", "50");
    }
    QVERIFY(startOnFreeDcsPort(*program, dir->path(), &dcsPort));
    QTRY_COMPARE_WITH_TIMEOUT(program->ask(baseStates), everyBaseConnected, ProgramProcess::discoveryMs);
    QVERIFY(flyUntilRudderSpring(*program, dcsPort, 250, 2500));
    const auto pid = pid_t(program->processId());
    if (rudderLeft)
        QCOMPARE(program->ask(QString("failwrites %1 -1").arg(rudder)), "failing");
    if (command == "again") {
        QCOMPARE(::kill(pid, signalNumber), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stalled), 10000);
    }
    if (command == "ignored") { // discarded as it is sent
        QVERIFY(signalInMask(pid, "SigIgn:", signalNumber));
        QCOMPARE(::kill(pid, signalNumber), 0);
        signalNumber = 0;
        command = "close";
    }
    if (command == "own handler") { // the program's handler takes it, and the program runs on
        QCOMPARE(::kill(pid, signalNumber), 0);
        QTRY_COMPARE(program->ask("caught"), "1");
        signalNumber = 0;
        command = "close";
    }
    if (command == "closed pipe") { // saving through a link is refused with a warning
        QCOMPARE(program->ask("click save_profile"), "clicked");
        QTRY_VERIFY(program->ask("modal").contains("could not be saved"));
        QCOMPARE(program->ask("press OK"), "clicked");
        // Caught, not ignored: a program started from it gets the default back at exec.
        QVERIFY(signalInMask(pid, "SigCgt:", SIGPIPE) && !signalInMask(pid, "SigIgn:", SIGPIPE));
    }
    if (command == "halt" || command.startsWith("continue")) {
        // Stopped with every base at zero, or called off by the continue; going on, the
        // spring fades in again. A halt not called off would name the rudder at its bound.
        const bool rudderHolds = command == "continue while the rudder holds it";
        if (rudderHolds)
            QCOMPARE(program->ask(QString("failwrites %1 -1").arg(rudder)), "failing");
        QCOMPARE(::kill(pid, signalNumber), 0);
        if (command == "halt") {
            QTRY_COMPARE(processState(pid), 'T');
            QCOMPARE(axesLeftWithForce(program->reports()), QString());
        }
        if (rudderHolds)
            QTRY_VERIFY(halting(program->reports()));
        const size_t stoppedAt = directControlReports(rudder, program->reports()).size();
        QCOMPARE(::kill(pid, SIGCONT), 0);
        if (rudderHolds) { // the joystick's forces come back while the rudder still fails
            QTRY_VERIFY(!halting(program->reports()));
            QCOMPARE(program->ask(QString("failwrites %1 0").arg(rudder)), "failing");
        }
        QVERIFY(flyUntil(dcsPort, 250, [&] {
            return directControlReports(rudder, program->reports()).size() > stoppedAt && rudderSpring(*program) == 2500;
        }));
        std::vector<Report> after = directControlReports(rudder, program->reports());
        after.erase(after.begin(), after.begin() + qsizetype(stoppedAt));
        const auto forced = std::find_if(after.begin(), after.end(), [](const Report& r) { return directControlOf(r).springForce > 0; });
        if (command != "continue at once") // which may come before the halt
            QVERIFY(forced != after.end() && directControlOf(*forced).springForce < 2500);
        signalNumber = 0;
        command = "close";
    }
    if (command == "its output stopped it") { // then a stop runs to its end, its output going out
        program->stopBackgroundOutput();
        QCOMPARE(program->ask("warn written in the background"), "warned");
        QTRY_COMPARE(processState(pid), 'T');
        QCOMPARE(axesLeftWithForce(program->reports()), QString());
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QCOMPARE(::kill(pid, SIGCONT), 0);
        signalNumber = 0;
        command = "sent";
    }
    if (command == "halt during the stop") { // taken once the stop has zeroed and closed the bases
        QCOMPARE(program->ask(QString("failwrites %1 300").arg(rudder)), "failing");
        QCOMPARE(program->ask("close"), "closing");
        QCOMPARE(::kill(pid, SIGTSTP), 0);
        QTRY_COMPARE(processState(pid), 'T');
        QCOMPARE(axesLeftWithForce(program->reports()), QString());
        QCOMPARE(::kill(pid, SIGCONT), 0);
        command = "sent";
    }
    if (command.startsWith("lost display")) { // the display connection breaks: the process ends at once
        xServer.terminate();
        QCOMPARE(program->waitForEnd(), rudderLeft ? " code 3" : " code 1");
        QCOMPARE(axesLeftWithForce(program->reports()), rudderLeft ? "rudder 0" : "");
        QCOMPARE(program->errorOutput().count(rudderNamed), rudderLeft ? 1 : 0);
        return;
    }
    const QString end = command == "sent" ? program->waitForEnd() : program->finish(signalNumber, command);
    QCOMPARE(end, command == "again" ? QString(" code crashed by signal %1").arg(signalNumber) : rudderLeft ? rudderEnd : cleanEnd);
    QCOMPARE(axesLeftWithForce(program->reports()), rudderLeft ? "rudder 0" : "");
    // Said once, by the stop that gave up, and not again on the way out.
    QCOMPARE(program->errorOutput().count(rudderNamed), rudderLeft ? 1 : 0);
}

// The pilot's own Saved Games folder, updated on the "Game config" page; then DCS, played
// by the export harness, flies a take-off through that Export.lua.
void TestCommander::dcsFolderUpdatedOnThePageDrivesTheRudder()
{
    const QString lua = QStandardPaths::findExecutable("lua5.1");
    QVERIFY2(!lua.isEmpty(), "lua5.1 is not installed (scripts/install-deps.sh installs it)");
    const QString savedGames = dir->filePath("Saved Games/DCS");
    QVERIFY(QDir().mkpath(savedGames + "/Scripts/FlightLog"));
    QVERIFY(writeFile(savedGames + "/Scripts/Export.lua", pilotsExportLua));
    QVERIFY(writeFile(savedGames + "/Scripts/FlightLog/FlightLogExport.lua", flightLogExportLua));
    prepareDcsFlight(dir->path(), "F-16C_50");
    QSettings(dir->filePath("config.ini"), QSettings::IniFormat).setValue("DCS/path", savedGames);
    QVERIFY(startOnFreeDcsPort(*program, dir->path(), &dcsPort));
    QCOMPARE(program->ask({"shown", "click tabWidget 2", "click dcs_update_button"}), "shown / clicked / clicked");
    QTRY_COMPARE_WITH_TIMEOUT(program->ask("modal"), "You need to restart Torquix Commander in order to activate changes in config", 30000);
    QCOMPARE(program->ask("press OK"), "clicked");

    // The export harness: about 50 frames a second of real time, from 20 m/s to 90 m/s
    // (324 km/h, a spring of 32.4 %), held until the mission ends.
    const QString missionEnded = dir->filePath("mission ended");
    QProcess dcs;
    dcs.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dcs.start(lua, {qEnvironmentVariable("TORQUIX_SOURCE_DIR") + "/tests/support/dcs_export_harness.lua", savedGames + "/", "250",
                    "0.02", "takeoff", "pause=40", "script=Scripts/Export.lua", "until=" + missionEnded});
    QVERIFY(dcs.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(program->ask({"get flight_module text", "get airspeed_field text"}), "F-16C_50 / 324", 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rudderSpring(*program), 3240, 30000);
    QVERIFY(writeFile(missionEnded, {}));
    QVERIFY(dcs.waitForFinished(120000) && dcs.exitStatus() == QProcess::NormalExit && dcs.exitCode() == 0);
    const QByteArray printed = dcs.readAllStandardOutput();
    QCOMPARE(program->finish(), cleanEnd);

    // The spring rose with the airspeed, beyond that of 20 m/s, and never fell.
    std::vector<int> springs;
    for (const Report& report : directControlReports(rudder, program->reports()))
        springs.push_back(directControlOf(report).springForce);
    const auto top = std::find(springs.begin(), springs.end(), 3240);
    QVERIFY(std::is_sorted(springs.begin(), top));
    const std::set<int> rising(std::upper_bound(springs.begin(), top, 720), top);
    QVERIFY2(rising.size() >= 3, qPrintable(QString::number(rising.size())));
    // The pilot's exporter and DCS's own callbacks ran every frame beside ours.
    QVERIFY2(!printed.contains("LOG "), printed.constData());
    const QRegularExpressionMatch calls = QRegularExpression("previous start=1 frames=(\\d{3,}) stop=1").match(QString::fromUtf8(printed));
    QVERIFY2(calls.hasMatch(), printed.constData());
    QFile flightLog(savedGames + "/FlightLog.csv");
    QVERIFY(flightLog.open(QIODevice::ReadOnly));
    QCOMPARE(flightLog.readAll(), "F-16C_50;90.0;" + calls.captured(1).toUtf8());
}

QTEST_GUILESS_MAIN(TestCommander)
#include "tst_commander.moc"
