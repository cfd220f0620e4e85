/*
 * Builds an OpenDocument spreadsheet from the report's table rows. content flattens the report
 * with ExportTable::rows into one sheet and writes each text as a cell, typing the cells that
 * plainNumber accepts as floats. toOds wraps the XML in OpenDocumentPackage's zip container, and
 * write saves it through ExportFile.
 */
#include "report/OdsExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"
#include "report/OpenDocumentPackage.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace report {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");

QByteArray content(const PreparedReport &report)
{
    const QList<QStringList> rows = ExportTable::rows(report);
    // At least one column is declared even for an empty report; a row of 3 cells and a row of 5
    // cells give 5.
    qsizetype columns = 1;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeNamespace(kOffice, QStringLiteral("office"));
    w.writeNamespace(kText, QStringLiteral("text"));
    w.writeNamespace(kTable, QStringLiteral("table"));
    w.writeStartElement(kOffice, QStringLiteral("document-content"));
    w.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(kOffice, QStringLiteral("body"));
    w.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
    w.writeStartElement(kTable, QStringLiteral("table"));
    w.writeAttribute(kTable, QStringLiteral("name"),
                     report.tmpl && !report.tmpl->name.isEmpty() ? report.tmpl->name : QStringLiteral("Report"));
    w.writeEmptyElement(kTable, QStringLiteral("table-column"));
    // A single repeated column element covers the widest row; shorter rows just end early, with no
    // padding cells.
    w.writeAttribute(kTable, QStringLiteral("number-columns-repeated"), QString::number(columns));
    for (const QStringList &row : rows) {
        w.writeStartElement(kTable, QStringLiteral("table-row"));
        for (const QString &text : row) {
            w.writeStartElement(kTable, QStringLiteral("table-cell"));
            double number = 0;
            if (ExportTable::plainNumber(text, &number)) {
                w.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("float"));
                // 17 significant digits let the double be read back exactly.
                w.writeAttribute(kOffice, QStringLiteral("value"), QString::number(number, 'g', 17));
            } else if (!text.isEmpty()) {
                w.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
            }
            // Each line of a multi-line text becomes its own text:p paragraph. An empty text
            // leaves the cell with no value type and no content.
            if (!text.isEmpty()) {
                for (const QString &line : text.split(QLatin1Char('\n')))
                    w.writeTextElement(kText, QStringLiteral("p"), line);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // writeEndDocument closes every element still open: the table, spreadsheet, body and
    // document-content.
    w.writeEndDocument();
    return xml;
}

} // namespace

QByteArray OdsExporter::toOds(const PreparedReport &report)
{
    return OpenDocumentPackage::build(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                                      content(report));
}

void OdsExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toOds(report));
}

} // namespace report
