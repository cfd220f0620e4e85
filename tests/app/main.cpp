#include "app/ProgramEnd.h"

#include <QApplication>

#include <gtest/gtest.h>

// Windows need a widget application; without a display the offscreen platform serves.
// Ending the program inside a test must not stop the test program's own event loops.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::ProgramEnd::setAction({});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
