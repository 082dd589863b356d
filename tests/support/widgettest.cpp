/*
 * Test helpers that show widgets, let queued events run, read pixels and screenshots, and send
 * mouse, wheel, key, enter and leave events to widgets. The X11 helpers run xwininfo and xprop,
 * pull integers out of their printouts and inject pointer input through XTest, so a test can wait
 * on window-manager actions and compare frames. settle runs before each grab so pending work is
 * drawn first. whenModal polls from chained single-shot timers that share the handler and clock
 * through shared_ptr. unreachableControls flips through the pages of visible stacks and tool
 * boxes, scrolling the enclosing scroll areas before testing whether a control lies whole in root.
 */
#include "widgettest.h"

#include <qcustomplot.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <xcb/xtest.h>

#include <algorithm>
#include <memory>

namespace WidgetTest {

bool showExposed(QWidget* widget, QSize size)
{
    // The offscreen pointer starts where new windows open; parked away, it sends no enter
    // event, so a widget starts without hover unless the test moves the mouse onto it.
    QCursor::setPos(-10000, -10000);
    widget->resize(size);
    widget->show();
    // False when the window is not exposed within QTest's default wait.
    return QTest::qWaitForWindowExposed(widget);
}

void settle()
{
    // Posted events go out first; processEvents then handles platform events and anything those
    // deliveries posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    settle();
    // The test registration points this at the build tree; a test started by hand
    // writes beside itself.
    QString root = qEnvironmentVariable("TORQUIX_SCREENSHOT_DIR");
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // One folder per test program, named by its executable's base name, e.g. <root>/tst_plot/.
    const QString folder = root + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    // A folder that cannot be made yields an empty path, the same as a failed save.
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab renders the widget itself rather than reading the screen, so it works offscreen too.
    return widget->grab().save(path, "PNG") ? path : QString();
}

QString saveScreenScreenshot(QWidget* widget, const QString& name)
{
    // The widget's save creates the folder and checks the path; the whole-screen grab (window id
    // 0) then overwrites the same file. Either failure gives an empty result.
    const QString path = saveScreenshot(widget, name); // the widget's own, replaced by the screen's
    return !path.isEmpty() && widget->screen()->grabWindow(0).save(path, "PNG") ? path : QString();
}

namespace {

// The integers on printout's line after label.
QList<int> x11Numbers(const QString& printout, const QString& label)
{
    const int at = printout.indexOf(label);
    // Only the first occurrence of label counts, and only the rest of its line; a missing label
    // gives an empty line and so no numbers.
    const QString line = at < 0 ? QString() : printout.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0);
    QList<int> numbers;
    // Runs of anything but digits and minus signs separate the numbers, e.g. " = 1, 1, 28, 1"
    // gives 1, 1, 28, 1.
    for (const QString& number : line.split(QRegularExpression(QStringLiteral("[^-0-9]+")), Qt::SkipEmptyParts))
        numbers.append(number.toInt());
    return numbers;
}

QString x11Printout(const QString& command)
{
    QProcess process;
    process.startCommand(command);
    // Blocks until the tool exits; a tool that cannot start leaves empty output, which parses to
    // no numbers.
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The client area of window and its frame extents (left, right, top, bottom) as the X
// server has them; false where the window manager has not framed it.
bool x11ClientAndExtents(const QWidget* window, QRect* client, QList<int>* extents)
{
    const QString info = x11Printout(QStringLiteral("xwininfo -id %1").arg(window->winId()));
    // The first integer after a label, or 0 when the label is absent.
    const auto first = [&info](const char* label) { return x11Numbers(info, QLatin1String(label)).value(0); };
    *extents = x11Numbers(x11Printout(QStringLiteral("xprop -id %1 _NET_FRAME_EXTENTS").arg(window->winId())), QStringLiteral("="));
    *client = QRect(first("Absolute upper-left X:"), first("Absolute upper-left Y:"), first("Width:"), first("Height:"));
    // Success depends only on the four frame extents; the client rectangle is filled in either
    // way.
    return extents->size() == 4;
}

// A double-click of the left button at the middle of the window's title bar, through the
// X server as the pointer sends it.
void x11DoubleClickTitleBar(const QWidget* window)
{
    QRect client;
    QList<int> extents;
    x11ClientAndExtents(window, &client, &extents);
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Aims at the title bar's middle: client top minus half the top extent, e.g. top 100 and
    // extent 28 give y 86. The motion is relative to the root window, so coordinates are absolute.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(client.center().x()),
                        int16_t(client.top() - extents.value(2) / 2), 0);
    // Detail 1 is the left button; two press-release pairs at the current time make a double
    // click.
    for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE, XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
        xcb_test_fake_input(connection, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Without the flush, the fake input could stay buffered in the connection.
    xcb_flush(connection);
}

QRect x11WorkArea()
{
    const QList<int> area = x11Numbers(x11Printout(QStringLiteral("xprop -root _NET_WORKAREA")), QStringLiteral("="));
    // _NET_WORKAREA lists x, y, width and height per desktop; only the first four are used. Fewer
    // give a null rectangle.
    return area.size() < 4 ? QRect() : QRect(area[0], area[1], area[2], area[3]);
}

} // namespace

QRect x11Frame(const QWidget* window)
{
    QRect client;
    QList<int> extents;
    if (!x11ClientAndExtents(window, &client, &extents))
        return QRect();
    // The extents come as left, right, top, bottom, while QMargins takes left, top, right, bottom.
    // Client (100,128 800x600) with extents 1,1,28,1 gives (99,100 802x629).
    return client.marginsAdded(QMargins(extents[0], extents[2], extents[1], extents[3]));
}

QString frameReport(const QWidget* window)
{
    QString report;
    // The window must have a native handle, i.e. it has been shown.
    QDebug(&report).nospace() << "exposed " << window->windowHandle()->isExposed() << ", Qt's frame margins "
                              << window->windowHandle()->frameMargins() << ", the X server's frame " << x11Frame(window);
    return report;
}

QString frameOutsideWorkArea(const QWidget* window)
{
    const QRect frame = x11Frame(window);
    const QRect workArea = x11WorkArea();
    // A null rectangle from either query means the geometry could not be read.
    if (frame.isNull() || workArea.isNull())
        return QStringLiteral("not framed");
    QString outside;
    if (!workArea.contains(frame))
        QDebug(&outside) << frame << "outside" << workArea;
    // Empty when the frame lies within the work area.
    return outside;
}

QString x11UserSteps(QWidget* window, const QString& steps, QPoint moveBy)
{
    QWindow* handle = window->windowHandle();
    for (const QChar step : steps) {
        const QRect before = x11Frame(window);
        // Taken before the step so that a 'd' can be recognised as a change in either direction.
        const bool maximized = window->isMaximized();
        if (step == 'm')
            handle->setFramePosition(handle->framePosition() + moveBy);
        if (step == 'i')
            window->showMinimized();
        if (step == 'n')
            window->showNormal();
        if (step == 'd')
            x11DoubleClickTitleBar(window);
        // What the window manager did: the window framed elsewhere, unmapped or mapped, or
        // maximized, which it may report before the frame covers the work area, or restored.
        const bool done = QTest::qWaitFor([&] {
            if (step == 'm')
                return x11Frame(window) != before;
            if (step == 'i' || step == 'n')
                return handle->isExposed() == (step == 'n');
            // Maximizing counts only once the frame also equals the work area; restoring needs
            // only the state to flip. Any other character requests nothing and is then waited on
            // this way.
            return window->isMaximized() != maximized && (maximized || x11Frame(window) == x11WorkArea());
        }, 10000);
        if (!done) {
            QString why;
            QDebug(&why).nospace() << step << ": never came, the frame at " << x11Frame(window) << ' ' << window->windowState();
            return why;
        }
    }
    return QString();
}

QString x11FrameAfterSteps(QWidget* window, const QStringList& groups)
{
    // One baseline for all groups, so each group is measured against the frame from before the
    // first group, not the previous group.
    const QRect before = x11Frame(window);
    for (const QString& steps : groups) {
        QString why = x11UserSteps(window, steps);
        const QRect frame = x11Frame(window);
        // A move of more than two pixels (Manhattan) or a height change of more than two counts. A
        // top-left moving from (100,100) to (101,102) is 3 and is reported. Width is not compared.
        if (why.isEmpty() && ((frame.topLeft() - before.topLeft()).manhattanLength() > 2 || qAbs(frame.height() - before.height()) > 2))
            QDebug(&why).nospace().noquote() << steps << ": " << frame << " from " << before;
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

QColor grabbedPixel(QWidget* widget, QPoint position)
{
    settle();
    const QPixmap pixmap = widget->grab();
    const qreal ratio = pixmap.devicePixelRatio();
    // Logical positions are scaled to the grab's device pixels: at ratio 2, (10,5) reads (20,10);
    // at 1.5, x 3 truncates to 4.
    return pixmap.toImage().pixelColor(QPoint(int(position.x() * ratio), int(position.y() * ratio)));
}

QPoint plotPixel(QCustomPlot* plot, double x, double y)
{
    settle(); // a queued replot may still move the axis rect
    // Rounded widget pixels relative to the plot, from the axes' current ranges and axis rect.
    return QPoint(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
}

void drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to, int steps)
{
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) {
        // Integer interpolation from 0 to 10 in 4 steps moves through 2, 5, 7 and 10, so the last
        // move lands exactly on to. With zero or fewer steps the loop is skipped.
        const QPoint at = from + (to - from) * step / steps;
        QTest::mouseMove(widget, at);
    }
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

void typeInto(QAbstractSpinBox* box, const QString& text, Qt::Key confirm)
{
    // The click gives the box focus, and Ctrl+A selects the current text so the typed keys replace
    // it.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, confirm);
}

QStringList keyboardTrackingSpinBoxes(QWidget* root)
{
    QStringList names;
    for (const QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>()) {
        // findChildren searches recursively; unnamed boxes add empty strings.
        if (box->keyboardTracking())
            names << box->objectName();
    }
    return names;
}

void wheelDown(QWidget* widget, QPoint position, int notches)
{
    QWidget* window = widget->window();
    for (int notch = 0; notch < notches; ++notch) {
        // Going through the window-system interface routes the event as the platform would:
        // through the window, to whatever widget lies under the point. An angle delta of -120 is
        // one notch towards the user, with no pixel delta.
        QWindowSystemInterface::handleWheelEvent(window->windowHandle(), widget->mapTo(window, QPointF(position)),
                                                 widget->mapToGlobal(QPointF(position)), QPoint(), QPoint(0, -120));
        // Flushing delivers the event now; settle then runs what it posted.
        QWindowSystemInterface::flushWindowSystemEvents();
        settle();
    }
}

QStringList unscrolledPoints(QScrollArea* area, int n)
{
    QStringList unscrolled;
    QScrollBar* bar = area->verticalScrollBar();
    const auto scrolled = [area, bar] {
        int sum = bar->value();
        for (const QAbstractScrollArea* inner : area->findChildren<QAbstractScrollArea*>())
            sum += inner->isVisible() ? inner->verticalScrollBar()->value() : 0;
        return sum;
    };
    for (int cell = 0; cell < n * n; ++cell) {
        const QSize size = area->viewport()->size();
        // Cell centres: with n 2 and a width of 200, x is 50 or 150; rows follow cell / n.
        const QPoint point(size.width() * (2 * (cell % n) + 1) / (2 * n), size.height() * (2 * (cell / n) + 1) / (2 * n));
        const int before = scrolled();
        wheelDown(area->viewport(), point);
        if (scrolled() <= before)
            unscrolled << area->viewport()->childAt(point)->objectName();
        // Back to the top once the bottom is reached, so later cells still have room to scroll.
        if (bar->value() == bar->maximum())
            bar->setValue(0);
    }
    return unscrolled;
}

std::vector<std::unique_ptr<QSignalSpy>> spyOnSignals(const QList<const QObject*>& objects)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QObject* object : objects) {
        const QMetaObject* meta = object->metaObject();
        // For a widget subclass, starting at QWidget's method count skips the signals QObject and
        // QWidget declare, such as destroyed.
        for (int index = QWidget::staticMetaObject.methodCount(); index < meta->methodCount(); ++index) {
            if (meta->method(index).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(object, meta->method(index)));
        }
    }
    return spies;
}

int emissions(const std::vector<std::unique_ptr<QSignalSpy>>& spies)
{
    int count = 0;
    for (const auto& spy : spies)
        count += int(spy->count());
    return count;
}

void sendEnter(QWidget* widget, QPoint position)
{
    // Local, window and global positions are all derived from the one local point; the event is
    // delivered synchronously.
    QEnterEvent event(position, widget->mapTo(widget->window(), position), widget->mapToGlobal(position));
    QCoreApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

namespace {

void pollForModal(std::shared_ptr<std::function<void(QWidget*)>> handler,
                  std::shared_ptr<QElapsedTimer> clock, int timeoutMs)
{
    // The handler runs once, and polling stops after it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        (*handler)(modal);
        return;
    }
    // On timeout only a warning is logged; the handler is never called.
    if (clock->elapsed() > timeoutMs) {
        qWarning("WidgetTest::whenModal: no modal widget opened within %d ms", timeoutMs);
        return;
    }
    // Polls again after 10 ms; the lambda's copies keep the handler and clock alive between polls.
    QTimer::singleShot(10, [handler, clock, timeoutMs] { pollForModal(handler, clock, timeoutMs); });
}

} // namespace

void whenModal(std::function<void(QWidget*)> handler, int timeoutMs)
{
    // whenModal returns before the handler runs, so it must be armed before a blocking exec; the
    // timer then fires inside the dialog's own event loop.
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(handler));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [shared, clock, timeoutMs] { pollForModal(shared, clock, timeoutMs); });
}

