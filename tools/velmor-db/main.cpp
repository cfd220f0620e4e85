// velmor-db create DATABASE [--master-login NAME] [--master-password PASSWORD]
//                           [--user USER --password PASSWORD] [--language en|bg|tr] [--demo]
// velmor-db params FILE --server-path PATH [--server-name NAME] [--user USER --password PASSWORD]
//                       [--use-event E|H] [--config-no N]
#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "core/process/TerminationRequest.h"
#include "db/DatabaseCreator.h"
#include "db/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Printed on standard error, with status 1, when the positional arguments are not exactly a known
// command and its target.
const char *const kUsage =
    "usage: velmor-db create DATABASE [--master-login NAME] [--master-password PASSWORD]\n"
    "                        [--user USER --password PASSWORD] [--language en|bg|tr] [--demo]\n"
    "       velmor-db params FILE --server-path PATH [--server-name NAME] [--user USER --password PASSWORD]\n"
    "                        [--use-event E|H] [--config-no N]\n";

// Holds every option of both commands, and each command reads only the ones it needs. An option
// built with a fourth argument has that value as its default, so value() returns MASTER, SYSDBA,
// en or H when the option is not given.
struct Options
{
    QCommandLineOption masterLogin{QStringLiteral("master-login"),
                                   QStringLiteral("Login name of the first master user."), QStringLiteral("NAME"),
                                   QStringLiteral("MASTER")};
    // Has no default, so without the option the value is an empty string, which the description
    // treats as no password.
    QCommandLineOption masterPassword{QStringLiteral("master-password"),
                                      QStringLiteral("Password of the first master user (empty: none)."),
                                      QStringLiteral("PASSWORD")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("USER"),
                            QStringLiteral("SYSDBA")};
    QCommandLineOption password{QStringLiteral("password"),
                                QStringLiteral("Database password (default: the configured administrator password)."),
                                QStringLiteral("PASSWORD")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("Language of the field captions: en, bg or tr."), QStringLiteral("LANG"),
                                QStringLiteral("en")};
    QCommandLineOption demo{QStringLiteral("demo"),
                            QStringLiteral("Add sample master data and one station listening on TCP port 4001.")};
    QCommandLineOption serverName{QStringLiteral("server-name"),
                                  QStringLiteral("Database server host; empty for the embedded engine."),
                                  QStringLiteral("NAME")};
    QCommandLineOption serverPath{QStringLiteral("server-path"), QStringLiteral("Path of the database file."),
                                  QStringLiteral("PATH")};
    QCommandLineOption useEvent{QStringLiteral("use-event"),
                                QStringLiteral("E to listen for broadcast events, H not to."), QStringLiteral("E|H"),
                                QStringLiteral("H")};
    QCommandLineOption configNo{QStringLiteral("config-no"), QStringLiteral("Key of this station's configuration row."),
                                QStringLiteral("N")};
};

// Fills the creator's options from the command line and prints each line the creator returns.
// Failures arrive as exceptions, which main turns into messages.
int create(const QCommandLineParser &parser, const Options &o, const QString &database, QTextStream &out)
{
    db::DatabaseCreator::Options options;
    options.database = database;
    options.user = parser.value(o.user);
    // isSet decides here, not emptiness, so --password "" gives an empty password instead of the
    // configured one.
    options.password = parser.isSet(o.password) ? parser.value(o.password) : core::params::serverPassword();
    options.masterLogin = parser.value(o.masterLogin);
    options.masterPassword = parser.value(o.masterPassword);
    options.language = parser.value(o.language);
    options.demo = parser.isSet(o.demo);
    // The checkpoint lets a termination request stop the creation between steps. main reports the
    // resulting Interrupted with its own exit status.
    options.checkpoint = core::process::TerminationRequest::checkpoint;
    for (const QString &line : db::DatabaseCreator::create(options))
        out << line << '\n';
    return 0;
}

// Every option is checked before ParamsFile::save, so a bad --use-event or --config-no leaves the
// file untouched.
int params(const QCommandLineParser &parser, const Options &o, const QString &file, QTextStream &out, QTextStream &err)
{
    if (!parser.isSet(o.serverPath)) {
        err << "velmor-db: --server-path is required\n";
        return 1;
    }
    const QString useEvent = parser.value(o.useEvent);
    // The comparison is exact and case-sensitive, so e or h is rejected.
    if (useEvent != QLatin1String("E") && useEvent != QLatin1String("H")) {
        err << "velmor-db: --use-event takes E or H\n";
        return 1;
    }
    core::params::ConnectionParams record;
    record.serverName = parser.value(o.serverName);
    record.serverPath = parser.value(o.serverPath);
    record.userName = parser.value(o.user);
    record.password = parser.isSet(o.password) ? parser.value(o.password) : core::params::serverPassword();
    record.useEvent = useEvent;
    // Without --config-no the record keeps whatever configNo it was constructed with.
    if (parser.isSet(o.configNo)) {
        bool ok = false;
        // For example, --config-no 12 stores 12, while --config-no x fails the conversion and ends
        // with status 1.
        record.configNo = parser.value(o.configNo).toInt(&ok);
        if (!ok) {
            err << "velmor-db: --config-no takes a whole number\n";
            return 1;
        }
    }
    core::params::ParamsFile::save(file, record);
    // An empty server name is reported as the embedded engine, as the --server-name description
    // says.
    out << "Wrote " << file << " for "
        << (record.serverName.isEmpty() ? QStringLiteral("the embedded engine") : record.serverName) << ": "
        << record.serverPath << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Installed before any work starts, so it is in place for the checkpoint passed to the creator
    // and for the Interrupted handling below.
    core::process::TerminationRequest::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmor-db"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a Velmor database, or writes a connection parameter file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create or params"));
    parser.addPositionalArgument(QStringLiteral("target"),
                                 QStringLiteral("The database (create) or the file (params)."));
    // Both create and params look values up through these same option objects, so o is passed on
    // to them after registration.
    const Options o;
    parser.addOptions({o.masterLogin, o.masterPassword, o.user, o.password, o.language, o.demo, o.serverName,
                       o.serverPath, o.useEvent, o.configNo});
    // process handles --help and parse errors itself and ends the program, so the code below sees
    // only parsed input.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Only exactly two positional arguments with a known command reach a handler. Anything else
    // falls through to the usage text.
    try {
        if (args.size() == 2 && args[0] == QLatin1String("create"))
            return create(parser, o, args[1], out);
        if (args.size() == 2 && args[0] == QLatin1String("params"))
            return params(parser, o, args[1], out, err);
    } catch (const core::process::Interrupted &interrupted) {
        // Interrupted is listed first and keeps its own exit status. Since the first matching
        // handler wins, the later handlers only see other errors.
        err << "velmor-db: interrupted; nothing half-made is left behind\n";
        return interrupted.exitStatus();
    } catch (const db::Error &error) {
        // db::Error carries its own message text. Any other standard exception is reported through
        // what().
        err << "velmor-db: " << error.message() << '\n';
        return 1;
    } catch (const std::exception &error) {
        err << "velmor-db: " << error.what() << '\n';
        return 1;
    }
    err << kUsage;
    return 1;
}
