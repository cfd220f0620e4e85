/*
 * Configures a key chooser for reports. reportPreset supplies the caption, the band text, the SQL
 * listing reports with their group and statement names, the key column, the columns and their
 * grouping. The constructor passes the preset to KeyChooser.
 */
#include "reports/TReportChoForm.h"

namespace reports {

namespace {

widgets::kit::KeyChooserPreset reportPreset()
{
    // The SQL is assembled from pieces joined by newlines. coalesce treats a null SQL04_MASTERICIN
    // or SQL01_MASTERICIN as 'H', so rows with either flag unset are kept. The ORDER BY sorts by
    // group and statement name first, the same columns as groupColumns, and then by report name.
    return {.caption = QStringLiteral("Report"),
            .band = QStringLiteral("Geçerli Rapor Erişim "),
            .select =
                QStringList{QStringLiteral("SELECT "), QStringLiteral("SQL01_FRREPORTS.SQL01_REPORT_NAME,"),
                            QStringLiteral("SQL01_FRREPORTS.SQL04_KEY,"), QStringLiteral("SQL01_FRREPORTS.SQL01_KEY,"),
                            QStringLiteral("SQL04_WIZARDHEADER.SQL04_SQL_GRP,"),
                            QStringLiteral("SQL04_WIZARDHEADER.SQL04_SQL_NAME"), QStringLiteral("FROM"),
                            QStringLiteral("SQL04_WIZARDHEADER"),
                            QStringLiteral("INNER JOIN SQL01_FRREPORTS ON (SQL04_WIZARDHEADER.SQL04_KEY = "
                                           "SQL01_FRREPORTS.SQL04_KEY)"),
                            QStringLiteral("WHERE  coalesce( SQL04_MASTERICIN,'H') = 'H'   AND  coalesce( "
                                           "SQL01_MASTERICIN,'H') = 'H'"),
                            QStringLiteral("ORDER BY   SQL04_WIZARDHEADER.SQL04_SQL_GRP,"),
                            QStringLiteral("SQL04_WIZARDHEADER.SQL04_SQL_NAME,"),
                            QStringLiteral("SQL01_FRREPORTS.SQL01_REPORT_NAME")}
                    .join(QLatin1Char('\n')),
            .key = QStringLiteral("SQL01_KEY"),
            .columns = {{QStringLiteral("SQL01_KEY"), 76},
                        {QStringLiteral("SQL04_SQL_GRP"), 98},
                        {QStringLiteral("SQL04_SQL_NAME"), 99},
                        {QStringLiteral("SQL01_REPORT_NAME"), 127}},
            .groupColumns = {QStringLiteral("SQL04_SQL_GRP"), QStringLiteral("SQL04_SQL_NAME")},
            .ungroupedCaptions = {QStringLiteral("Grup"), QStringLiteral("SQL")}};
}

} // namespace

TReportChoForm::TReportChoForm(db::Transaction &transaction, QWidget *parent)
    : KeyChooser(transaction, reportPreset(), parent)
{
    // The object name is set after KeyChooser has been built from the preset.
    setObjectName(QStringLiteral("TReportChoForm"));
}

} // namespace reports