namespace {

bool isControlKind(const QWidget* widget)
{
    static const char* const kinds[] = {"QAbstractButton", "QAbstractSpinBox", "QComboBox",
                                        "QSlider",         "QLineEdit",        "QCustomPlot"};
    // inherits matches class names through the meta-object, so subclasses such as QPushButton
    // count.
    return std::any_of(std::begin(kinds), std::end(kinds), [widget](const char* kind) { return widget->inherits(kind); });
}

// The parts of a box and a tab bar's scroll buttons are not controls of their own.
bool isControl(const QWidget* widget, const QWidget* root)
{
    if (!isControlKind(widget))
        return false;
    for (const QWidget* above = widget->parentWidget(); above && above != root; above = above->parentWidget()) {
        // Widgets inside another control (the line edit of a spin box or combo box) or under a tab
        // bar (its scroll buttons) are excluded. The walk stops at root, so ancestors outside it
        // do not matter.
        if (isControlKind(above) || above->inherits("QTabBar"))
            return false;
    }
    return true;
}

// Each scroll area on the way scrolled to the control, innermost first, as a user does.
bool scrolledIntoView(QWidget* control, QWidget* root)
{
    for (QWidget* above = control->parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above->parentWidget());
        if (area && area->viewport() == above && area->widget()) {
            const QRect rect(control->mapTo(area->widget(), QPoint()), control->size());
            // Margins of half the size plus one ask the area to show the whole control around its
            // centre.
            area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
        }
        // The first ancestor that clips the control makes it unreachable.
        if (!above->rect().contains(QRect(control->mapTo(above, QPoint()), control->size())))
            return false;
        // Without root among the ancestors, the check goes on up to the top-level widget.
        if (above == root)
            break;
    }
    return true;
}

