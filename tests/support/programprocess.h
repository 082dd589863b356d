#pragma once

#include "baseemulator.h"

#include <QProcess>
#include <QStringList>

#include <vector>

// A real torquix-commander or torquix-setup for end-to-end tests and benchmarks: started
// offscreen in a working folder of the caller's, with emulated bases (RC.24.1.2) in place
// of real ones, their report log "reports.log" in that folder, and the UI driver
// (uidriver.cpp) answering commands. Its error output goes to "errors.log" in that folder,
// and to the caller's at the end.
class ProgramProcess
{
public:
    // How long a test waits for an emulated base to be found: on the 101st tick of 10 ms,
    // later under load.
    static constexpr int discoveryMs = 15000;

    // Copies or links the program's run-time files from beside it (pictures, mapping
    // files, "extras", "i18n") into workingDirectory, which must exist.
    ProgramProcess(const QString& program, const QString& workingDirectory);
    ~ProgramProcess();

    // bases: as TORQUIX_EMULATOR_BASES. releaseServer: torquix-commander's release
    // server; empty, it asks none.
    bool start(const QString& bases, const QStringList& arguments = {}, const QString& releaseServer = {});
    // A further environment variable for the program, such as one of the emulator's; set
    // before start.
    void setEnvironmentValue(const QString& name, const QString& value) { extraEnvironment.insert(name, value); }
    // The driver's answers to the commands, given in turn, joined by " / ".
    QString ask(const QStringList& commands);
    QString ask(const QString& command) { return ask(QStringList{command}); }
    // Closes the window (or gives the driver another command that ends the program, such
    // as "endsession"), or sends signalNumber, and waits for the end: the driver's last
    // line, " code " and the exit code, or "crashed by signal " and the signal that ended it.
    QString finish(int signalNumber = 0, const QString& command = "close");
    // Waits for the end without ending it; the answer as finish's.
    QString waitForEnd();
    bool isRunning() const { return process.state() != QProcess::NotRunning; }
    // The program starts with signalNumber ignored, as under nohup; set before start.
    void ignoreSignalAtStart(int signalNumber) { ignoredSignal = signalNumber; }
    // Its error output goes into a pipe whose reader has gone, as into a "| tee" that has
    // ended; set before start.
    void writeErrorsToClosedPipe() { closedErrorPipe = true; }
    // It runs in a process group of its own, as a shell's job does, so that the job
    // control's stops (SIGTSTP) stop it; set before start.
    void runAsJob() { ownProcessGroup = true; }
    // It runs as a background job of a shell with job control on a terminal of its own: in
    // a process group of its own, whose parent, the shell, leads the terminal's session. Its
    // error output goes to the terminal, and its end is the shell's. Set before start.
    void runInBackgroundOfTerminal() { backgroundOfTerminal = true; }
    // The terminal then stops background output (stty tostop).
    void stopBackgroundOutput();

    // Its error output so far; empty where it went elsewhere.
    QString errorOutput() const;
    // Whether it holds a UDP socket bound to port on the loopback address.
    bool holdsUdpPort(quint16 port) const;

    std::vector<BaseEmulator::WrittenReport> reports() const;
    qint64 processId() const { return job != 0 ? job : process.processId(); }

private:
    QString program;
    QString folder;
    QProcessEnvironment extraEnvironment;
    int ignoredSignal = 0;
    bool closedErrorPipe = false;
    bool ownProcessGroup = false;
    bool backgroundOfTerminal = false;
    int terminal = -1; // the terminal's master side, kept open while the job runs
    qint64 job = 0;
    QProcess process;
};
