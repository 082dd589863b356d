#include "mainwindow.h"
#include "terminationsignalwatcher.h"
#include "windowfit.h"

#include <QApplication>

#include <SDL.h>

int main(int argc, char* argv[])
{
    // Qt may warn from the application's constructor on.
    TerminationSignalWatcher::dropWritesToClosedPipes();
    QApplication application(argc, argv);

    // Ctrl+C, a closed terminal, the system's stop request and the end of the desktop
    // session end the program as closing the window does: no base keeps its last force.
    TerminationSignalWatcher termination;
    QObject::connect(&termination, &TerminationSignalWatcher::terminationRequested, &application,
                     &QCoreApplication::quit);

    // Trim buttons must work while the simulator, not this window, has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL takes SIGINT and SIGTERM where it finds no handler of ours, and turns them into
    // an event that nothing reads: a stop must never depend on our handler being in place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_hid_init();
    SDL_Init(SDL_INIT_JOYSTICK); // without joysticks the program runs on; trim finds none

    int exitCode = 0;
    int basesLeftWithForce = 0;
    {
        MainWindow window;
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &window,
                         &MainWindow::shutDownWorker);
        // Its whole frame stays beside the task bar, also once a window manager framed it.
        WindowFit::keep(&window);
        window.show();
        TerminationSignalWatcher::zeroForcesAtExit();
        exitCode = application.exec();
        basesLeftWithForce = window.basesLeftWithForce();
    }
    // The worker has closed its joysticks on its own thread by now.
    SDL_Quit();
    SDL_hid_exit();
    if (basesLeftWithForce != 0) {
        TerminationSignalWatcher::reportBasesLeftWithForce(basesLeftWithForce);
        return TerminationSignalWatcher::forcesLeftExitCode;
    }
    return exitCode;
}
