/*
 * Drives the modal warning and yes/no windows through ModalDriver. Each test queues steps with
 * expect, and each step receives the open window. The test then checks the call's return value
 * and, through Seen, what the window showed. look wraps a closing step so that the window's title,
 * label text, flags, size and focused widget are recorded before the window goes away. Table cases
 * run in a loop under SCOPED_TRACE, so a failure names its case.
 */
#include "ModalDriver.h"

#include "widgets/messages/MessageWindows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A snapshot of one window, filled by look while the window is still open, because the window no
// longer exists once the call under test returns.
struct Seen
{
    QString title;
    QString text;
    Qt::WindowFlags flags;
    QSize size;
    QString focused;
};

ModalDriver::Step look(Seen &seen, ModalDriver::Step then)
{
    // The step holds seen by reference, so the Seen must outlive the call that shows the window.
    // then runs last, after everything is recorded, so it still acts on the window before it
    // closes.
    return [&seen, then](QWidget *window) {
        seen.title = window->windowTitle();
        seen.text = window->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
        seen.flags = window->windowFlags();
        seen.size = window->size();
        // Stays empty when nothing in the window has focus, so the focus checks fail instead of
        // dereferencing a null widget.
        seen.focused = window->focusWidget() ? window->focusWidget()->objectName() : QString();
        then(window);
    };
}

TEST(MessageWindowsTest, WarningAnswersByHowItClosed)
{
    struct Case
    {
        const char *name;
        int duration;
        ModalDriver::Step action;
        bool expected;
    };
    // The 200 ms case lets the timer close the window and expects false. The 5000 ms cases close
    // the window by hand long before their timer runs out.
    const Case cases[] = {
        {"time runs out", 200, ModalDriver::waitToClose(), false},
        {"OK before the time", 5000, ModalDriver::click(QStringLiteral("cxButton1")), true},
        {"Esc", 5000, ModalDriver::key(Qt::Key_Escape), false},
        {"Enter on the focused OK", 5000, ModalDriver::key(Qt::Key_Return), true},
        {"Space on the focused OK", 5000, ModalDriver::key(Qt::Key_Space), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        ModalDriver driver;
        driver.expect({look(seen, c.action)});
        EXPECT_EQ(widgets::ShowWarningMsg(QStringLiteral("Car Need Select ."), c.duration), c.expected);
        // done confirms the queued step actually ran, so a window that never appeared cannot pass.
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(seen.title, QStringLiteral(" Warning."));
        EXPECT_EQ(seen.text, QStringLiteral("Car Need Select ."));
        EXPECT_EQ(seen.focused, QStringLiteral("cxButton1"));
        EXPECT_TRUE(seen.flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(seen.flags.testFlag(Qt::WindowSystemMenuHint));
    }
}

TEST(MessageWindowsTest, WarningWithoutDurationWaitsForTheOperator)
{
    ModalDriver driver;
    bool stillOpen = false;
    driver.expect({[&](QWidget *window) {
        // Far longer than any timer a zero could have started.
        QTest::qWait(700);
        // Read before the click, because the click closes the window.
        stillOpen = window->isVisible();
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("cxButton1")), Qt::LeftButton);
    }});
    EXPECT_TRUE(widgets::ShowWarningMsg(QStringLiteral("Port Error."), 0));
    EXPECT_TRUE(stillOpen);
}

TEST(MessageWindowsTest, LongTextWrapsInsideAWindowThatKeepsItsSize)
{
    Seen seen;
    ModalDriver driver;
    driver.expect({look(seen, ModalDriver::click(QStringLiteral("cxButton1")))});
    const QString longText = QStringLiteral("A very long warning text. ").repeated(40);
    widgets::ShowWarningMsg(longText, 5000);
    EXPECT_EQ(seen.text, longText);
    // The text is 26 characters repeated 40 times, 1040 in all, yet the window stays 490 by 48, so
    // the label has to wrap instead of growing.
    EXPECT_EQ(seen.size, QSize(490, 48));
}

TEST(MessageWindowsTest, QuestionIsTrueOnlyForOk)
{
    struct Case
    {
        const char *name;
        ModalDriver::Step action;
        bool expected;
    };
    // In this window SeccxButton is Ok and cxButton1 is Cancel, while in the warning cxButton1 is
    // the OK button.
    const Case cases[] = {
        {"Ok", ModalDriver::click(QStringLiteral("SeccxButton")), true},
        {"Cancel", ModalDriver::click(QStringLiteral("cxButton1")), false},
        {"Esc", ModalDriver::key(Qt::Key_Escape), false},
        {"Enter on the focused Ok", ModalDriver::key(Qt::Key_Return), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        ModalDriver driver;
        driver.expect({look(seen, c.action)});
        EXPECT_EQ(widgets::AskYesNoMsg(QStringLiteral("Delete Record ?")), c.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Choice"));
        EXPECT_EQ(seen.text, QStringLiteral("Delete Record ?"));
        // Ok has focus when the window opens, which is why Enter answers true.
        EXPECT_EQ(seen.focused, QStringLiteral("SeccxButton"));
        EXPECT_FALSE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    }
}

TEST(MessageWindowsTest, TwoCallsShowTwoWindowsOneAfterTheOther)
{
    ModalDriver driver;
    // The steps are used in order, one per window: the click answers the first call and Esc the
    // second.
    driver.expect({ModalDriver::click(QStringLiteral("cxButton1")), ModalDriver::key(Qt::Key_Escape)});
    EXPECT_TRUE(widgets::ShowWarningMsg(QStringLiteral("first"), 5000));
    EXPECT_FALSE(widgets::ShowWarningMsg(QStringLiteral("second"), 5000));
    EXPECT_TRUE(driver.done());
}

} // namespace