void collectUnreachable(QWidget* root, QSet<QString>* names)
{
    settle();
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Names read like "okButton (QPushButton)"; hidden widgets, such as those on pages not
        // shown, are skipped.
        if (widget->isVisible() && isControl(widget, root) && !scrolledIntoView(widget, root))
            names->insert(widget->objectName() + QStringLiteral(" (") + widget->metaObject()->className() + ')');
    }
}

// A tab widget's pages are those of its stack.
void visitPages(QWidget* widget, QWidget* root, QSet<QString>* names)
{
    // Direct children only, so the recursion can stop at each stack or box and switch its pages.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        auto* stack = qobject_cast<QStackedWidget*>(child);
        auto* box = qobject_cast<QToolBox*>(child);
        if (!stack && !box) {
            visitPages(child, root, names);
            continue;
        }
        // QStackedWidget and QToolBox both have count and currentIndex properties, which lets one
        // loop serve both. The last page stays current afterwards.
        for (int index = 0; index < child->property("count").toInt(); ++index) {
            child->setProperty("currentIndex", index);
            // The whole of root is checked again after each switch; the set drops repeats.
            collectUnreachable(root, names);
            // Recursing into the current page reaches stacks nested inside it.
            visitPages(stack ? stack->currentWidget() : box->currentWidget(), root, names);
        }
    }
}

} // namespace

QStringList unreachableControls(QWidget* root)
{
    QSet<QString> names;
    collectUnreachable(root, &names);
    visitPages(root, root, &names);
    QStringList sorted(names.begin(), names.end());
    // Sorted, because QSet's order is unspecified.
    sorted.sort();
    return sorted;
}

ScopedWorkingDirectory::ScopedWorkingDirectory()
    : previous(QDir::currentPath())
{
    // entered stays false when the folder could not be made or entered; isValid reports both.
    if (temporary.isValid())
        entered = QDir::setCurrent(temporary.path());
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    // Runs before the members are destroyed, so the process leaves the folder before QTemporaryDir
    // removes it.
    QDir::setCurrent(previous);
}

} // namespace WidgetTest
