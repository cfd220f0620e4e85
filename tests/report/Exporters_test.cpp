/*
 * Tests each export path of a prepared report: PDF, PNG/JPEG/GIF images, CSV, a dot-matrix
 * character grid, HTML, XLSX/ODT/ODS archives, DBF, RTF, binary XLS, and barcode painting.
 * listReport makes a two-page grouped list from a MemoryDataSource through ReportEngine and the
 * shared list template. smallReport makes a one-page ticket with texts on three lines, a check box
 * and characters that need escaping. Output is checked by reading it back: PDF text, unzip, the
 * test XlsReader and rtfText helpers, and Qt's image and XML readers. The ExportFile tests check
 * that failed writes are reported, that devices and FIFOs are written into rather than replaced,
 * and that a failed write leaves no partial files.
 */
#include "ExternalTool.h"
#include "RtfText.h"
#include "SampleTemplates.h"
#include "XlsReader.h"

#include "report/BarcodeRenderer.h"
#include "report/CsvExporter.h"
#include "report/DbfExporter.h"
#include "report/ExportFormat.h"
#include "report/ExportTable.h"
#include "report/GifEncoder.h"
#include "report/HtmlExporter.h"
#include "report/ImageExporter.h"
#include "report/MemoryDataSource.h"
#include "report/OdsExporter.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/RtfExporter.h"
#include "report/TextExporter.h"
#include "report/XlsExporter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>

#include <sys/stat.h>

using namespace report;

