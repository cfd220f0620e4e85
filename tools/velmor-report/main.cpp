// velmor-report: scripted printing of stored report templates.
//   velmor-report --database NAME [--user U --password P]
//                 (--report SQL01_KEY | --template FILE.fr4 --group SQL04_KEY)
//                 [--filter CONDITION] --format FORMAT --output PATH
// Errors go to standard error with exit status 1.

#include "ReportCommand.h"

#include "core/process/TerminationRequest.h"
#include "report/ExportFormat.h"
#include "report/SeedTemplates.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <exception>

namespace {

// Prints the message with the tool's prefix on standard error and returns 1, so a caller can
// return the result directly as its exit status.
int fail(const QString &message)
{
    std::fprintf(stderr, "velmor-report: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    core::process::TerminationRequest::install();
    // Painting needs a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmor-report"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs a report template over its group's statement and writes an export."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database: path, or server:path."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Database user (default SYSDBA)."),
                                  QStringLiteral("U"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Password; without it the configured administrator password "
                                                     "(VELMOR_FB_PASSWORD or the program's setting) is used."),
                                      QStringLiteral("P"));
    const QCommandLineOption reportKey(QStringLiteral("report"), QStringLiteral("Stored template (SQL01_KEY)."),
                                       QStringLiteral("SQL01_KEY"));
    const QCommandLineOption templateFile(QStringLiteral("template"), QStringLiteral("Template file (.fr4)."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption group(QStringLiteral("group"),
                                   QStringLiteral("Report group of a template file (SQL04_KEY)."),
                                   QStringLiteral("SQL04_KEY"));
    const QCommandLineOption filter(QStringLiteral("filter"),
                                    QStringLiteral("Condition that replaces the statement's WHERE."),
                                    QStringLiteral("CONDITION"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    report::ExportFormat::names().join(QStringLiteral(", ")) + QLatin1Char('.'),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("File to write."), QStringLiteral("PATH"));
    const QCommandLineOption seed(QStringLiteral("print-seed-templates"),
                                  QStringLiteral("Print the INSERT statements of the delivered templates and stop."));
    parser.addOptions({database, user, password, reportKey, templateFile, group, filter, format, output, seed});
    // parse is used rather than process, so parse errors go through fail with status 1 and help is
    // printed below.
    if (!parser.parse(QApplication::arguments()))
        return fail(parser.errorText());
    // Help goes to standard output with status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Checked before the required options, so printing the seed statements needs no database.
    if (parser.isSet(seed)) {
        std::fputs(report::SeedTemplates::insertStatements().toUtf8().constData(), stdout);
        return 0;
    }

    ReportCommand::Options options;
    options.database = parser.value(database);
    // Only an explicit --user replaces the SYSDBA default held in Options.
    if (parser.isSet(user))
        options.user = parser.value(user);
    // Empty when not given, and ReportCommand then uses the configured administrator password.
    options.password = parser.value(password);
    options.reportKey = parser.value(reportKey);
    options.templateFile = parser.value(templateFile);
    options.groupKey = parser.value(group);
    options.filter = parser.value(filter);
    options.format = parser.value(format);
    options.output = parser.value(output);
    if (options.database.isEmpty() || options.format.isEmpty() || options.output.isEmpty())
        return fail(QStringLiteral("--database, --format and --output are required (see --help)."));
    // Equal emptiness means both or neither was given, while exactly one must be set.
    if (options.reportKey.isEmpty() == options.templateFile.isEmpty())
        return fail(QStringLiteral("give either --report or --template with --group."));
    // With --report the group comes from the stored row, so --group is needed only with a file and
    // is otherwise not read.
    if (!options.templateFile.isEmpty() && options.groupKey.isEmpty())
        return fail(QStringLiteral("--template needs --group."));
    try {
        // The returned list of written files is not printed.
        ReportCommand::run(options);
    } catch (const core::process::Interrupted &interrupted) {
        // The message is printed, but the exit status is the interruption's own, not the 1 from
        // fail.
        fail(QStringLiteral("interrupted; no file was written."));
        return interrupted.exitStatus();
    } catch (const std::exception &e) {
        // Any other std::exception ends with its what() text and status 1.
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
