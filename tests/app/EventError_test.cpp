#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"
#include "db/Statement.h"

#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The registration meets a real engine failure: the program's attachment is cut off by
// the server while the login window waits, so the event channel cannot be opened.
TEST(EventErrorTest, AFailedRegistrationIsReportedAndThePanelSaysWithoutEvent)
{
    app::ProgramEnd::reset();
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("E")));
    QString message;
    program.driver.expect(
        {[&](QWidget *window) {
             db::Statement::executeImmediate(
                 database->transaction(),
                 QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
             database->transaction().commit();
             Program::login(QStringLiteral("MASTER"), support::TestDatabase::masterPassword())(window);
         },
         [&](QWidget *window) {
             if (auto *box = qobject_cast<QMessageBox *>(window))
                 message = box->text();
             window->close();
         }});
    program.create();
    program.form->show();
    ASSERT_TRUE(waitFor([&] { return program.driver.done() && !program.form->MenuTimer->isActive(); }));
    EXPECT_EQ(message, QStringLiteral("Event Error"));
    EXPECT_EQ(program.panel(2), QStringLiteral("Without Event"));
}

} // namespace
