#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "app/TerminationSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));

    app::TerminationSignals termination;
    app::TMainForm mainForm;
    app::TDModule module(QApplication::applicationDirPath());
    if (app::ProgramEnd::requested())
        return 0;
    mainForm.setModule(&module);
    mainForm.show();
    // Showing runs the login's own loop; an end asked for there must not wait for the next one.
    if (app::ProgramEnd::requested())
        return 0;
    return application.exec();
}
