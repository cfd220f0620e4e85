#include "app/DisplayCheck.h"
#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "app/TerminationSignals.h"
#include "core/process/TerminationRequest.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Without a display the windowing plugin would abort the program.
    const app::DisplayCheck display;
    if (!display.problem().isEmpty()) {
        std::fprintf(stderr, "velmor: %s\n", qPrintable(display.problem()));
        return 1;
    }
    core::process::blockTerminationSignals();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("Opens these menu entries right after the login, those the user may "
                                                 "open (e.g. 16 for the weighing station)."),
                                  QStringLiteral("KEY[,KEY...]"));
    parser.addOption(open);
    parser.process(application);

    app::TerminationSignals termination;
    // The parameter file is read and its warnings shown first; the engine then attaches on
    // a worker thread while the hidden main window is built and takes the module.
    app::TDModule module(QApplication::applicationDirPath(), app::TDModule::Start::ConnectingInBackground);
    auto mainForm = std::make_unique<app::TMainForm>();
    mainForm->setModule(&module);
    module.endOpen();
    app::ProgramEnd::setAtExit([&module] { module.finish(); });
    auto end = [&](int code) {
        // The windows and their queries go before the connection they use.
        mainForm.reset();
        module.finish();
        app::ProgramEnd::setAtExit({});
        return code;
    };
    if (app::ProgramEnd::requested())
        return end(0);
    mainForm->openAfterLogin(parser.value(open).split(QLatin1Char(','), Qt::SkipEmptyParts));
    mainForm->show();
    // Showing runs the login's own loop; an end asked for there must not wait for the next one.
    if (app::ProgramEnd::requested())
        return end(0);
    return end(application.exec());
}
