#include "programprocess.h"

#include <QDir>
#include <QFileInfo>

#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>


ProgramProcess::ProgramProcess(const QString& program, const QString& workingDirectory)
    : program(program)
    , folder(workingDirectory)
{
    const QDir programDir = QFileInfo(program).dir();
    for (const QString& name : programDir.entryList({"*.png", "*.json"}, QDir::Files))
        QFile::copy(programDir.filePath(name), QDir(folder).filePath(name));
    for (const QString& name : programDir.entryList({"extras", "i18n"}, QDir::Dirs))
        QFile::link(programDir.filePath(name), QDir(folder).filePath(name));
}

ProgramProcess::~ProgramProcess()
{
    if (job != 0)
        ::kill(pid_t(job), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
    if (terminal >= 0)
        ::close(terminal);
    std::fputs(qPrintable(errorOutput()), stderr);
}

bool ProgramProcess::start(const QString& bases, const QStringList& arguments, const QString& releaseServer)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LD_PRELOAD", TORQUIX_UI_DRIVER_PRELOAD);
    environment.insert("TORQUIX_EMULATOR_BASES", bases);
    environment.insert("TORQUIX_EMULATOR_FIRMWARE", "RC.24.1.2");
    environment.insert("TORQUIX_EMULATOR_REPORT_LOG", QDir(folder).filePath("reports.log"));
    environment.insert("TORQUIX_RELEASE_SERVER_URL", releaseServer);
    environment.insert("SDL_JOYSTICK_HIDAPI", "0"); // only the test's virtual joysticks
    environment.insert(extraEnvironment);
    QString started = program;
    QStringList startArguments = arguments;
    int pidPipe[2] = {-1, -1};
    QByteArray slave;
    if (backgroundOfTerminal) { // a shell with job control runs it, with the preload for it alone
        if (terminal >= 0)
            ::close(terminal);
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0 || ::pipe2(pidPipe, O_CLOEXEC) != 0)
            return false;
        slave = ::ptsname(terminal);
        environment.insert("TORQUIX_JOB_PRELOAD", environment.value("LD_PRELOAD"));
        environment.remove("LD_PRELOAD");
        started = "/bin/bash";
        startArguments = QStringList{"-c", "set -m; LD_PRELOAD=$TORQUIX_JOB_PRELOAD \"$@\" 3>&- & echo $! >&3; exec 3>&-; wait -f $!",
                                     "shell", program} + arguments;
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setStandardErrorFile(QDir(folder).filePath("errors.log"));
    process.setChildProcessModifier([signalNumber = ignoredSignal, closedPipe = closedErrorPipe, job = ownProcessGroup, slave,
                                     pidPipe = pidPipe[1]] {
        if (!slave.isEmpty()) { // the shell leads a session on the terminal, and tells its job's id on 3
            ::setsid();
            const int tty = ::open(slave.constData(), O_RDWR);
            ::dup2(tty, STDERR_FILENO);
            ::close(tty);
            ::dup2(pidPipe, 3);
        }
        // In the test's group the stops would be dropped, were that group orphaned.
        if (job)
            ::setpgid(0, 0);
        if (signalNumber != 0)
            ::signal(signalNumber, SIG_IGN);
        int ends[2];
        if (closedPipe && ::pipe(ends) == 0) {
            ::signal(SIGPIPE, SIG_DFL); // as a shell starts it, whatever the test's own is
            ::close(ends[0]);
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[1]);
        }
    });
    process.start(started, startArguments);
    const bool running = process.waitForStarted();
    if (pidPipe[0] >= 0) {
        ::close(pidPipe[1]);
        char id[32] = {};
        job = running && ::read(pidPipe[0], id, sizeof(id) - 1) > 0 ? QByteArray(id).trimmed().toLongLong() : 0;
        ::close(pidPipe[0]);
    }
    return running && (!backgroundOfTerminal || job != 0);
}

void ProgramProcess::stopBackgroundOutput()
{
    termios settings = {};
    ::tcgetattr(terminal, &settings); // a pseudo-terminal's master side sets its slave's
    settings.c_lflag |= TOSTOP;
    ::tcsetattr(terminal, TCSANOW, &settings);
}

QString ProgramProcess::ask(const QStringList& commands)
{
    QStringList answers;
    for (const QString& command : commands) {
        process.write(command.toUtf8() + '\n');
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        answers << (process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QStringLiteral("<no answer>"));
    }
    return answers.join(" / ");
}

QString ProgramProcess::finish(int signalNumber, const QString& command)
{
    if (signalNumber != 0)
        ::kill(pid_t(process.processId()), signalNumber);
    else if (ask(command) != "closing")
        return "<not closed>";
    return waitForEnd();
}

QString ProgramProcess::waitForEnd()
{
    if (isRunning() && !process.waitForFinished(30000))
        return "<did not end>";
    // Qt gives the signal that ended a crashed process as its exit code.
    const QString code = process.exitStatus() == QProcess::NormalExit
        ? QString::number(process.exitCode())
        : "crashed by signal " + QString::number(process.exitCode());
    return QString::fromUtf8(process.readAll()).trimmed() + " code " + code;
}

QString ProgramProcess::errorOutput() const
{
    QFile errors(QDir(folder).filePath("errors.log"));
    return errors.open(QIODevice::ReadOnly) ? QString::fromUtf8(errors.readAll()) : QString();
}

// The sockets bound to 127.0.0.1:port in /proc/net/udp, by inode, among the process's
// open descriptors.
bool ProgramProcess::holdsUdpPort(quint16 port) const
{
    QFile table("/proc/net/udp");
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QSet<QByteArray> sockets;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1] == local)
            sockets.insert("socket:[" + fields[9] + "]");
    }
    const QString descriptors = QString("/proc/%1/fd").arg(processId());
    for (const QString& fd : QDir(descriptors).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        if (::readlink(qPrintable(descriptors + '/' + fd), target, sizeof(target) - 1) > 0 && sockets.contains(target))
            return true;
    }
    return false;
}

std::vector<BaseEmulator::WrittenReport> ProgramProcess::reports() const
{
    return BaseEmulator::readReportLog(QDir(folder).filePath("reports.log").toStdString());
}
