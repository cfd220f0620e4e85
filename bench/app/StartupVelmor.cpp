// velmor's start, as main() does it, with the parameter file's folder as the argument;
// ends as soon as the login window is on screen.
#include "MainReached.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char *argv[])
{
    reportMainReached();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    if (argc < 2)
        return 2;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        const QWidget *window = QApplication::activeModalWidget();
        if (window && window->objectName() == QLatin1String("TUserSelectForm") && window->isVisible())
            std::_Exit(0);
    });
    watch.start(1);

    app::TDModule module(QString::fromLocal8Bit(argv[1]), app::TDModule::Start::ConnectingInBackground);
    app::TMainForm mainForm;
    mainForm.setModule(&module);
    module.endOpen();
    if (!module.IBDatabase.isConnected())
        return 1;
    mainForm.show();
    return application.exec();
}
