/*
 * Tests rich text, gradient fills and cross tables by preparing small templates against in-memory
 * data, then checking the prepared pages and the exported PDF. Local helpers build a single page
 * with equal margins, a band, a cross table of MATERIAL by MONTH, and a five-row delivery set.
 * Prepared pages are read back as grids through ExportTable::rows, and PDFs through external
 * tools, either as text or as a page image rendered by pdftoppm. Colours are compared by sampling
 * both the preview image and the PDF rendering at points given in millimetres.
 */
#include "ExternalTool.h"
#include "SampleTemplates.h"

#include "report/ExportFormat.h"
#include "report/ExportTable.h"
#include "report/ImageExporter.h"
#include "report/MemoryDataSource.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

ReportTemplate onePage(double widthMm, double heightMm, double marginMm = 0)
{
    ReportTemplate tmpl;
    tmpl.name = QStringLiteral("Objects");
    tmpl.page.paperWidthMm = widthMm;
    tmpl.page.paperHeightMm = heightMm;
    // All four margins take the same value; with the default 0, page millimetres equal band
    // millimetres, which the gradient probes rely on.
    tmpl.page.leftMarginMm = tmpl.page.topMarginMm = tmpl.page.rightMarginMm = tmpl.page.bottomMarginMm = marginMm;
    return tmpl;
}

Band band(Band::Kind kind, const QString &name, double heightMm, const QList<ReportObject> &objects = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.heightMm = heightMm;
    b.objects = objects;
    return b;
}

ReportObject crossTable(const QString &value, Aggregate::Function function)
{
    ReportObject cross;
    cross.kind = ReportObject::Kind::CrossTab;
    cross.name = QStringLiteral("Cross");
    // Rows are given as a bare expression and columns in bracket form; the tests expect both forms
    // to work.
    cross.crossRows = QStringLiteral("XSorgu.MATERIAL");
    cross.crossColumns = QStringLiteral("[XSorgu.MONTH]");
    cross.crossValue = value;
    cross.crossFunction = function;
    return cross;
}

MemoryDataSource deliveries()
{
    // Sand in Jan occurs twice, with 10 and 1, so each function shows how two records in one cell
    // combine: sum 11, count 2, maximum 10.
    return MemoryDataSource({QStringLiteral("MATERIAL"), QStringLiteral("MONTH"), QStringLiteral("NET")},
                            {{QStringLiteral("Sand"), QStringLiteral("Jan"), 10},
                             {QStringLiteral("Sand"), QStringLiteral("Feb"), 20},
                             {QStringLiteral("Gravel"), QStringLiteral("Jan"), 5},
                             {QStringLiteral("Sand"), QStringLiteral("Jan"), 1},
                             {QStringLiteral("Gravel"), QStringLiteral("Mar"), 7}});
}

