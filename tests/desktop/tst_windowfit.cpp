// The window fitter's decisions: where a window's frame goes, and whether a frame the
// window manager reports makes the window be fitted again.
#include "windowfit.h"

#include <QTest>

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
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
