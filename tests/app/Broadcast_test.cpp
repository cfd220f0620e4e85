#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sees every timed warning as it opens, also one that opens over another.
class WarningWatch : public QObject
{
public:
    QStringList texts;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TUyariMSG"))
            texts << watched->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
        return false;
    }
};

// Three instances on one server database: two listen, one does not.
class BroadcastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::ProgramEnd::reset();
        app::ProgramEnd::setAction([this] { ++m_endRequests; });
        database = support::TestDatabase::server();
        for (const char *useEvent : {"E", "E", "H"}) {
            auto program =
                std::make_unique<Program>(Program::paramsFor(*database, true, QString::fromLatin1(useEvent)));
            ASSERT_TRUE(program->startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
            programs.push_back(std::move(program));
        }
    }
    void TearDown() override { app::ProgramEnd::setAction({}); }

    // The texts of the timed warnings shown while the condition is awaited.
    QStringList warningsWhile(const std::function<bool()> &condition)
    {
        WarningWatch watch;
        qApp->installEventFilter(&watch);
        waitFor(condition, 10000);
        qApp->removeEventFilter(&watch);
        return watch.texts;
    }

    std::unique_ptr<support::TestDatabase> database;
    std::vector<std::unique_ptr<Program>> programs;
    int m_endRequests = 0;
};

TEST_F(BroadcastTest, PanelsTellWhoListens)
{
    EXPECT_EQ(programs[0]->panel(2), QStringLiteral("With Event "));
    EXPECT_EQ(programs[1]->panel(2), QStringLiteral("With Event "));
    EXPECT_EQ(programs[2]->panel(2), QStringLiteral("Without Event"));
}

TEST_F(BroadcastTest, UpdateWarningReachesEveryListenerButNotTheOthers)
{
    // Posted by the instance that does not listen: its own screen stays as it was.
    programs[2]->form->RunForm(QStringLiteral("13"));
    const QStringList warnings = warningsWhile([&] {
        return programs[0]->panel(2) == QLatin1String("SYS_GUNCEL_UYARI") &&
            programs[1]->panel(2) == QLatin1String("SYS_GUNCEL_UYARI") && !QApplication::activeModalWidget();
    });
    EXPECT_EQ(programs[0]->panel(2), QStringLiteral("SYS_GUNCEL_UYARI"));
    EXPECT_EQ(programs[1]->panel(2), QStringLiteral("SYS_GUNCEL_UYARI"));
    EXPECT_EQ(programs[2]->panel(2), QStringLiteral("Without Event"));
    EXPECT_EQ(warnings, QStringList({"Update Software .", "Update Software ."}));
    EXPECT_EQ(m_endRequests, 0);
    // The event's name is longer than the panel's first width; it shows whole.
    QLabel *panel = programs[0]->form->dxStatusBar2[2];
    EXPECT_TRUE(waitFor([panel] { return panel->width() >= panel->fontMetrics().horizontalAdvance(panel->text()); }))
        << panel->width() << " for " << panel->fontMetrics().horizontalAdvance(panel->text());
}

TEST_F(BroadcastTest, CloseEventEndsEveryListenerThePosterIncluded)
{
    programs[0]->form->RunForm(QStringLiteral("11"));
    EXPECT_TRUE(waitFor([&] { return m_endRequests == 2; }));
    // Give a late third request the time to show itself.
    QTest::qWait(300);
    EXPECT_EQ(m_endRequests, 2);
    EXPECT_EQ(programs[0]->panel(2), QStringLiteral("SYS_ACILKAPAT"));
    EXPECT_EQ(programs[1]->panel(2), QStringLiteral("SYS_ACILKAPAT"));
    EXPECT_EQ(programs[2]->panel(2), QStringLiteral("Without Event"));
}

} // namespace