namespace {

// Rows are grouped 25 at a time (G0 for i 0–24) with NET = (i+1)·10. Group G0 therefore totals
// 10·(1+…+25) = 3250, and 60 rows give a grand total of 10·1830 = 18300, over two pages.
PreparedReport listReport(int rowCount)
{
    QList<QVariantList> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.append({QStringLiteral("G%1").arg(i / 25), QStringLiteral("34 TR %1").arg(i), (i + 1) * 10});
    MemoryDataSource data({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")}, rows);
    return ReportEngine().prepare(test::listTemplate(), data);
}

// A small ticket-like page: texts on three lines, one with a ";" and quotes, a check box.
PreparedReport smallReport(const QString &note = QStringLiteral("wet; \"sand\""))
{
    // The page has no margins, so the object positions below map straight onto the text grid and
    // table layout that the exporters build.
    ReportTemplate tmpl;
    tmpl.name = QStringLiteral("Fiş");
    tmpl.page.paperWidthMm = 100;
    tmpl.page.paperHeightMm = 60;
    tmpl.page.leftMarginMm = 0;
    tmpl.page.topMarginMm = 0;
    Band title;
    title.kind = Band::Kind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.heightMm = 30;
    title.objects.append(test::textObject(QStringLiteral("Plate"), 0, 0, 40, 5, QStringLiteral("[XSorgu.PLATE]")));
    // At x = 50 mm with 25.4 mm width, the text export places the net weight right-aligned in ten
    // 2.54 mm columns.
    ReportObject net = test::textObject(QStringLiteral("Net"), 50, 0, 25.4, 5, QStringLiteral("[XSorgu.NET]"));
    net.hAlign = ReportObject::HAlign::Right;
    title.objects.append(net);
    // x = 10.16 mm is four 2.54 mm columns and y = 8.47 mm is two 4.23 mm lines, giving the note's
    // four leading spaces on the third text line.
    title.objects.append(test::textObject(QStringLiteral("Note"), 10.16, 8.47, 80, 5, QStringLiteral("[XSorgu.NOTE]")));
    ReportObject printed;
    printed.kind = ReportObject::Kind::CheckBox;
    printed.name = QStringLiteral("Printed");
    printed.xMm = 0;
    printed.yMm = 16.93;
    printed.widthMm = 4;
    printed.heightMm = 4;
    // PRINTED is 'E', so the check box is ticked. CSV, RTF and XLS show it as "X" in front of the
    // label on the same line.
    printed.text = QStringLiteral("[XSorgu.PRINTED == 'E']");
    title.objects.append(printed);
    title.objects.append(
        test::textObject(QStringLiteral("Label"), 10.16, 16.93, 30, 5, QStringLiteral("Çıktı <alındı>")));
    tmpl.bands.append(title);
    MemoryDataSource data(
        {QStringLiteral("PLATE"), QStringLiteral("NET"), QStringLiteral("NOTE"), QStringLiteral("PRINTED")},
        {{QStringLiteral("34 ABC 12"), 15420, note, QStringLiteral("E")}});
    return ReportEngine().prepare(tmpl, data);
}

// A failed open is recorded as a test failure, and the empty file text is returned so the test can
// go on.
QString readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The decoded image is converted to RGB32 so it compares pixel for pixel with onPalette's output.
QImage decodeGif(const QByteArray &gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The colours a GIF of the image must show: the image on the encoder's palette.
QImage onPalette(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        .convertToFormat(QImage::Format_RGB32);
}

// Counts pixels whose grey value is below 128. The tests use this to check that a page or barcode
// actually has ink on it.
int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

} // namespace

TEST(PdfExport, PagesAndTextsReadBack)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // 60 rows need two pages, which the PDF must keep.
    const PreparedReport report = listReport(60);
    ASSERT_EQ(report.pages.size(), 2);
    ExportFormat::write(report, QStringLiteral("pdf"), pdf);
    EXPECT_EQ(test::pdfPageCount(pdf), 2);
    const QString first = test::pdfPageText(pdf, 1);
    const QString second = test::pdfPageText(pdf, 2);
    for (const QString &expected :
         {QStringLiteral("Weighing list"), QStringLiteral("Group G0"), QStringLiteral("34 TR 0"),
          QStringLiteral("Group total 3250 of 25"), QStringLiteral("Page 1 of 2")})
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString();
    for (const QString &expected : {QStringLiteral("Plate / Net"), QStringLiteral("34 TR 59"),
                                    QStringLiteral("Grand total 18300"), QStringLiteral("Page 2 of 2")})
        EXPECT_TRUE(second.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Weighing list")));
    // Rows keep their order down the page: plate and net weight on one line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(34 TR 1\s+20\n)")).match(first).hasMatch()) << first.toStdString();
}

TEST(PdfExport, UnwritablePathIsReported)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so opening the file fails and must surface as a
    // ReportError.
    EXPECT_THROW(
        ExportFormat::write(smallReport(), QStringLiteral("pdf"), dir.filePath(QStringLiteral("no/such/dir.pdf"))),
        ReportError);
}

TEST(ImageExport, OneImagePerPageAtTheRequestedResolution)
{
    QTemporaryDir dir;
    const struct
    {
        const char *format;
        QString name;
    } cases[] = {{"png", QStringLiteral("page.png")}, {"jpeg", QStringLiteral("page.jpg")}};
    const PreparedReport report = listReport(60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        // write returns the files it wrote: one per page for image formats.
        const QStringList files = ExportFormat::write(report, QString::fromLatin1(c.format), dir.filePath(c.name));
        ASSERT_EQ(files.size(), 2);
        for (const QString &file : files) {
            QImage image(file);
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            // A4 at 150 dpi is 210/25.4·150 ≈ 1240 by 297/25.4·150 ≈ 1754 pixels.
            EXPECT_NEAR(image.width(), 210 / 25.4 * 150, 1);
            EXPECT_NEAR(image.height(), 297 / 25.4 * 150, 1);
            EXPECT_GT(darkPixels(image), 1000);
        }
    }
}

TEST(CsvExport, RowsSeparatedBySemicolonsAndQuotedWhenNeeded)
{
    // Each text line of the page becomes one CSV row, ended by CRLF. A field holding ";" or a
    // quote is quoted, with inner quotes doubled. The ticked check box appears as "X".
    EXPECT_EQ(QString::fromUtf8(CsvExporter::toCsv(smallReport())),
              QStringLiteral("34 ABC 12;15420\r\n\"wet; \"\"sand\"\"\"\r\nX;Çıktı <alındı>\r\n"));
}

TEST(TextExport, CharacterGridForDotMatrixPrinters)
{
    // Objects sit on 2.54 mm columns and 4.23 mm lines; the net weight is right-aligned in
    // its ten columns starting at column 20 (50 mm).
    EXPECT_EQ(TextExporter::toText(smallReport()),
              QStringLiteral("34 ABC 12                15420\r\n"
                             "\r\n"
                             "    wet; \"sand\"\r\n"
                             "\r\n"
                             "    Çıktı <alındı>\r\n"));
    // Pages are separated by one form feed, so two pages give exactly one.
    const QString twoPages = TextExporter::toText(listReport(60));
    EXPECT_EQ(twoPages.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(twoPages.section(QLatin1Char('\f'), 1).contains(QStringLiteral("Page 2 of 2")));
}

TEST(HtmlExport, PagesAndEscapedTexts)
{
    const QString html = HtmlExporter::toHtml(listReport(60));
    // Each page is one element with class "page". Text is HTML-escaped, the check box is embedded
    // as a base64 PNG, and the title comes from the template name.
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral(">Grand total 18300<")));
    const QString small = HtmlExporter::toHtml(smallReport());
    EXPECT_TRUE(small.contains(QStringLiteral(">Çıktı &lt;alındı&gt;<")));
    EXPECT_TRUE(small.contains(QStringLiteral("wet; &quot;sand&quot;")));
    EXPECT_TRUE(small.contains(QStringLiteral("data:image/png;base64,")));
    EXPECT_TRUE(small.contains(QStringLiteral("<title>Fiş</title>")));
}

TEST(OfficeExport, XlsxAndOdtAreArchivesWithTheRows)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    const QString odt = dir.filePath(QStringLiteral("r.odt"));
    ExportFormat::write(smallReport(), QStringLiteral("xlsx"), xlsx);
    ExportFormat::write(smallReport(), QStringLiteral("odt"), odt);
    // unzip -tq tests the integrity of each archive before its entries are read.
    test::runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), xlsx});
    test::runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), odt});
    const QString sheet = QString::fromUtf8(test::runTool(
        QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}));
    const QString strings = QString::fromUtf8(
        test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}));
    // 15420 is stored as a numeric cell in B1, while texts go into the shared string table.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B1\"><v>15420</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("34 ABC 12")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Çıktı &lt;alındı&gt;")));
    EXPECT_EQ(test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("mimetype")}),
              QByteArray("application/vnd.oasis.opendocument.text"));
    const QString content = QString::fromUtf8(
        test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")}));
    EXPECT_TRUE(content.contains(QStringLiteral("<text:p>wet; &quot;sand&quot;</text:p>"))) << content.toStdString();
    // The ticket has three text lines, so the ODT table has three rows.
    EXPECT_EQ(content.count(QStringLiteral("<table:table-row>")), 3);
    // OpenDocument readers look for the media type as the first, uncompressed entry.
    QFile file(odt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A ZIP local file header is 30 bytes long, followed by the entry's name. The first entry's
    // name is therefore bytes 30–37.
    EXPECT_EQ(file.read(38).mid(30), QByteArray("mimetype"));
}

TEST(DbfExport, HeaderFieldsAndRecords)
{
    // The date is passed in so the header is predictable. Bytes 1–3 hold years since 1900, the
    // month and the day: 126 = 0x7e, 12 = 0x0c, 13 = 0x0d.
    const QByteArray dbf = DbfExporter::toDbf(smallReport(), QDate(2026, 12, 13));
    ASSERT_GT(dbf.size(), 32);
    EXPECT_EQ(dbf.at(0), 0x03);
    EXPECT_EQ(dbf.mid(1, 3), QByteArray("\x7e\x0c\x0d"));
    // The record count at offset 4 is 3, one record per text line of the ticket.
    EXPECT_EQ(qFromLittleEndian<quint32>(dbf.constData() + 4), 3u);
    const int headerSize = qFromLittleEndian<quint16>(dbf.constData() + 8);
    const int recordSize = qFromLittleEndian<quint16>(dbf.constData() + 10);
    // The header is 32 bytes, plus one 32-byte descriptor per field, plus a 0x0D terminator. Two
    // fields give 97 bytes.
    EXPECT_EQ(headerSize, 32 + 2 * 32 + 1);
    // A field's width sits at byte 16 of its descriptor. Each width is the longest UTF-8 text in
    // that column: the 11-byte note for F1, and the label for the second field.
    const int width1 = static_cast<unsigned char>(dbf.at(32 + 16));
    const int width2 = static_cast<unsigned char>(dbf.at(64 + 16));
    EXPECT_EQ(dbf.mid(32, 2), QByteArray("F1"));
    EXPECT_EQ(dbf.at(32 + 11), 'C');
    EXPECT_EQ(width1, QStringLiteral("wet; \"sand\"").toUtf8().size());
    EXPECT_EQ(width2, QStringLiteral("Çıktı <alındı>").toUtf8().size());
    // Each record starts with a one-byte deletion flag, followed by the fields.
    EXPECT_EQ(recordSize, 1 + width1 + width2);
    EXPECT_EQ(dbf.at(headerSize - 1), 0x0D);
    // The file holds the header, the three records and a final 0x1A end-of-file byte.
    EXPECT_EQ(dbf.size(), headerSize + 3 * recordSize + 1);
    EXPECT_EQ(dbf.mid(headerSize, 1 + width1).trimmed(), QByteArray("34 ABC 12"));
    // The label is the second field of the third record, at headerSize + 2·recordSize + 1 +
    // width1.
    EXPECT_EQ(dbf.mid(headerSize + 2 * recordSize + 1 + width1, width2), QStringLiteral("Çıktı <alındı>").toUtf8());
    EXPECT_EQ(dbf.back(), '\x1A');
}

TEST(ExportFormat, UnknownFormatIsRejected)
{
    QTemporaryDir dir;
    // "docx" is not a known format name, so write throws instead of producing a file.
    EXPECT_THROW(ExportFormat::write(smallReport(), QStringLiteral("docx"), dir.filePath(QStringLiteral("r.docx"))),
                 ReportError);
}

TEST(Barcode, EncodesOrExplainsWhyNot)
{
    const struct
    {
        int symbology;
        QString data;
        bool valid;
    } cases[] = {{20, QStringLiteral("MAL02-000123"), true},
                 {58, QStringLiteral("https://x/123"), true},
                 {13, QStringLiteral("12345678901A"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(BarcodeRenderer::check(c.symbology, c.data).isEmpty(), c.valid);
    }
    // The barcode is painted over a white 400×200 image. Between 20 % and 80 % dark pixels shows
    // that bars were drawn without filling the whole area.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BarcodeRenderer::paint(painter, QRectF(0, 0, 400, 200), 20, QStringLiteral("000123"), true);
    }
    const int dark = darkPixels(image);
    EXPECT_GT(dark, 400 * 200 / 5);
    EXPECT_LT(dark, 400 * 200 * 4 / 5);
}

TEST(ExportFile, EveryFormatReportsAFailedWriteAndKeepsADeviceADevice)
{
    // Writes to /dev/full fail as on a full disk (ENOSPC).
    const PreparedReport report = smallReport();
    // Writing to /dev/full fails with ENOSPC, and every format must turn that failure into a
    // ReportError naming the path.
    for (const QString &format : ExportFormat::names()) {
        SCOPED_TRACE(format.toStdString());
        try {
            ExportFormat::write(report, format, QStringLiteral("/dev/full"));
            ADD_FAILURE() << "no error";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"/dev/full\" could not be written")))
                << e.message().toStdString();
        }
        // Writing to /dev/null must succeed and leave it a character device, so the exporter must
        // not replace the target with a new regular file.
        ExportFormat::write(report, format, QStringLiteral("/dev/null"));
        struct stat info = {};
        ASSERT_EQ(::stat("/dev/null", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

TEST(ExportFile, AFifoIsWrittenIntoNotReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const PreparedReport report = smallReport();
    for (const char *format : {"pdf", "csv"}) {
        SCOPED_TRACE(format);
        // Opening a FIFO for reading blocks until a writer opens it. The reader runs in its own
        // thread, and only receives data if write opens the FIFO itself.
        auto reader = std::async(std::launch::async, [&fifo] {
            QFile in(fifo);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        });
        ExportFormat::write(report, QString::fromLatin1(format), fifo);
        const QByteArray received = reader.get();
        EXPECT_TRUE(received.startsWith(qstrcmp(format, "pdf") == 0 ? "%PDF" : "34 ABC 12"))
            << received.left(20).toStdString();
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        // The FIFO is still a FIFO after each write, not a regular file renamed over it.
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
    // QDir::System also lists FIFOs. Only out.pdf remains, so no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.pdf")});
}

TEST(ExportFile, AFailedWriteLeavesTheOldFileAndNoLeftovers)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ticket.png"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // A folder where the file should go cannot be written; nothing else is touched.
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    // A folder stands where the PDF should go, so the write throws and the folder stays in place.
    EXPECT_THROW(ExportFormat::write(smallReport(), QStringLiteral("pdf"), folder), ReportError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The single-page PNG replaces the "old picture" file with a valid image.
    ExportFormat::write(smallReport(), QStringLiteral("png"), target);
    EXPECT_FALSE(QImage(target).isNull());
    // Exactly two entries remain: the folder and the new ticket image, with no leftover temporary
    // files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{QStringLiteral("folder.pdf"), QStringLiteral("ticket.png")}));
}

TEST(RtfExport, TablesOfTheRowsWithEscapesAndPageBreaks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.rtf"));
    // Braces, a backslash and non-ASCII letters in the note exercise RTF escaping.
    ExportFormat::write(smallReport(QStringLiteral("{wet} \\ şişe")), QStringLiteral("rtf"), path);
    const QString rtf = readFile(path);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi"))) << rtf.toStdString();
    // 60 x 100 mm portrait paper, no left or top margin.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\paperw3402\\paperh5669\\margl0\\margt0"))) << rtf.toStdString();
    // rtfText gives each cell followed by a tab and each row followed by a newline. The rows of
    // one page are followed by an empty line.
    EXPECT_EQ(test::rtfText(rtf.toLatin1()),
              QStringLiteral("34 ABC 12\t15420\t\n{wet} \\ şişe\t\nX\tÇıktı <alındı>\t\n\n"));
    const QString twoPages = test::rtfText(RtfExporter::toRtf(listReport(60)).toLatin1());
    // Two pages are separated by a single page break, read back as one form feed.
    EXPECT_EQ(twoPages.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(twoPages.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("34 TR 1\t20\t\n")));
    EXPECT_TRUE(twoPages.section(QLatin1Char('\f'), 1).contains(QStringLiteral("Page 2 of 2")));
}

TEST(GifExport, PagesDecodeToTheRenderedPixels)
{
    QTemporaryDir dir;
    const PreparedReport report = listReport(60);
    const QStringList files = ExportFormat::write(report, QStringLiteral("gif"), dir.filePath(QStringLiteral("p.gif")));
    // Each page goes to its own file, numbered after the requested name: p.gif becomes p_1.gif and
    // p_2.gif.
    ASSERT_EQ(files, (QStringList{dir.filePath(QStringLiteral("p_1.gif")), dir.filePath(QStringLiteral("p_2.gif"))}));
    for (int p = 0; p < files.size(); ++p) {
        SCOPED_TRACE(p);
        const QByteArray gif = readBytes(files.at(p));
        EXPECT_TRUE(gif.startsWith("GIF89a"));
        // 0x3B is the GIF trailer byte that ends the stream.
        EXPECT_EQ(gif.back(), '\x3B');
        const QImage decoded = decodeGif(gif);
        EXPECT_NEAR(decoded.width(), 210 / 25.4 * 150, 1);
        EXPECT_NEAR(decoded.height(), 297 / 25.4 * 150, 1);
        EXPECT_GT(darkPixels(decoded), 1000);
        // The decoded page must equal the 150 dpi render reduced to the palette exactly as
        // onPalette does it, so no pixel is lost or changed by the encoder.
        EXPECT_TRUE(decoded == onPalette(ImageExporter::render(report.pages.at(p), 150)));
    }
}

TEST(GifExport, EncoderKeepsEveryPixelOfImagesWithFewAndManyColours)
{
    // Builds an RGB32 image of the given size by calling colour for every pixel.
    const auto make = [](int width, int height, const std::function<QRgb(int, int)> &colour) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, colour(x, y));
        }
        return image;
    };
    const struct
    {
        const char *name;
        QImage image;
    } cases[] = {
        {"one pixel", make(1, 1, [](int, int) { return qRgb(10, 20, 30); })},
        {"two colours in runs",
         make(333, 77, [](int x, int y) { return (x / 5 + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); })},
        // Noise fills the code table many times over, so the encoder restarts it.
        {"256 greys in noise",
         make(400, 300,
              [](int x, int y) {
                  // Neighbouring pixels get unrelated greys. For (1, 0), v = 7919 % 256 = 239.
                  const int v = (x * 7919 + y * 104729) % 256;
                  return qRgb(v, v, v);
              })},
        {"more colours than a palette holds", make(256, 256, [](int x, int y) { return qRgb(x, y, (x + y) / 2); })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded = decodeGif(GifEncoder::encode(c.image));
        ASSERT_EQ(decoded.size(), c.image.size());
        EXPECT_TRUE(decoded == onPalette(c.image));
    }
}

TEST(XlsExport, CompoundFileWithTheCellsAsTextsAndNumbers)
{
    const QByteArray xls = XlsExporter::toXls(smallReport());
    // The file starts with the compound document signature and consists of whole 512-byte sectors.
    EXPECT_TRUE(xls.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(xls.size() % 512, 0);
    const QList<test::XlsReader::Sheet> sheets = test::XlsReader::sheets(xls);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).name, QStringLiteral("Fiş"));
    // Cells are keyed by (column, row). The net weight must come back as a double, and all other
    // cells as text.
    const QHash<QPoint, QVariant> expected{
        {{0, 0}, QStringLiteral("34 ABC 12")},      {{1, 0}, 15420.0},
        {{0, 1}, QStringLiteral("wet; \"sand\"")},  {{0, 2}, QStringLiteral("X")},
        {{1, 2}, QStringLiteral("Çıktı <alındı>")},
    };
    EXPECT_EQ(sheets.at(0).cells, expected);
    EXPECT_EQ(sheets.at(0).cells.value({1, 0}).typeId(), QMetaType::Double);
}

TEST(XlsExport, LongStringTablesContinueAndLongListsTakeFurtherSheets)
{
    // Thousands of distinct plates need a string table longer than one record.
    const PreparedReport long1 = listReport(3000);
    // ExportTable::rows gives the same table the exporter writes. Each non-empty cell must come
    // back as a number when plainNumber parses it, and as text otherwise.
    const QList<QStringList> rows = ExportTable::rows(long1);
    const QList<test::XlsReader::Sheet> sheets = test::XlsReader::sheets(XlsExporter::toXls(long1));
    ASSERT_EQ(sheets.size(), 1);
    int plates = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            double number = 0;
            const QString &text = rows.at(r).at(c);
            if (text.isEmpty())
                continue;
            plates += text.startsWith(QStringLiteral("34 TR "));
            EXPECT_EQ(sheets.at(0).cells.value({c, r}),
                      ExportTable::plainNumber(text, &number) ? QVariant(number) : QVariant(text))
                << r << "," << c;
        }
    }
    // All 3000 distinct plates reach the sheet, which means the string table carried on past its
    // first record.
    EXPECT_EQ(plates, 3000);

    // One text per row, more rows than a sheet holds.
    const ReportObject cell = test::textObject(QStringLiteral("Row"), 0, 0, 20, 1, {});
    PreparedReport many;
    many.pages.append(PreparedPage{});
    // One item per row at y = r produces kMaxRows + 10 rows. The last row of the first sheet holds
    // "r65535", so the first sheet is full at kMaxRows and the remaining 10 rows go to a second
    // sheet.
    for (int r = 0; r < XlsExporter::kMaxRows + 10; ++r)
        many.pages[0].items.append(PreparedItem{&cell, QRectF(0, r, 20, 1), QStringLiteral("r%1").arg(r), false, {}});
    const QList<test::XlsReader::Sheet> split = test::XlsReader::sheets(XlsExporter::toXls(many));
    ASSERT_EQ(split.size(), 2);
    // This report has no template to take a name from, and the sheets are named "Report 1" and
    // "Report 2".
    EXPECT_EQ(split.at(0).name, QStringLiteral("Report 1"));
    EXPECT_EQ(split.at(1).name, QStringLiteral("Report 2"));
    EXPECT_EQ(split.at(0).cells.size(), XlsExporter::kMaxRows);
    EXPECT_EQ(split.at(0).cells.value({0, XlsExporter::kMaxRows - 1}), QStringLiteral("r65535"));
    EXPECT_EQ(split.at(1).cells.size(), 10);
    EXPECT_EQ(split.at(1).cells.value({0, 9}), QStringLiteral("r65545"));
}

