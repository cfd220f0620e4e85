/*
 * Writes the export table as UTF-8 text, one line per row ending in CR LF, with fields joined by
 * semicolons.
 */
#include "report/CsvExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"

namespace report {

namespace {

// Returns the text as it is unless it holds a separator, a quote or a line break. In that case it
// doubles the quotes and wraps the text, so a"b becomes "a""b".
QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray CsvExporter::toCsv(const PreparedReport &report)
{
    QString out;
    for (const QStringList &row : ExportTable::rows(report)) {
        QStringList fields;
        for (const QString &cell : row)
            fields.append(field(cell));
        // The last row ends with a line break too.
        out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void CsvExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toCsv(report));
}

} // namespace report
