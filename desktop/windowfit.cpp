#include "windowfit.h"

#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The frame to allow for, in logical pixels, around a window whose platform reports frame:
// each side in device pixels divided by scale and rounded to the nearest, so up to half a
// pixel short. Rounded up instead, from the widest device frame that reports so, and on
// the right and at the bottom a device pixel more for the window's position and size, which
// at a fractional scale each round to device pixels by up to half a pixel. As reported at
// 100 %.
QMargins frameAllowance(QMargins frame, qreal scale)
{
    const int rounding = scale == std::floor(scale) ? 0 : 1;
    const auto side = [scale](int reported, int extra) {
        const double widest = std::ceil((reported + 0.5) * scale) - 1;
        return int(std::ceil((widest + extra) / scale));
    };
    return QMargins(side(frame.left(), 0), side(frame.top(), 0), side(frame.right(), rounding), side(frame.bottom(), rounding));
}

// A frame is known once reported; while the window manager frames the window, a frame with
// a negative side can be reported for a moment, and is no frame at all.
bool isKnownFrame(QMargins frame)
{
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

// At a fractional scale a request may come back a pixel off.
bool withinAPixel(QRect reported, QRect requested)
{
    return std::abs(reported.left() - requested.left()) <= 1 && std::abs(reported.top() - requested.top()) <= 1
           && std::abs(reported.width() - requested.width()) <= 1 && std::abs(reported.height() - requested.height()) <= 1;
}

} // namespace

QPoint centredWindowPosition(QRect available, QSize frame, QRect around)
{
    const int x = around.left() + (around.width() - frame.width()) / 2;
    const int y = around.top() + (around.height() - frame.height()) / 2;
    return QPoint(std::max(available.left(), std::min(x, available.right() + 1 - frame.width())),
                  std::max(available.top(), std::min(y, available.bottom() + 1 - frame.height())));
}

// An unchanged frame was already judged, or fitted, at the geometry the window is going to
// have; judged again, a window that cannot fit would be fitted again at every report.
bool refitNeeded(QRect available, qreal scale, QSize designed, QSize minimum, QMargins fittedFrame, QMargins frame,
                 QRect geometry, QRect pending)
{
    if (!isKnownFrame(frame) || frame == fittedFrame)
        return false;
    const QMargins allowance = frameAllowance(frame, scale);
    const QSize client = designed.boundedTo(available.size().shrunkBy(allowance)).expandedTo(minimum);
    const QRect judged = pending.isNull() ? geometry : pending;
    return !available.contains(judged.marginsAdded(allowance)) || judged.size() != client;
}

WindowFit::WindowFit(QWidget* window)
    : QObject(window)
    , window(window)
{
    window->installEventFilter(this);
}

void WindowFit::keep(QWidget* window)
{
    new WindowFit(window);
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = window->windowHandle();
    const QEvent::Type type = event->type();
    if (watched == window && type == QEvent::Show) {
        if (handle)
            handle->installEventFilter(this); // installed again, it only moves to the front
        // Shown by the window system, as when restored after a minimize: left where it is.
        if (event->spontaneous())
            return false;
        const QMargins frame = reportedFrame();
        placing = true;
        designed = window->size();
        fittedFrame = isKnownFrame(frame) ? frame : assumedFrame();
        reported = handle ? handle->geometry() : window->geometry();
        fit(fittedFrame);
        return false;
    }
    if (!placing || watched != handle || (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize))
        return false;
    // From the events: handle->geometry() turns into a request as soon as it is made.
    if (type == QEvent::Move)
        reported.moveTopLeft(static_cast<QMoveEvent*>(event)->pos());
    if (type == QEvent::Resize)
        reported.setSize(static_cast<QResizeEvent*>(event)->size());
    if (withinAPixel(reported, pending))
        pending = QRect();
    // Fitted again with the frame the window manager gave, once it is known (a half-framed
    // window may first report part of it), and only where the allowance was wrong: too
    // small, so the frame leaves the area, or too large, so the window was shrunk more than
    // the screen asks. A window that fits does not jump, and one the user moves is left
    // where it is.
    const QMargins frame = reportedFrame();
    const bool refit = refitNeeded(availableArea(), window->devicePixelRatio(), designed, window->minimumSize(), fittedFrame,
                                   frame, reported, pending);
    if (isKnownFrame(frame))
        fittedFrame = frame;
    if (refit)
        fit(frame);
    // Placed where the last fit asked, with a frame it or this check allowed for. A frame
    // that changes later comes with a new state (Qt may report the maximized frame before
    // the state), or from the window manager's settings: the window manager's to place.
    else if (pending.isNull() && isKnownFrame(frame))
        placing = false;
    return false;
}

QMargins WindowFit::reportedFrame() const
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void WindowFit::fit(QMargins frame)
{
    pending = QRect();
    const QRect area = availableArea();
    if (area.isEmpty() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    frame = frameAllowance(frame, window->devicePixelRatio());
    const QSize client = designed.boundedTo(area.size().shrunkBy(frame)).expandedTo(window->minimumSize());
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect around = parent && parent->isVisible() ? parent->frameGeometry() : area;
    const QPoint frameTopLeft = centredWindowPosition(area, client.grownBy(frame), around);
    const QRect geometry(frameTopLeft + QPoint(frame.left(), frame.top()), client);
    pending = geometry == reported ? QRect() : geometry;
    // Asked of its window once that is shown: a widget that has the size already, from a
    // request not applied yet, would only move its window, at the size last reported.
    QWindow* handle = window->windowHandle();
    if (handle && handle->isVisible())
        handle->setGeometry(geometry);
    else
        window->setGeometry(geometry);
}

// A frame not reported yet: the style's title bar and a border on every side.
QMargins WindowFit::assumedFrame() const
{
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, titleBar + border, border, border);
}

QRect WindowFit::availableArea() const
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = parent ? parent->screen() : window->screen();
    return screen ? screen->availableGeometry() : QRect();
}
