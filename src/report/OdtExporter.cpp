/*
 * Builds an OpenDocument text in which each prepared page becomes its own table. content declares
 * one automatic paragraph style that breaks the page before itself. For every page after the first
 * it writes an empty paragraph in that style before the page's table. toOdt wraps the XML with
 * OpenDocumentPackage, and write saves it through ExportFile.
 */
#include "report/OdtExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"
#include "report/OpenDocumentPackage.h"

#include <QXmlStreamWriter>

namespace report {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

QByteArray content(const PreparedReport &report)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeNamespace(kOffice, QStringLiteral("office"));
    w.writeNamespace(kText, QStringLiteral("text"));
    w.writeNamespace(kTable, QStringLiteral("table"));
    w.writeNamespace(kStyle, QStringLiteral("style"));
    w.writeNamespace(kFo, QStringLiteral("fo"));
    w.writeStartElement(kOffice, QStringLiteral("document-content"));
    w.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    // The PageBreak style named by the break paragraphs below is defined here once.
    w.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    w.writeStartElement(kStyle, QStringLiteral("style"));
    w.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("PageBreak"));
    w.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
    w.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
    w.writeAttribute(kFo, QStringLiteral("break-before"), QStringLiteral("page"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(kOffice, QStringLiteral("body"));
    w.writeStartElement(kOffice, QStringLiteral("text"));
    for (int p = 0; p < report.pages.size(); ++p) {
        // There is no break before the first page, so three pages give two break paragraphs.
        if (p > 0) {
            w.writeEmptyElement(kText, QStringLiteral("p"));
            w.writeAttribute(kText, QStringLiteral("style-name"), QStringLiteral("PageBreak"));
        }
        const QList<QStringList> rows = ExportTable::rows(report.pages.at(p));
        // Columns are counted per page, so tables of different pages may differ in width; at least
        // one column is declared.
        qsizetype columns = 1;
        for (const QStringList &row : rows)
            columns = std::max(columns, row.size());
        w.writeStartElement(kTable, QStringLiteral("table"));
        // Tables are named by 1-based page number: Page1, Page2, and so on.
        w.writeAttribute(kTable, QStringLiteral("name"), QStringLiteral("Page%1").arg(p + 1));
        w.writeEmptyElement(kTable, QStringLiteral("table-column"));
        w.writeAttribute(kTable, QStringLiteral("number-columns-repeated"), QString::number(columns));
        for (const QStringList &row : rows) {
            w.writeStartElement(kTable, QStringLiteral("table-row"));
            // Every row is padded to the page's column count. row.value(c) yields an empty string
            // past a row's end, and that still writes one empty paragraph.
            for (qsizetype c = 0; c < columns; ++c) {
                w.writeStartElement(kTable, QStringLiteral("table-cell"));
                // Every cell is typed as a string; numbers are not recognised here.
                w.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
                for (const QString &line : row.value(c).split(QLatin1Char('\n')))
                    w.writeTextElement(kText, QStringLiteral("p"), line);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Closes the text body and document-content elements that are still open.
    w.writeEndDocument();
    return xml;
}

} // namespace

QByteArray OdtExporter::toOdt(const PreparedReport &report)
{
    return OpenDocumentPackage::build(QStringLiteral("application/vnd.oasis.opendocument.text"), content(report));
}

void OdtExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toOdt(report));
}

} // namespace report
