#pragma once

#include <QByteArrayList>
#include <QObject>

// Keeps the mouse wheel from turning a control the user did not pick: on a page that
// scrolls, a slider, spin box, combo box or tab bar, or a widget of a class a program adds,
// takes the wheel only while it has the focus, which a click or the keyboard gives it;
// otherwise the wheel goes to the page, which scrolls. Installed on the application, so it
// also covers every control shown later; windows that do not scroll keep the wheel.
class PageWheelFilter : public QObject
{
    Q_OBJECT

public:
    // moreControls: class names (as QObject::inherits takes them) of further widgets that
    // keep the wheel from the page.
    explicit PageWheelFilter(QObject* parent = nullptr, const QByteArrayList& moreControls = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isWheelControl(const QObject* object) const;

    QByteArrayList moreControls;
};
