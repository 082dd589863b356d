// torquix-setup's window on a real X server under a window manager, which frames a window
// only after it is shown, on screens of laptops less their task bar: the frame lies
// within the screen and the pages scroll up and down only.
#include "everypagewindow.h"
#include "mainwindow.h"
#include "widgettest.h"
#include "windowfit.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>

class TestSetupScreenFit : public QObject
{
    Q_OBJECT

    WidgetTest::ScopedWorkingDirectory directory;
    std::unique_ptr<MainWindow> window;
    QString screen; // its size and scale, for the screenshots

private slots:
    // With a joystick and every periphery section, taller than these screens.
    void initTestCase()
    {
        window = std::make_unique<MainWindow>(ReleaseNumber{24, 1, 2}, QString());
        QVERIFY(loadEveryPage(*window));
        WindowFit::keep(window.get());
        window->show();
        const qreal scale = window->devicePixelRatio();
        screen = QStringLiteral("%1x%2").arg(window->screen()->size().width()).arg(window->screen()->size().height());
        screen += scale == 1 ? QString() : QStringLiteral("@%1").arg(scale);
    }

    void windowFitsWithItsFrame()
    {
        // Framed by the window manager, another process (its frame extents read), and whole
        // within the area in the window manager's own pixels, at any scale.
        const QWindow* handle = window->windowHandle();
        QTRY_VERIFY2_WITH_TIMEOUT(handle->isExposed() && handle->frameMargins().top() > 0, qPrintable(WidgetTest::frameReport(window.get())), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetTest::frameOutsideWorkArea(window.get()), QString(), 10000);
        QVERIFY(!WidgetTest::saveScreenScreenshot(window.get(), "setup-" + screen).isEmpty());
        auto* tabs = window->findChild<QTabWidget*>("main_tab_widget");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            WidgetTest::settle();
            for (const QScrollArea* area : window->findChildren<QScrollArea*>())
                QVERIFY2(!area->isVisible() || !area->horizontalScrollBar()->isVisible(), qPrintable(area->objectName()));
        }
        QCOMPARE(WidgetTest::unreachableControls(window.get()).join(","), QString());
    }

    // Moved, then maximized and restored, then minimized and restored, as a user does: the
    // window manager puts it back where it was moved to, and the program leaves it there.
    void windowStaysWhereMoved()
    {
        QCOMPARE(WidgetTest::x11UserSteps(window.get(), "m", QPoint(-60, 30)), QString());
        // Each group ends minimized, once what the program asked for before has taken effect.
        QCOMPARE(WidgetTest::x11FrameAfterSteps(window.get(), {"ddi", "ni"}), QString());
        QCOMPARE(WidgetTest::x11UserSteps(window.get(), "n"), QString());
        QVERIFY(!WidgetTest::saveScreenScreenshot(window.get(), "setup-moved-" + screen).isEmpty());
    }
};

QTEST_MAIN(TestSetupScreenFit)
#include "tst_setupscreenfit.moc"
