/*
 * Writes a prepared report as RTF: one paper and margin setting from the template, then for each
 * page a table of ExportTable's rows, with a page break between pages. All report text goes
 * through escaped and the fixed markup is ASCII, so the Latin-1 conversion in write loses no
 * characters.
 */
#include "report/RtfExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"

namespace report {

namespace {

// 1440 twips to the inch over 25.4 mm to the inch; for example 210 mm is about 11905.5 twips,
// rounded to 11906.
constexpr double kTwipsPerMm = 1440 / 25.4;

int twips(double mm)
{
    return qRound(mm * kTwipsPerMm);
}

// Control characters of RTF are escaped; anything beyond ASCII goes as a signed 16-bit
// \u code with "?" for readers that know no Unicode.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (u == '\t')
            out += QStringLiteral("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

} // namespace

QString RtfExporter::toRtf(const PreparedReport &report)
{
    // A report without a template is laid out on default page settings.
    const PageSettings page = report.tmpl ? report.tmpl->page : PageSettings{};
    const QSizeF paper = page.pageSizeMm();
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n");
    rtf +=
        QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margt%4\\margr%5\\margb%6%7\n")
            .arg(twips(paper.width()))
            .arg(twips(paper.height()))
            .arg(twips(page.leftMarginMm))
            .arg(twips(page.topMarginMm))
            .arg(twips(page.rightMarginMm))
            .arg(twips(page.bottomMarginMm))
            .arg(page.orientation == PageSettings::Orientation::Landscape ? QStringLiteral("\\landscape") : QString());
    // All cell widths come from the page width inside the margins.
    const int bodyTwips = twips(page.bodyWidthMm());
    for (int p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            rtf += QStringLiteral("\\page\n");
        for (const QStringList &row : ExportTable::rows(report.pages.at(p))) {
            // A row without cells still gets one empty cell, which also keeps the division below
            // away from zero.
            const qsizetype cells = std::max<qsizetype>(1, row.size());
            // \trgaph57 sets half the space between cells to 57 twips, about 1 mm.
            rtf += QStringLiteral("\\trowd\\trgaph57");
            // \cellx gives each cell's right edge from the body's left edge. A 10800-twip body
            // with three cells gets 3600, 7200 and 10800, so the last edge meets the body width
            // exactly.
            for (qsizetype c = 1; c <= cells; ++c)
                rtf += QStringLiteral("\\cellx%1").arg(bodyTwips * c / cells);
            // \fs20 counts half-points, so cells are set in 10 pt of font 0.
            rtf += QStringLiteral("\n\\pard\\intbl\\f0\\fs20 ");
            for (qsizetype c = 0; c < cells; ++c)
                rtf += escaped(row.value(c)) + QStringLiteral("\\cell ");
            rtf += QStringLiteral("\\row\n");
        }
    }
    // Ends with a paragraph outside the table, so the document does not close inside a table row.
    rtf += QStringLiteral("\\pard\\par}\n");
    return rtf;
}

void RtfExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toRtf(report).toLatin1());
}

} // namespace report
