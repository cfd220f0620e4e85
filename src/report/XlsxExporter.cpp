#include "report/XlsxExporter.h"

#include "report/ExportTable.h"
#include "report/ReportError.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

namespace report {

namespace {

bool plainNumber(const QString &text, double *value)
{
    static const QRegularExpression kNumber(QStringLiteral(R"(^-?(0|[1-9][0-9]{0,14})(\.[0-9]+)?$)"));
    if (!kNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok;
}

} // namespace

void XlsxExporter::write(const PreparedReport &report, const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        throw ReportError(QStringLiteral("The workbook \"%1\" could not be created.").arg(path));
    const QByteArray sheetName =
        (report.tmpl && !report.tmpl->name.isEmpty() ? report.tmpl->name : QStringLiteral("Report"))
            .left(31)
            .remove(QRegularExpression(QStringLiteral(R"([\[\]:*?/\\])")))
            .toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.isEmpty() ? nullptr : sheetName.constData());
    const QList<QStringList> rows = ExportTable::rows(report);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            double number = 0;
            if (plainNumber(text, &number))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), number, nullptr);
            else if (!text.isEmpty())
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       text.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("The workbook \"%1\" could not be written: %2")
                              .arg(path, QString::fromLatin1(lxw_strerror(result))));
}

} // namespace report
