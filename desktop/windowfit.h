#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps the whole frame of a top-level window, title bar and borders included, within the
// available area of its screen (the screen less its task bars). Each time the program shows
// the window it keeps its size where that fits and otherwise shrinks, no further than its
// minimum; it is centred on its parent's window, or on the area when it has none. An X11
// window manager frames a window only after it is shown: until then the fit allows for the
// style's title bar and border, and once the real frame is known the window is fitted again
// with it, only if it then leaves the area or the allowance shrank it more than the screen
// asks. A frame is judged where the window is going to be: at the geometry the last fit
// asked for until the window system reports it, within a pixel, as a frame may come before
// the window manager applies the request, with the geometry from before it; otherwise where
// the window is. A frame is judged once, so a window the user moves stays where it is. Once
// the window is where the last fit asked with a known frame, the window manager alone
// places it, as it does any other program's window, until the program shows it again: not
// when the window system shows it again after a minimize, nor when its frame changes as it
// is maximized and restored. At a fractional scale it allows for the frame rounded up to
// whole logical pixels, so that the frame stays in the area in device pixels too. GUI
// thread only.
class WindowFit : public QObject
{
    Q_OBJECT

public:
    // Fits window (a top-level widget) from its next show on; the fit is its child.
    static void keep(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    explicit WindowFit(QWidget* window);
    // The frame the window system reports around the window now; a test replays its own.
    virtual QMargins reportedFrame() const;

private:
    void fit(QMargins frame);
    QMargins assumedFrame() const;
    QRect availableArea() const;

    QWidget* window;
    bool placing = false; // from the program's show until placed
    QSize designed; // the size it was shown with
    QMargins fittedFrame; // the frame the last fit allowed for
    QRect reported; // the geometry the window system last reported, which may predate a request
    QRect pending; // the geometry the last fit asked for until it is reported; null if none
};

// Where a window frame of size frame goes, in screen coordinates: centred on around,
// then moved only as far as it has to, to lie within available. A frame larger than the
// area starts at its top-left corner, so the title bar stays on screen.
QPoint centredWindowPosition(QRect available, QSize frame, QRect around);

// Whether a window whose platform now reports frame (none yet where null or negative), at
// scale, is fitted again in available: never while frame is fittedFrame, the one the last
// fit or check allowed for. Otherwise judged at pending, the client geometry the last fit
// asked for while it is not reported yet, or else at geometry, the one reported: fitted
// again where its frame then leaves the area, or where a fit gives it another size
// (designed, bounded by the area, expanded to minimum).
bool refitNeeded(QRect available, qreal scale, QSize designed, QSize minimum, QMargins fittedFrame, QMargins frame,
                 QRect geometry, QRect pending);
