// velmor-db create DATABASE [--master-login NAME] [--master-password PASSWORD]
//                           [--user USER --password PASSWORD] [--language en|bg|tr]
#include "core/params/ServerPassword.h"
#include "db/DatabaseCreator.h"
#include "db/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmor-db"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a new Velmor database with its schema, seed, "
                                                    "field captions and first master user."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("create"), QStringLiteral("The command: create."));
    parser.addPositionalArgument(QStringLiteral("DATABASE"),
                                 QStringLiteral("A bare path (embedded engine) or server:path."));
    const QCommandLineOption masterLogin(QStringLiteral("master-login"), QStringLiteral("Login name of the first master user."),
                                         QStringLiteral("NAME"), QStringLiteral("MASTER"));
    const QCommandLineOption masterPassword(QStringLiteral("master-password"),
                                            QStringLiteral("Password of the first master user (empty: none)."),
                                            QStringLiteral("PASSWORD"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("USER"),
                                  QStringLiteral("SYSDBA"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Database password (default: the configured administrator password)."),
                                      QStringLiteral("PASSWORD"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("Language of the field captions: en, bg or tr."),
                                      QStringLiteral("LANG"), QStringLiteral("en"));
    parser.addOptions({masterLogin, masterPassword, user, password, language});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2 || args[0] != QLatin1String("create")) {
        err << "usage: velmor-db create DATABASE [--master-login NAME] [--master-password PASSWORD] "
               "[--user USER --password PASSWORD] [--language en|bg|tr]\n";
        return 1;
    }
    db::DatabaseCreator::Options options;
    options.database = args[1];
    options.user = parser.value(user);
    options.password = parser.isSet(password) ? parser.value(password) : core::params::serverPassword();
    options.masterLogin = parser.value(masterLogin);
    options.masterPassword = parser.value(masterPassword);
    options.language = parser.value(language);
    try {
        for (const QString &line : db::DatabaseCreator::create(options))
            out << line << '\n';
    } catch (const db::Error &error) {
        err << "velmor-db: " << error.message() << '\n';
        return 1;
    }
    return 0;
}
