/*
 * Checks SystemEventPump::ProcessCloseRequests on a shown window that has a mouse press and a
 * close event waiting in the queue. After the call the window is hidden, and the button's pressed
 * signal never fired.
 */
#include "platform/event_pump.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace tilvane;

class EventPumpTest : public QObject {
    Q_OBJECT

  private slots:
    void closeRequestsArriveWhileInputIsDropped();
};

// What the window relies on after a long wait: a close request gets through, clicks do not.
void EventPumpTest::closeRequestsArriveWhileInputIsDropped() {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("press"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(button, &QPushButton::pressed);
    const QPointF centre = button->rect().center();
    // Posted, not sent, so the press waits in the queue until the pump runs.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre,
                                                        button->mapToGlobal(centre), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    // Posted to the QWindow handle, where a platform close request arrives, and not to the widget.
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);

    platform::SystemEventPump pump;
    pump.ProcessCloseRequests();
    QVERIFY(!window.isVisible());
    QCOMPARE(pressed.count(), 0);
}

QTEST_MAIN(EventPumpTest)
#include "event_pump_test.moc"
