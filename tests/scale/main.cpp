#include <QApplication>

#include <gtest/gtest.h>

// The link needs an event loop and the display a widget application; without a display
// (also while ctest lists the tests) the offscreen platform serves.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
