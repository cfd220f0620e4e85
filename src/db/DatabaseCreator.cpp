/*
 * Builds a new database in one pass. It checks the options, creates and attaches the file, runs
 * the built-in SQL scripts from Qt resources in a fixed order in one transaction, inserts the
 * master user and commits. It then counts what was made into a short report. Any exception after
 * the file is created, including one from the checkpoint callback, drops the database and is
 * rethrown.
 */
#include "db/DatabaseCreator.h"

#include "core/users/PasswordHash.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Metadata.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>

namespace db {

namespace {

QString resourceText(const QString &name)
{
    // Built-in scripts live under the ":/db/" resource prefix; a missing one is an Error rather
    // than an empty script.
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("create database"), QStringLiteral("Missing built-in script %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

// Runs a single-value query and returns the first column of its first row as an int.
int count(Transaction &transaction, const QString &sql)
{
    Statement query(transaction, sql);
    query.execute();
    query.fetch();
    const int n = query.value(0).toInt();
    query.close();
    return n;
}

bool isServerName(const QString &database)
{
    // "C:\path" is a drive letter, not a server.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // A colon past index 1 means a server prefix. "C:\x" has it at 1 and counts as a local path,
    // "srv:/p" has it at 3, and no colon (-1) is local.
    return colon > 1;
}

} // namespace

QStringList DatabaseCreator::languages()
{
    return {QStringLiteral("en"), QStringLiteral("bg"), QStringLiteral("tr")};
}

QStringList DatabaseCreator::create(const Options &options)
{
    if (!languages().contains(options.language))
        throw Error(QStringLiteral("create database"),
                    QStringLiteral("Unknown caption language \"%1\" (one of %2)")
                        .arg(options.language, languages().join(QStringLiteral(", "))));
    if (options.masterLogin.trimmed().isEmpty())
        throw Error(QStringLiteral("create database"), QStringLiteral("The master login name is empty"));
    if (options.masterPassword != options.masterPassword.trimmed())
        throw Error(QStringLiteral("create database"),
                    QStringLiteral("The master password begins or ends with blanks; the login trims what is typed "
                                   "and could never match it"));
    // Only local paths can be checked for an existing file; a server path is left to create() to
    // refuse.
    if (!isServerName(options.database) && QFileInfo::exists(options.database))
        throw Error(QStringLiteral("create database"),
                    QStringLiteral("%1 already exists; it is left as it is").arg(options.database));

    Database database(options.database,
                      {QStringLiteral("user_name=") + options.user, QStringLiteral("password=") + options.password,
                       QStringLiteral("lc_ctype=UNICODE_FSS")});
    database.create();
    try {
        Transaction transaction(database);
        // The checkpoint runs once before the first script, is handed to each script run, and runs
        // again after the last one.
        const std::function<void()> &checkpoint = options.checkpoint;
        if (checkpoint)
            checkpoint();
        // Order matters: schema, then seed, templates, captions for the chosen language and
        // optionally demo data.
        ScriptRunner::run(transaction, resourceText(QStringLiteral("schema.sql")), checkpoint);
        ScriptRunner::run(transaction, resourceText(QStringLiteral("seed.sql")), checkpoint);
        ScriptRunner::run(transaction, resourceText(QStringLiteral("templates.sql")), checkpoint);
        ScriptRunner::run(transaction, resourceText(QStringLiteral("captions-%1.sql").arg(options.language)),
                          checkpoint);
        if (options.demo)
            ScriptRunner::run(transaction, resourceText(QStringLiteral("demo.sql")), checkpoint);
        if (checkpoint)
            checkpoint();

        Statement master(transaction,
                         QStringLiteral("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, "
                                        "SYS01_KULLANICI_TIPI, SYS01_AKTIV, SYS01_ADI) "
                                        "VALUES (GEN_ID(SYS01_KEY, 1), :LOGIN, :PASSWORD, 'MASTER', 'E', :LOGIN)"));
        master.setParameter(QStringLiteral("LOGIN"), options.masterLogin.trimmed());
        // An empty master password is stored as a null value; any other is stored only as its
        // hash.
        master.setParameter(QStringLiteral("PASSWORD"),
                            options.masterPassword.isEmpty() ? QString()
                                                             : core::users::PasswordHash::hash(options.masterPassword));
        master.execute();
        // The user row is committed before the report queries, which use the same transaction
        // object and are committed again before returning.
        transaction.commit();

        const QStringList report = {
            QStringLiteral("Created %1").arg(options.database),
            QStringLiteral("  tables: %1").arg(Metadata(transaction).tables(false).size()),
            QStringLiteral("  menu entries: %1")
                .arg(count(transaction, QStringLiteral("SELECT COUNT(*) FROM SYS02_MENULER"))),
            QStringLiteral("  report groups: %1")
                .arg(count(transaction, QStringLiteral("SELECT COUNT(*) FROM SQL04_WIZARDHEADER"))),
            QStringLiteral("  report templates: %1")
                .arg(count(transaction, QStringLiteral("SELECT COUNT(*) FROM SQL01_FRREPORTS"))),
            QStringLiteral("  field captions (%1): %2")
                .arg(options.language)
                .arg(count(transaction, QStringLiteral("SELECT COUNT(*) FROM SQL03_WIZARDFIELDS"))),
            QStringLiteral("  stations: %1")
                .arg(count(transaction, QStringLiteral("SELECT COUNT(*) FROM GEN02_CONFIG"))),
            QStringLiteral("  master user: %1%2")
                .arg(options.masterLogin.trimmed(),
                     options.masterPassword.isEmpty() ? QStringLiteral(" (no password)") : QString()),
        };
        transaction.commit();
        return report;
    } catch (...) {
        // A half-made database is worse than none.
        database.drop();
        throw;
    }
}

} // namespace db
