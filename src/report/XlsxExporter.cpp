/*
 * Exports the report's rows as one XLSX worksheet through libxlsxwriter. The workbook is built as
 * a file in a temporary directory, closed, read back and handed to ExportFile::write for the
 * target path. Each cell that ExportTable::plainNumber accepts becomes a number, and other
 * non-empty texts become strings.
 */
#include "report/XlsxExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"
#include "report/ReportError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace report {

void XlsxExporter::write(const PreparedReport &report, const QString &path)
{
    // The library writes only to a named file; it is made aside and then written out whole.
    QTemporaryDir aside;
    if (!aside.isValid())
        throw ReportError(
            QStringLiteral("The workbook \"%1\" could not be created: %2").arg(path, aside.errorString()));
    const QString made = aside.filePath(QStringLiteral("workbook.xlsx"));
    // The path is converted with the local file-name encoding that the C library expects.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(made).constData());
    if (!workbook)
        throw ReportError(QStringLiteral("The workbook \"%1\" could not be created.").arg(path));
    // The name is cut to 31 characters before the forbidden characters are removed.
    const QByteArray sheetName =
        (report.tmpl && !report.tmpl->name.isEmpty() ? report.tmpl->name : QStringLiteral("Report"))
            .left(31)
            .remove(QRegularExpression(QStringLiteral(R"([\[\]:*?/\\])")))
            .toUtf8();
    // If nothing is left, null lets the library choose its default sheet name.
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.isEmpty() ? nullptr : sheetName.constData());
    const QList<QStringList> rows = ExportTable::rows(report);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            double number = 0;
            if (ExportTable::plainNumber(text, &number))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), number, nullptr);
            else if (!text.isEmpty())
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       text.toUtf8().constData(), nullptr);
        }
    }
    // Closing writes the file and frees the workbook; a failure code is turned into its library
    // message.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("The workbook \"%1\" could not be written: %2")
                              .arg(path, QString::fromLatin1(lxw_strerror(result))));
    // The temporary directory and its file are removed when aside goes out of scope, after this
    // read.
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The workbook \"%1\" could not be written: %2").arg(path, file.errorString()));
    ExportFile::write(path, file.readAll());
}

} // namespace report
