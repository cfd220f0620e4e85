#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));

    app::TMainForm mainForm;
    app::TDModule module(QApplication::applicationDirPath());
    if (app::ProgramEnd::requested())
        return 0;
    mainForm.setModule(&module);
    mainForm.show();
    return application.exec();
}
