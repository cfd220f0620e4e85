/*
 * Runs one direct print request against the database: it reads a group's SQL script by SQLKey and
 * a stored template by RepKey, narrows the script with the caller's filter, opens it, and then
 * previews, prints or designs the report. DirectPrintFunctions answers the report's script
 * functions over the opened data and the caption query, and one registry of them is shared by the
 * engine and the designer. A wait cursor is held while data loads; it is lifted around each modal
 * window. In design mode, saves write the template bytes back to the same SQL01 row.
 */
#include "report/DirektPrintUnit.h"

#include "report/DataSetSource.h"
#include "report/DirectPrintFunctions.h"
#include "report/PreviewWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportEngine.h"
#include "report/ReportPrinter.h"
#include "report/TemplateStorage.h"

#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "db/Transaction.h"

#include <QApplication>
#include <QRegularExpression>

namespace report {

namespace {

// Keys arrive as decimal text; anything else cannot name a row, and must not reach the SQL.
bool isKey(const QString &text)
{
    // Matches optional blanks, an optional minus sign and one to ten digits: " 42 " passes, "4a"
    // and "" fail.
    static const QRegularExpression kDecimal(QStringLiteral(R"(^\s*-?\d{1,10}\s*$)"));
    return kDecimal.match(text).hasMatch();
}

// Pairs the override cursor with its restore, so every return or thrown error inside the scope
// removes it; copying is deleted so it is restored only once.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TDirektPrintForm::TDirektPrintForm(Environment environment)
    : m_env(std::move(environment))
    , SQL_HeaderQuery(std::make_unique<db::DataSet>(*m_env.transaction))
    , ReportQuery(std::make_unique<db::DataSet>(*m_env.transaction))
    , VeriKaynagi(std::make_unique<db::DataSet>(*m_env.transaction))
    , BulIBQuery(std::make_unique<db::DataSet>(*m_env.transaction))
{
    // Fills only the callbacks the caller left empty, so later code can call all three without
    // checks.
    if (!m_env.showPreview)
        m_env.showPreview = [](PreviewWindow &preview) { preview.exec(); };
    if (!m_env.showDesigner)
        m_env.showDesigner = [](ReportDesigner &designer) { designer.exec(); };
    if (!m_env.print)
        m_env.print = [](const PreparedReport &report, const QString &name) {
            ReportPrinter::printOnDefaultPrinter(report, name);
        };
}

TDirektPrintForm::~TDirektPrintForm() = default;

TDirektPrintForm::Shown TDirektPrintForm::DirectShowReport(const QString &SQLKey, const QString &RepKey, int mode,
                                                           const QString &filter)
{
    // Both the answers object and its registry are locals, so the answers outlive every use of the
    // registry in this call.
    DirectPrintFunctions answers(*m_env.transaction, *VeriKaynagi, *BulIBQuery, m_env.activeUser);
    const ScriptFunctionRegistry functions = answers.registry();

    SQL_HeaderQuery->setSelectSql(
        QStringLiteral("  SELECT SQL04_SQL_SCRIPT FROM SQL04_WIZARDHEADER WHERE SQL04_KEY=:SQL04_KEY"));
    SQL_HeaderQuery->setParameter(QStringLiteral("SQL04_KEY"), SQLKey.trimmed().toLongLong());
    // The key is converted before it is checked; an invalid key simply leaves the query closed,
    // and the check below reports it as not found.
    if (isKey(SQLKey))
        SQL_HeaderQuery->open();
    // Covers both a query never opened and a key with no row.
    if (!SQL_HeaderQuery->isActive() || SQL_HeaderQuery->isEmpty()) {
        m_env.showWarning(QStringLiteral(" SQL Not Found. "), 2000);
        return Shown::Nothing;
    }
    const QString script = SQL_HeaderQuery->value(QStringLiteral("SQL04_SQL_SCRIPT")).toString();

    ReportQuery->setSelectSql(
        QStringLiteral(" SELECT SQL01_REPORT_BIN,SQL01_REPORT_NAME FROM SQL01_FRREPORTS WHERE SQL01_KEY=:SQL01_KEY"));
    ReportQuery->setParameter(QStringLiteral("SQL01_KEY"), RepKey.trimmed().toLongLong());
    if (isKey(RepKey))
        ReportQuery->open();
    if (!ReportQuery->isActive() || ReportQuery->isEmpty()) {
        m_env.showWarning(QStringLiteral("Report Not Found. "), 2000);
        return Shown::Nothing;
    }
    const QByteArray stored = ReportQuery->value(QStringLiteral("SQL01_REPORT_BIN")).toByteArray();
    const QString reportName = ReportQuery->value(QStringLiteral("SQL01_REPORT_NAME")).toString();

    // Replace mode: the group's own WHERE gives way to "WHERE (filter)"; no filter keeps it.
    VeriKaynagi->setSelectSql(core::sql::SetWhereInSQL(script, filter.trimmed(), false));
    WaitCursor wait;
    VeriKaynagi->open();

    // An empty stored template gives a default one; the stored name always overrides the
    // template's own.
    ReportTemplate tmpl = stored.isEmpty() ? ReportTemplate{} : TemplateStorage::load(stored);
    tmpl.name = reportName;
    DataSetSource data(*VeriKaynagi);

    switch (mode) {
    case kModeShow: {
        // The callback re-prepares a copy with new page settings, leaving tmpl unchanged; it
        // captures locals by reference, which stay valid while the preview lives in this scope.
        PreviewWindow preview(ReportEngine(&functions).prepare(tmpl, data), [&](const PageSettings &page) {
            ReportTemplate changed = tmpl;
            changed.page = page;
            return ReportEngine(&functions).prepare(changed, data);
        });
        // The cursor is lifted for the modal window and set again afterwards, so the WaitCursor
        // destructor still has a cursor to restore.
        QApplication::restoreOverrideCursor();
        m_env.showPreview(preview);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_env.transaction->inTransaction())
            m_env.transaction->commitRetaining();
        return Shown::Preview;
    }
    case kModePrint: m_env.print(ReportEngine(&functions).prepare(tmpl, data), reportName); return Shown::Printed;
    case kModeDesign: {
        std::unique_ptr<ReportDesigner> own;
        // The shared designer is used when given; otherwise one is owned here and destroyed on
        // return.
        ReportDesigner *designer = m_env.designer;
        if (!designer) {
            own = std::make_unique<ReportDesigner>();
            designer = own.get();
        }
        // With no stored template the designer starts from its own new template, not the default
        // one used for preview and print.
        designer->setTemplate(stored.isEmpty() ? ReportDesigner::newTemplate() : tmpl);
        designer->setFieldNames(VeriKaynagi->fieldNames());
        designer->setScriptFunctions(&functions);
        const int reportKey = RepKey.trimmed().toInt();
        designer->setSaveHandler(
            [this, reportKey](const QByteArray &bytes, const ReportTemplate &) { saveTemplate(reportKey, bytes); });
        designer->setDataProvider([this] { return std::make_unique<DataSetSource>(*VeriKaynagi); });
        QApplication::restoreOverrideCursor();
        m_env.showDesigner(*designer);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The handlers capture this and the local function registry, so they are cleared before
        // the shared designer outlives this call.
        designer->setSaveHandler({});
        designer->setDataProvider({});
        designer->setScriptFunctions(nullptr);
        return Shown::Designer;
    }
    default: return Shown::Nothing;
    }
}

void TDirektPrintForm::saveTemplate(int reportKey, const QByteArray &stored)
{
    // Reopens the template row by key, replaces its bytes, posts the change and commits while
    // keeping the transaction open.
    db::DataSet update(*m_env.transaction);
    update.setSelectSql(
        QStringLiteral("SELECT SQL01_KEY, SQL01_REPORT_BIN FROM SQL01_FRREPORTS WHERE SQL01_KEY=:SQL01_KEY"));
    update.setModifySql(
        QStringLiteral("UPDATE SQL01_FRREPORTS SET SQL01_REPORT_BIN=:SQL01_REPORT_BIN WHERE SQL01_KEY=:OLD_SQL01_KEY"));
    update.setParameter(QStringLiteral("SQL01_KEY"), reportKey);
    update.open();
    update.edit();
    update.setValue(QStringLiteral("SQL01_REPORT_BIN"), stored);
    update.post();
    m_env.transaction->commitRetaining();
}

} // namespace report
