/*
 * Renders a prepared report as fixed-pitch text. Each page's non-empty text and rich-text items
 * are snapped to a character grid by rounding their millimetre positions, then pasted into a list
 * of lines. Pages are joined by form feeds, and write stores the result as UTF-8.
 */
#include "report/TextExporter.h"

#include "report/ExportFile.h"

#include <cmath>

namespace report {

namespace {

// Adds empty lines up to row and pads the line with spaces up to the end of the text, then
// overwrites those columns. For example, "abc" at column 5 on the line "ab" pads it to 8
// characters and fills columns 5 to 7.
void put(QStringList &lines, int row, int column, const QString &text, int width)
{
    while (lines.size() <= row)
        lines.append(QString());
    QString &line = lines[row];
    const QString clipped = text.left(std::max(width, 1));
    if (line.size() < column + clipped.size())
        line = line.leftJustified(column + clipped.size(), QLatin1Char(' '));
    line.replace(column, clipped.size(), clipped);
}

QString pageText(const PreparedPage &page)
{
    QStringList lines;
    for (const PreparedItem &item : page.items) {
        const ReportObject::Kind kind = item.source->kind;
        if ((kind != ReportObject::Kind::Text && kind != ReportObject::Kind::RichText) || item.text.isEmpty())
            continue;
        // Rounding to the nearest cell: a left edge at 12.7 mm gives 12.7 / 2.54 = 5, so column 5.
        const int width = static_cast<int>(std::floor(item.rectMm.width() / TextExporter::kColumnMm + 0.5));
        int column = static_cast<int>(std::floor(item.rectMm.left() / TextExporter::kColumnMm + 0.5));
        const int row = static_cast<int>(std::floor(item.rectMm.top() / TextExporter::kLineMm + 0.5));
        // Each line of a multi-line text goes to the next row down.
        const QStringList parts = item.text.split(QLatin1Char('\n'));
        for (int k = 0; k < parts.size(); ++k) {
            QString part = parts.at(k);
            if (item.source->hAlign == ReportObject::HAlign::Right)
                part = part.rightJustified(width, QLatin1Char(' '));
            else if (item.source->hAlign == ReportObject::HAlign::Center)
                part = QString((width - part.size()) / 2, QLatin1Char(' ')) + part;
            // The width passed is never less than the part, so a part wider than its frame is not
            // cut and may overwrite text to its right.
            put(lines, row + k, column, part, std::max(width, static_cast<int>(part.size())));
        }
    }
    // Trailing spaces are dropped, and every line, the last included, ends in CR LF.
    for (QString &line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

QString TextExporter::toText(const PreparedReport &report)
{
    QStringList pages;
    for (const PreparedPage &page : report.pages)
        pages.append(pageText(page));
    return pages.join(QLatin1Char('\f'));
}

void TextExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toText(report).toUtf8());
}

} // namespace report