QImage pdfPageImage(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    // -singlefile writes only the first page, as prefix.png rather than numbered files, which is
    // the name opened below; if no file is written, the QImage is null.
    test::runTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

TEST(RichTextObject, FormattedTextWithEscapedDataInPreviewAndPdf)
{
    ReportTemplate tmpl = onePage(120, 80, 5);
    ReportObject rich;
    rich.kind = ReportObject::Kind::RichText;
    rich.name = QStringLiteral("Rich");
    rich.widthMm = 100;
    rich.heightMm = 6;
    rich.text = QStringLiteral("<b>Plate</b> [XSorgu.PLATE] <i>checked</i>");
    // Notes copies Rich's settings, then moves 8 mm down, narrows to 30 mm and turns stretch on,
    // so its long sentence has to wrap over many lines.
    ReportObject notes = rich;
    notes.name = QStringLiteral("Notes");
    notes.yMm = 8;
    notes.widthMm = 30;
    notes.stretch = true;
    notes.text = QStringLiteral("<p>one two three four five six seven eight nine ten eleven twelve</p>");
    tmpl.bands.append(band(Band::Kind::ReportTitle, QStringLiteral("Title"), 14, {rich, notes}));
    tmpl.bands.append(band(Band::Kind::ReportSummary, QStringLiteral("End"), 5,
                           {test::textObject(QStringLiteral("After"), 0, 0, 50, 5, QStringLiteral("after"))}));
    // The value holds markup characters to show that data is escaped rather than read as tags.
    MemoryDataSource data({QStringLiteral("PLATE")}, {{QStringLiteral("<34 & X>")}});
    const PreparedReport report = ReportEngine().prepare(tmpl, data);
    const PreparedPage &page = report.pages.at(0);
    // Three items: Rich, Notes and the summary text.
    ASSERT_EQ(page.items.size(), 3);
    EXPECT_EQ(page.items.at(0).text, QStringLiteral("Plate <34 & X> checked"));
    // The data is shown as text, not read as markup.
    EXPECT_TRUE(page.items.at(0).richText.contains(QStringLiteral("&lt;34 &amp; X&gt;")));
    // The stretching text grows over several lines and pushes the next band down.
    const QRectF grown = page.items.at(1).rectMm;
    EXPECT_GT(grown.height(), 10);
    // The 0.01 mm tolerance absorbs rounding in the layout.
    EXPECT_GE(page.items.at(2).rectMm.top(), grown.bottom() - 0.01);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
    ExportFormat::write(report, QStringLiteral("pdf"), pdf);
    const QString text = test::pdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Plate <34 & X> checked"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("eleven"))) << text.toStdString();
    // pdffonts lists the fonts used; a bold face and an oblique or italic one show that the <b>
    // and <i> markup reached the PDF.
    const QString fonts = QString::fromUtf8(test::runTool(QStringLiteral("pdffonts"), {pdf}));
    EXPECT_TRUE(fonts.contains(QStringLiteral("Bold"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("Oblique")) || fonts.contains(QStringLiteral("Italic")))
        << fonts.toStdString();
}

TEST(GradientFill, BandsAndObjectsFadeBetweenTheirColoursInPreviewAndPdf)
{
    ReportTemplate tmpl = onePage(100, 100);
    ReportObject shade;
    shade.kind = ReportObject::Kind::Gradient;
    shade.name = QStringLiteral("Shade");
    shade.xMm = 50;
    shade.widthMm = 40;
    shade.heightMm = 40;
    shade.fillColor = Qt::black;
    shade.gradientColor = Qt::white;
    shade.gradientDirection = ReportObject::GradientDirection::Horizontal;
    Band title = band(Band::Kind::ReportTitle, QStringLiteral("Title"), 40, {shade});
    // The band fades from red at its top to blue at its bottom, while the object fades from black
    // at its left to white at its right.
    title.fillColor = Qt::red;
    title.gradientColor = Qt::blue;
    tmpl.bands.append(title);
    // The data source has no rows, yet the title band still prints once.
    MemoryDataSource data({QStringLiteral("X")}, {});
    const PreparedReport report = ReportEngine().prepare(tmpl, data);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gradient.pdf"));
    ExportFormat::write(report, QStringLiteral("pdf"), pdf);
    constexpr int kDpi = 72;
    const struct
    {
        const char *what;
        QImage image;
    } pages[] = {{"preview", ImageExporter::render(report.pages.at(0), kDpi)}, {"pdf", pdfPageImage(pdf, kDpi)}};
    const struct
    {
        const char *where;
        QPointF mm;
        QColor colour;
    } probes[] = {
        {"band top", {10, 1}, QColor(250, 0, 5)},
        {"band middle", {10, 20}, QColor(128, 0, 128)},
        {"band bottom", {10, 39}, QColor(5, 0, 250)},
        {"object left", {51, 20}, QColor(6, 6, 6)},
        {"object middle", {70, 20}, QColor(128, 128, 128)},
        {"object right", {89, 20}, QColor(249, 249, 249)},
        {"below the band", {10, 60}, QColor(255, 255, 255)},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.what);
        ASSERT_FALSE(page.image.isNull());
        for (const auto &probe : probes) {
            SCOPED_TRACE(probe.where);
            // Millimetres become pixels as mm × dpi / 25.4, then toPoint rounds; the object middle
            // (70, 20) lands at pixel (198, 57).
            const QColor seen = page.image.pixelColor((probe.mm * kDpi / 25.4).toPoint());
            // A tolerance of 16 per channel lets the two renderers differ slightly.
            EXPECT_NEAR(seen.red(), probe.colour.red(), 16);
            EXPECT_NEAR(seen.green(), probe.colour.green(), 16);
            EXPECT_NEAR(seen.blue(), probe.colour.blue(), 16);
        }
    }
}

TEST(CrossTable, RowsColumnsAndTotalsOfTheData)
{
    const struct
    {
        const char *name;
        ReportObject cross;
        QList<QStringList> expected;
    } cases[] = {
        {"sum",
         crossTable(QStringLiteral("XSorgu.NET"), Aggregate::Function::Sum),
         {{"", "Feb", "Jan", "Mar", "Total"},
          {"Gravel", "", "5", "7", "12"},
          {"Sand", "20", "11", "", "31"},
          {"Total", "20", "16", "7", "43"}}},
        {"count without a value",
         crossTable({}, Aggregate::Function::Count),
         {{"", "Feb", "Jan", "Mar", "Total"},
          {"Gravel", "", "1", "1", "2"},
          {"Sand", "1", "2", "", "3"},
          {"Total", "1", "3", "1", "5"}}},
        {"maximum",
         crossTable(QStringLiteral("XSorgu.NET"), Aggregate::Function::Max),
         {{"", "Feb", "Jan", "Mar", "Total"},
          {"Gravel", "", "5", "7", "7"},
          {"Sand", "20", "10", "", "20"},
          {"Total", "20", "10", "7", "20"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportTemplate tmpl = onePage(210, 297, 10);
        tmpl.bands.append(band(Band::Kind::ReportSummary, QStringLiteral("Summary"), 10, {c.cross}));
        MemoryDataSource data = deliveries();
        const PreparedReport report = ReportEngine().prepare(tmpl, data);
        // ExportTable::rows reads the prepared pages back as a grid of cell texts, headings
        // included.
        EXPECT_EQ(ExportTable::rows(report), c.expected);
    }

    ReportTemplate tmpl = onePage(210, 297, 10);
    tmpl.bands.append(band(Band::Kind::ReportSummary, QStringLiteral("Summary"), 10,
                           {crossTable(QStringLiteral("XSorgu.NET"), Aggregate::Function::Sum)}));
    MemoryDataSource data = deliveries();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cross.pdf"));
    ExportFormat::write(ReportEngine().prepare(tmpl, data), QStringLiteral("pdf"), pdf);
    const QString text = test::pdfPageText(pdf, 1);
    // Spacing between cells in the extracted text varies, so lines are matched with \s+; Sand's
    // empty Mar cell leaves no text, so 11 is followed directly by 31.
    for (const char *line : {R"(Feb\s+Jan\s+Mar\s+Total)", R"(Sand\s+20\s+11\s+31)", R"(Total\s+20\s+16\s+7\s+43)"})
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(line)).match(text).hasMatch()) << line << text.toStdString();
}

TEST(CrossTable, GrowsAcrossPagesRepeatingItsHeadings)
{
    // 60 rows and 12 columns of 25 x 6 mm cells on A4: six columns a block, 45 rows a page.
    QList<QVariantList> rows;
    // Index i fills one cell: row R(i mod 60), column C(i div 60), value i, with both labels
    // zero-padded to two digits; i = 61 gives R01, C01 and 61.
    for (int i = 0; i < 720; ++i)
        rows.append({QStringLiteral("R%1").arg(i % 60, 2, 10, QLatin1Char('0')),
                     QStringLiteral("C%1").arg(i / 60, 2, 10, QLatin1Char('0')), i});
    MemoryDataSource data({QStringLiteral("MATERIAL"), QStringLiteral("MONTH"), QStringLiteral("NET")}, rows);
    ReportTemplate tmpl = onePage(210, 297, 10);
    tmpl.bands.append(band(Band::Kind::ReportSummary, QStringLiteral("Summary"), 10,
                           {crossTable(QStringLiteral("XSorgu.NET"), Aggregate::Function::Sum)}));
    const PreparedReport report = ReportEngine().prepare(tmpl, data);
    // With the Total column there are 13 columns, split into blocks of at most six (6, 6, 1), and
    // with the Total row 61 rows, split 45 + 16; three blocks of two pages make six pages.
    ASSERT_EQ(report.pages.size(), 6);
    QHash<std::pair<QString, QString>, QString> cells;
    for (const PreparedPage &page : report.pages) {
        const QList<QStringList> grid = ExportTable::rows(page);
        ASSERT_GE(grid.size(), 2);
        const QStringList headings = grid.at(0);
        EXPECT_TRUE(headings.at(0).isEmpty());
        // Up to six value columns plus the row-heading column.
        EXPECT_LE(headings.size(), 7);
        for (const QStringList &row : grid.mid(1)) {
            ASSERT_EQ(row.size(), headings.size());
            for (qsizetype c = 1; c < row.size(); ++c) {
                const auto key = std::pair{row.at(0), headings.at(c)};
                // Headings repeat on each page, but no cell may appear on two pages.
                EXPECT_FALSE(cells.contains(key)) << "twice: " << row.at(0).toStdString();
                cells.insert(key, row.at(c));
            }
        }
        for (const PreparedItem &item : page.items)
            EXPECT_LE(item.rectMm.bottom(), 297 - 10 + 0.01);
    }
    // 61 × 13 = 793 cells: every data row and the Total row, each against every data column and
    // the Total column.
    EXPECT_EQ(cells.size(), 61 * 13);
    for (int i = 0; i < 720; ++i) {
        const auto key = std::pair{rows.at(i).at(0).toString(), rows.at(i).at(1).toString()};
        EXPECT_EQ(cells.value(key), QString::number(i)) << key.first.toStdString() << key.second.toStdString();
    }
    // The grand total sums 0 to 719, which is 719 × 720 / 2 = 258840.
    EXPECT_EQ(cells.value({QStringLiteral("Total"), QStringLiteral("Total")}), QString::number(719 * 720 / 2));
}

TEST(CrossTable, InAGroupFooterCoversItsGroupAndMissingExpressionsAreNamed)
{
    ReportTemplate tmpl = onePage(210, 297, 10);
    Band header = band(Band::Kind::GroupHeader, QStringLiteral("ByMaterial"), 6,
                       {test::textObject(QStringLiteral("Name"), 0, 0, 50, 6, QStringLiteral("[XSorgu.MATERIAL]"))});
    // A new group starts whenever MATERIAL changes; the rows below are already ordered by it.
    header.condition = QStringLiteral("XSorgu.MATERIAL");
    Band footer = band(Band::Kind::GroupFooter, QStringLiteral("ByMaterialEnd"), 10,
                       {crossTable(QStringLiteral("XSorgu.NET"), Aggregate::Function::Sum)});
    // The footer finds its header by the header's name.
    footer.group = header.name;
    tmpl.bands = {header, footer};
    MemoryDataSource data({QStringLiteral("MATERIAL"), QStringLiteral("MONTH"), QStringLiteral("NET")},
                          {{QStringLiteral("Gravel"), QStringLiteral("Jan"), 5},
                           {QStringLiteral("Gravel"), QStringLiteral("Mar"), 7},
                           {QStringLiteral("Sand"), QStringLiteral("Jan"), 10}});
    // Each group prints its name and then a cross table over its own rows only, which is why
    // Sand's table has no Mar column.
    EXPECT_EQ(ExportTable::rows(ReportEngine().prepare(tmpl, data)),
              (QList<QStringList>{{"Gravel"},
                                  {"", "Jan", "Mar", "Total"},
                                  {"Gravel", "5", "7", "12"},
                                  {"Total", "5", "7", "12"},
                                  {"Sand"},
                                  {"", "Jan", "Total"},
                                  {"Sand", "10", "10"},
                                  {"Total", "10", "10"}}));

    // Without a column expression, preparing must fail with a message that names the object and
    // its band.
    tmpl.bands[1].objects[0].crossColumns.clear();
    MemoryDataSource again = deliveries();
    try {
        ReportEngine().prepare(tmpl, again);
        // Reached only if prepare returned without throwing a ReportError.
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Object \"Cross\" in band \"ByMaterialEnd\": the cross table needs a "
                                 "row and a column expression"));
    }
}