TEST(OdsExport, SpreadsheetArchiveWithTextAndNumberCells)
{
    QTemporaryDir dir;
    const QString ods = dir.filePath(QStringLiteral("r.ods"));
    ExportFormat::write(smallReport(), QStringLiteral("ods"), ods);
    test::runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), ods});
    // As in the ODT test, the first ZIP entry's name starts at byte 30 and must be "mimetype".
    EXPECT_EQ(readBytes(ods).mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("mimetype")}),
              QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    EXPECT_TRUE(
        test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("META-INF/manifest.xml")})
            .contains("manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\""));
    QXmlStreamReader xml(
        test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("content.xml")}));
    QStringList tables;
    QList<QStringList> rows;
    QStringList numbers;
    // Walks content.xml and collects the table names, the cell texts of each row, and the
    // office:value of every float cell.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.qualifiedName() == QLatin1String("table:table"))
            tables << xml.attributes().value(QStringLiteral("table:name")).toString();
        else if (xml.qualifiedName() == QLatin1String("table:table-row"))
            rows.append(QStringList());
        else if (xml.qualifiedName() == QLatin1String("table:table-cell")) {
            if (xml.attributes().value(QStringLiteral("office:value-type")) == QLatin1String("float"))
                numbers << xml.attributes().value(QStringLiteral("office:value")).toString();
            // readElementText with IncludeChildElements takes the text from the paragraph nested
            // inside the cell.
            rows.last().append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(tables, QStringList{QStringLiteral("Fiş")});
    EXPECT_EQ(rows,
              (QList<QStringList>{{QStringLiteral("34 ABC 12"), QStringLiteral("15420")},
                                  {QStringLiteral("wet; \"sand\"")},
                                  {QStringLiteral("X"), QStringLiteral("Çıktı <alındı>")}}));
    // Only 15420 is written as a float cell; the other cells are text.
    EXPECT_EQ(numbers, QStringList{QStringLiteral("15420")});
}
