// The window fitter's decisions: where a window's frame goes, whether a frame the window
// manager reports makes the window be fitted again, and which geometries the fitter asks
// of the window system as it reports a window's frame, geometry and state.
#include "widgettest.h"
#include "windowfit.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The fitter of a window whose frame the test reports, as a window manager would.
class ReplayedFit : public WindowFit
{
public:
    explicit ReplayedFit(QWidget* window)
        : WindowFit(window)
    {
    }

    QMargins frame;

protected:
    QMargins reportedFrame() const override { return frame; }
};

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void centredWindowPosition_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("around");
        QTest::addColumn<QPoint>("position");
        // Screens less a 40-pixel task bar.
        const QRect second(1920, 40, 1366, 728);
        QTest::newRow("second screen, task bar on top") << second << QSize(1308, 700) << second << QPoint(1949, 54);
        QTest::newRow("odd differences truncate") << QRect(0, 0, 1280, 984) << QSize(1277, 981) << QRect(0, 0, 1280, 984) << QPoint(1, 1);
        QTest::newRow("frame larger than the area keeps the title bar on screen")
            << QRect(0, 40, 1366, 728) << QSize(1400, 1071) << QRect(0, 40, 1366, 728) << QPoint(0, 40);
        // A dialog on its parent's window.
        QTest::newRow("centred on the parent") << second << QSize(962, 725) << QRect(1930, 40, 1302, 728) << QPoint(2100, 41);
        QTest::newRow("parent near the edge: moved only into the area")
            << QRect(0, 0, 1280, 720) << QSize(962, 600) << QRect(900, 300, 600, 400) << QPoint(318, 120);
    }

    void centredWindowPosition()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, frame);
        QFETCH(QRect, around);
        QTEST(::centredWindowPosition(available, frame, around), "position");
    }

    // A window taller than a 1920x1080 screen at 150 % (1280x720), framed by openbox first
    // in part, then in full; each row is one report, with the geometry the last fit asked for.
    void refitNeeded_data()
    {
        QTest::addColumn<QMargins>("fittedFrame");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("pending");
        QTest::addColumn<bool>("refit");
        const QMargins styles(4, 28, 4, 4), half(0, 0, 1, 17), full(1, 13, 1, 3);
        QTest::newRow("in order: full frame") << styles << full << QRect(4, 28, 1271, 687) << QRect() << true;
        QTest::newRow("a frame of negative sides, while framing") << styles << QMargins(0, 0, -1274, -687) << QRect(4, 28, 1271, 687) << QRect() << false;
        QTest::newRow("full frame, reported before the request to the top")
            << half << full << QRect(4, 28, 1271, 687) << QRect(1, 0, 1275, 702) << true;
        QTest::newRow("full frame, reported before a request of the same size")
            << half << full << QRect(2, 14, 1275, 702) << QRect(1, 0, 1275, 702) << true;
        QTest::newRow("moved by the user, the fit reported a pixel short")
            << full << full << QRect(0, 300, 1275, 701) << QRect(2, 14, 1275, 702) << false;
        // Judged again, this frame would be fitted again at every report.
        QTest::newRow("the fit reported a pixel taller, past the bottom")
            << full << full << QRect(2, 14, 1275, 703) << QRect() << false;
        QTest::newRow("a taller title bar later") << full << QMargins(1, 20, 1, 3) << QRect(2, 14, 1275, 701) << QRect() << true;
    }

    void refitNeeded()
    {
        QFETCH(QMargins, fittedFrame);
        QFETCH(QMargins, frame);
        QFETCH(QRect, geometry);
        QFETCH(QRect, pending);
        QTEST(::refitNeeded(QRect(0, 0, 1280, 720), 1.5, QSize(1275, 1032), QSize(627, 156), fittedFrame, frame, geometry, pending), "refit");
    }

    // A window taller than the 800x800 screen, framed as openbox frames it at 100 %. Steps:
    // S the program shows it (again), F the frame from now on, G a geometry report, A a
    // report of the geometry last asked for, E an expose, and the states the window
    // system reports: N normal, M maximized, I minimized.
    void replayedReportsAskOnlyWhenTheProgramPlaces_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("requests"); // steps after which a new geometry was asked for
        QTest::addColumn<QRect>("last"); // what the window system was last asked for or reported
        // The fit for the full frame comes back a pixel short, as at a fractional scale.
        const QString framed = "S F1,20,1,5 A G100,20,600,774", moved = " G0,100,600,774";
        QTest::newRow("framed, then fitted with its frame") << framed << 2 << QRect(100, 20, 600, 774);
        // The request to the top comes before the full frame, reported with the geometry of the
        // first fit: the fit for the full frame asks for the size of the one before.
        QTest::newRow("framed in part, then in full before a request")
            << "S F0,0,2,25 G0,0,600,768 F1,20,1,5 G100,28,600,768" << 3 << QRect(100, 20, 600, 775);
        QTest::newRow("minimized and restored") << framed + moved + " I N E" << 2 << QRect(0, 100, 600, 774);
        QTest::newRow("maximized and restored, the frame read before the state")
            << framed + moved + " F0,19,0,0 E M G0,19,800,781 F1,20,1,5 N G0,100,600,774 E" << 2 << QRect(0, 100, 600, 774);
        QTest::newRow("shown again by the program after a minimize") << framed + moved + " I N S" << 3 << QRect(100, 20, 600, 774);
    }

    void replayedReportsAskOnlyWhenTheProgramPlaces()
    {
        QFETCH(QString, steps);
        QWidget window;
        window.setMinimumSize(300, 200);
        window.resize(600, 1000);
        auto* fit = new ReplayedFit(&window);
        int requests = 0;
        using Sync = QWindowSystemInterface::SynchronousDelivery;
        for (const QString& step : steps.split(' ')) {
            QPlatformWindow* platform = window.windowHandle() ? window.windowHandle()->handle() : nullptr;
            QRect before = platform ? platform->geometry() : QRect();
            const QStringList values = step.mid(1).split(',');
            const auto at = [&values](int k) { return values.value(k).toInt(); };
            if (step == "S")
                window.hide(), window.show();
            if (step[0] == 'F')
                fit->frame = QMargins(at(0), at(1), at(2), at(3));
            if (step[0] == 'G' || step == "A") {
                // As the X11 platform takes a report: its window's geometry first, then Qt's.
                before = step == "A" ? before : QRect(at(0), at(1), at(2), at(3));
                platform->QPlatformWindow::setGeometry(before);
                QWindowSystemInterface::handleGeometryChange<Sync>(window.windowHandle(), before);
            }
            if (step == "E")
                QWindowSystemInterface::handleExposeEvent<Sync>(window.windowHandle(), QRect(QPoint(), window.size()));
            if (step == "N" || step == "M" || step == "I") {
                const Qt::WindowState state = step == "M" ? Qt::WindowMaximized : step == "I" ? Qt::WindowMinimized : Qt::WindowNoState;
                QWindowSystemInterface::handleWindowStateChanged<Sync>(window.windowHandle(), state);
            }
            requests += window.windowHandle()->handle()->geometry() != before;
        }
        QTEST(requests, "requests");
        QTEST(window.windowHandle()->handle()->geometry(), "last");
        QVERIFY(!WidgetTest::saveScreenshot(&window, QTest::currentDataTag()).isEmpty());
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
