/*
 * Runs one report from the command line. It checks the export format, then opens the database in a
 * read-only, read-committed transaction. It takes a template and its group key either from a
 * stored row chosen by --report, or from a file plus --group. It then runs the group's statement
 * narrowed by the filter, prepares the report over that data and writes the export. Every failure
 * is a thrown exception with a message, and termination checkpoints run during and after
 * preparation, ahead of the write.
 */
#include "ReportCommand.h"

#include "core/params/ServerPassword.h"
#include "core/process/TerminationRequest.h"
#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "report/DataSetSource.h"
#include "report/DirectPrintFunctions.h"
#include "report/ExportFormat.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/TemplateStorage.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Accepts one to ten decimal digits with optional surrounding whitespace. So "  42 " gives 42,
// while "-1", "4.2" or an eleven-digit value throw an error that names the option. Ten digits
// always fit in qint64.
qint64 keyOf(const QString &text, const char *what)
{
    static const QRegularExpression kDecimal(QStringLiteral(R"(^\s*\d{1,10}\s*$)"));
    if (!kDecimal.match(text).hasMatch())
        throw report::ReportError(QStringLiteral("%1 must be a number, not \"%2\".").arg(QLatin1String(what), text));
    return text.trimmed().toLongLong();
}

} // namespace

QStringList ReportCommand::run(const Options &options)
{
    // The given format is lowercased before the lookup, so it is matched against names() in
    // lowercase.
    if (!report::ExportFormat::names().contains(options.format.toLower()))
        throw report::ReportError(QStringLiteral("Unknown format \"%1\"; known are %2.")
                                      .arg(options.format, report::ExportFormat::names().join(QStringLiteral(", "))));
    db::Database database(
        options.database,
        {QStringLiteral("user_name=") + options.user,
         QStringLiteral("password=") + (options.password.isEmpty() ? core::params::serverPassword() : options.password),
         QStringLiteral("lc_ctype=UNICODE_FSS")});
    database.open();
    // Read-only and nowait, so the report only reads and does not wait on another transaction's
    // locks.
    db::Transaction transaction(database,
                                {QStringLiteral("read"), QStringLiteral("read_committed"),
                                 QStringLiteral("rec_version"), QStringLiteral("nowait")});

    report::ReportTemplate tmpl;
    qint64 group = 0;
    if (!options.reportKey.isEmpty()) {
        db::DataSet reportQuery(transaction);
        reportQuery.setSelectSql(QStringLiteral(
            "SELECT SQL04_KEY, SQL01_REPORT_BIN, SQL01_REPORT_NAME FROM SQL01_FRREPORTS WHERE SQL01_KEY=:SQL01_KEY"));
        reportQuery.setParameter(QStringLiteral("SQL01_KEY"), keyOf(options.reportKey, "--report"));
        reportQuery.open();
        if (reportQuery.isEmpty())
            throw report::ReportError(
                QStringLiteral("Report Not Found: no template with SQL01_KEY %1.").arg(options.reportKey));
        const QByteArray stored = reportQuery.value(QStringLiteral("SQL01_REPORT_BIN")).toByteArray();
        // An empty stored binary keeps the default-constructed template. The name and the group
        // are still taken from the row.
        if (!stored.isEmpty())
            tmpl = report::TemplateStorage::load(stored);
        tmpl.name = reportQuery.value(QStringLiteral("SQL01_REPORT_NAME")).toString();
        group = reportQuery.value(QStringLiteral("SQL04_KEY")).toLongLong();
    } else {
        tmpl = report::TemplateStorage::loadFromFile(options.templateFile);
        // A template file carries no group of its own, so --group supplies it.
        group = keyOf(options.groupKey, "--group");
    }

    db::DataSet header(transaction);
    header.setSelectSql(QStringLiteral("SELECT SQL04_SQL_SCRIPT FROM SQL04_WIZARDHEADER WHERE SQL04_KEY=:SQL04_KEY"));
    header.setParameter(QStringLiteral("SQL04_KEY"), group);
    header.open();
    if (header.isEmpty())
        throw report::ReportError(QStringLiteral("SQL Not Found: no report group with SQL04_KEY %1.").arg(group));

    db::DataSet data(transaction);
    db::DataSet captions(transaction);
    // Replaces the WHERE of the group's statement with the trimmed filter.
    data.setSelectSql(core::sql::SetWhereInSQL(header.value(0).toString(), options.filter.trimmed(), false));
    data.open();
    report::DirectPrintFunctions answers(transaction, data, captions, [&options] { return options.user; });
    const report::ScriptFunctionRegistry functions = answers.registry();
    report::DataSetSource source(data);
    // The engine is given a pointer to functions, a local declared before it, so the registry
    // lives for the whole run.
    report::ReportEngine engine(&functions);
    engine.setCheckpoint([](int) { core::process::TerminationRequest::checkpoint(); });
    const report::PreparedReport prepared = engine.prepare(tmpl, source);
    // One more checkpoint sits between preparing and writing, so a request that arrives after the
    // last preparation step still comes before the export.
    core::process::TerminationRequest::checkpoint();
    return report::ExportFormat::write(prepared, options.format, options.output);
}
