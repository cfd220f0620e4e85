// The baseline: a Qt program that shows one empty window and ends once it is on screen.
#include "MainReached.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char *argv[])
{
    reportMainReached();
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(0, [] { std::_Exit(0); });
    return application.exec();
}
