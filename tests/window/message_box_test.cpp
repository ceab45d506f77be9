/*
 * Runs the real platform message box through AnswerMessageBox, which presses its OK button from a
 * timer so the test never waits on a user, and checks the title, the two-line text and the
 * information icon it showed.
 */
#include "window_test_support.h"

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

class MessageBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void realMessageBoxShowsTheInformationIcon();
};

void MessageBoxTest::realMessageBoxShowsTheInformationIcon() {
    platform::SystemMessageBox messageBox;
    const ShownMessage message = AnswerMessageBox(
        [&] { messageBox.Inform(QStringLiteral("Title"), QStringLiteral("one\ntwo")); });
    QVERIFY(message.shown);
    QCOMPARE(message.title, QStringLiteral("Title"));
    QCOMPARE(message.text, QStringLiteral("one\ntwo"));
    QCOMPARE(message.icon, QMessageBox::Information);
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
