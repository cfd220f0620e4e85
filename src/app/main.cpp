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
    // The parameter file is read and its warnings shown first; the engine then attaches on
    // a worker thread while the hidden main window is built.
    app::TDModule module(QApplication::applicationDirPath(), app::TDModule::Start::ConnectingInBackground);
    app::TMainForm mainForm;
    module.endOpen();
    if (app::ProgramEnd::requested())
        return 0;
    mainForm.setModule(&module);
    mainForm.show();
    // Showing runs the login's own loop; an end asked for there must not wait for the next one.
    if (app::ProgramEnd::requested())
        return 0;
    return application.exec();
}
