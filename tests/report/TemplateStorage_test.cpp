/*
 * Tests how report templates are stored: as JSON text, gzip-compressed by default, saved to and
 * loaded from files. Broken, mistyped, out-of-range, looping or oversized input must be refused
 * with a ReportError whose message says where and why. Each test writes bytes through
 * TemplateStorage, TemplateJson or GzipCodec. It then either compares the loaded template with the
 * one written, or catches the error and checks its message.
 */
#include "SampleTemplates.h"

#include "report/GzipCodec.h"
#include "report/ReportError.h"
#include "report/TemplateJson.h"
#include "report/TemplateStorage.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

TEST(TemplateStorage, CompressedStreamIsGzipAndLoadsBackEqual)
{
    const ReportTemplate tmpl = test::richTemplate();
    const QByteArray stored = TemplateStorage::save(tmpl);
    ASSERT_GE(stored.size(), 2);
    // Gzip streams begin with the bytes 1F 8B.
    EXPECT_EQ(static_cast<unsigned char>(stored.at(0)), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(stored.at(1)), 0x8B);
    EXPECT_EQ(TemplateStorage::load(stored), tmpl);
}

TEST(TemplateStorage, PlainStreamLoads)
{
    const ReportTemplate tmpl = test::richTemplate();
    // Passing false skips compression, leaving plain JSON that load also accepts.
    const QByteArray plain = TemplateStorage::save(tmpl, false);
    EXPECT_TRUE(plain.startsWith('{'));
    EXPECT_EQ(TemplateStorage::load(plain), tmpl);
}

TEST(TemplateStorage, DefaultsAreLeftOutOfTheText)
{
    ReportTemplate tmpl;
    Band band;
    band.objects.append(ReportObject{});
    tmpl.bands.append(band);
    // A template left at its defaults writes no fontSize or paperWidth; reading supplies the
    // defaults again, such as 210 mm paper width and 10 mm margins.
    const QByteArray text = TemplateJson::write(tmpl);
    EXPECT_FALSE(text.contains("fontSize"));
    EXPECT_FALSE(text.contains("paperWidth"));
    const ReportTemplate back = TemplateJson::read(text);
    EXPECT_EQ(back, tmpl);
    EXPECT_DOUBLE_EQ(back.page.paperWidthMm, 210);
    EXPECT_DOUBLE_EQ(back.page.leftMarginMm, 10);
}

TEST(TemplateStorage, GzipToolReadsTheStoredStream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.fr4"));
    const ReportTemplate tmpl = test::richTemplate();
    TemplateStorage::saveToFile(tmpl, path);
    QProcess gzip;
    // gzip -dc writes the decompressed file to standard output, which must equal the JSON text
    // byte for byte.
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    ASSERT_TRUE(gzip.waitForFinished());
    EXPECT_EQ(gzip.exitCode(), 0);
    EXPECT_EQ(gzip.readAllStandardOutput(), TemplateJson::write(tmpl));
    EXPECT_EQ(TemplateStorage::loadFromFile(path), tmpl);
}

TEST(TemplateStorage, BadStreamsGiveClearErrors)
{
    const QByteArray good = TemplateStorage::save(test::richTemplate());
    const struct
    {
        const char *label;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"broken json", QByteArray("{\n  \"velmorReport\": 1,\n  \"bands\": [ }"), "line 3, column"},
        {"not a template", QByteArray("{\"name\": \"x\"}"), "not a report template"},
        {"newer version", QByteArray("{\"velmorReport\": 99}"), "format version 99"},
        {"unknown band kind", QByteArray("{\"velmorReport\":1,\"bands\":[{\"kind\":\"side\",\"name\":\"B1\"}]}"),
         "band \"B1\": unknown value \"side\""},
        {"unknown object kind",
         QByteArray("{\"velmorReport\":1,\"bands\":[{\"kind\":\"masterData\",\"name\":\"B1\","
                    "\"objects\":[{\"kind\":\"chart\",\"name\":\"Memo3\"}]}]}"),
         "object \"Memo3\" in band \"B1\""},
        {"cut gzip", good.left(good.size() / 2), "damaged or incomplete"},
        {"empty", QByteArray(), "does not parse"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            TemplateStorage::load(c.bytes);
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &e) {
            // Only part of each message is checked, so the wording around it may change.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected))) << e.message().toStdString();
        }
    }
}

TEST(TemplateStorage, UnwritablePathGivesAnErrorNamingIt)
{
    QTemporaryDir dir;
    // One path lies in a directory that does not exist, the other is itself a directory; both must
    // fail with a message naming the path.
    for (const QString &path : {dir.filePath(QStringLiteral("missing/ticket.fr4")), dir.path()}) {
        try {
            TemplateStorage::saveToFile(test::richTemplate(), path);
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(path));
        }
    }
}

namespace {

// A one-band template whose band, object or page is given as JSON text.
QByteArray templateText(const char *page, const char *band, const char *object)
{
    // Page members go inside "page":{...} as given, while band and object fragments follow the
    // name member, so they must start with a comma; the object fragment ,"bold":1 gives
    // {"kind":"text","name":"Weight","bold":1}.
    return QStringLiteral(R"({"velmorReport":1,"page":{%1},"bands":[{"kind":"masterData","name":"Data"%2,)"
                          R"("objects":[{"kind":"text","name":"Weight"%3}]}]})")
        .arg(QLatin1String(page), QLatin1String(band), QLatin1String(object))
        .toUtf8();
}

} // namespace

TEST(TemplateStorage, RefusesWrongTypesAndSettingsOutOfRangeNamingTheObjectAndField)
{
    // Messages name the place (template, page, band or object), the field and the bad value, then
    // the allowed range; large numbers appear in exponent form, so 1e9 reads 1e+09.
    const struct
    {
        const char *label;
        QByteArray text;
        const char *expected;
    } cases[] = {
        {"huge decimal count", templateText("", "", R"(,"format":{"kind":"number","decimals":2147483647})"),
         R"(object "Weight" in band "Data": "decimals" is 2147483647; it must lie between 0 and 20)"},
        {"a billion decimals", templateText("", "", R"(,"format":{"decimals":1e9})"),
         R"(object "Weight" in band "Data": "decimals" is 1e+09)"},
        {"negative decimals", templateText("", "", R"(,"format":{"decimals":-1})"), R"("decimals" is -1)"},
        {"fractional decimals", templateText("", "", R"(,"format":{"decimals":2.5})"),
         R"("decimals" must be a whole number)"},
        {"long separator", templateText("", "", R"(,"format":{"thousandSeparator":"..........."})"),
         R"(object "Weight" in band "Data": "thousandSeparator" is longer than 8 characters)"},
        {"bands as a number", R"({"velmorReport":1,"bands":5})", R"(template: "bands" must be a list)"},
        {"band that is not an object", R"({"velmorReport":1,"bands":[3]})",
         R"(template: "bands" holds an entry (number 1) that is not an object)"},
        {"objects as text", R"({"velmorReport":1,"bands":[{"kind":"masterData","name":"D","objects":"x"}]})",
         R"(band "D": "objects" must be a list)"},
        {"x as text", templateText("", "", R"(,"x":"left")"),
         R"(object "Weight" in band "Data": "x" must be a number)"},
        {"bold as a number", templateText("", "", R"(,"bold":1)"), R"("bold" must be true or false)"},
        {"text as a number", templateText("", "", R"(,"text":12)"), R"("text" must be a text)"},
        {"format as a list", templateText("", "", R"(,"format":[])"), R"("format" must be an object)"},
        {"colour that is none", templateText("", "", R"(,"textColor":"not-a-colour")"),
         R"("textColor" is not a colour: "not-a-colour")"},
        {"font size zero", templateText("", "", R"(,"fontSize":0)"),
         R"("fontSize" is 0; it must lie between 1 and 500)"},
        {"negative width", templateText("", "", R"(,"width":-4)"), R"("width" is -4)"},
        {"frame sides beyond all four", templateText("", "", R"(,"frameSides":16)"), R"("frameSides" is 16)"},
        {"band height as text", templateText("", R"(,"height":"tall")", ""),
         R"(band "Data": "height" must be a number)"},
        {"endless band", templateText("", R"(,"height":1e300)", ""), R"(band "Data": "height" is 1e+300)"},
        {"zero paper width", templateText(R"("paperWidth":0)", "", ""),
         R"(page: "paperWidth" is 0; it must lie between 10 and 5000)"},
        {"negative paper height", templateText(R"("paperHeight":-297)", "", ""), R"(page: "paperHeight" is -297)"},
        {"page as text", R"({"velmorReport":1,"page":"A4"})", R"(template: "page" must be an object)"},
        {"kind as a number", R"({"velmorReport":1,"bands":[{"kind":4,"name":"B"}]})",
         R"(band "B": unknown value "4" for "kind")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            TemplateStorage::load(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.message().toStdString();
        }
    }
    // The edges of each range still load.
    const ReportTemplate edges = TemplateStorage::load(
        templateText(R"("paperWidth":10,"paperHeight":5000,"leftMargin":0,"rightMargin":0)", R"(,"height":0)",
                     R"(,"format":{"kind":"number","decimals":20},"fontSize":1,"frameSides":15,"x":-5000)"));
    // Each edge value loads: decimals 20, fontSize 1, frameSides 15, x −5000, paperWidth 10,
    // paperHeight 5000 and a band height of 0.
    EXPECT_EQ(edges.bands.at(0).objects.at(0).displayFormat.decimals, 20);
    // With 20 decimals and a comma as decimal mark, 1.5 is written out to twenty places.
    EXPECT_EQ(edges.bands.at(0).objects.at(0).displayFormat.format(1.5), QStringLiteral("1,50000000000000000000"));
    EXPECT_DOUBLE_EQ(edges.page.paperWidthMm, 10);
}

TEST(TemplateStorage, RefusesBandsThatAreTheirOwnChildren)
{
    // Each case closes a loop through child links, and the message names the first listed band
    // whose chain loops; in the last case that is T, although the loop itself runs A, B, C.
    const struct
    {
        const char *label;
        const char *bands;
        const char *band;
    } cases[] = {
        {"band names itself", R"({"kind":"masterData","name":"Data","child":"Data"})", "Data"},
        {"two bands name each other",
         R"({"kind":"child","name":"A","child":"B"},{"kind":"child","name":"B","child":"A"})", "A"},
        {"a chain runs into a loop",
         R"({"kind":"reportTitle","name":"T","child":"A"},{"kind":"child","name":"A","child":"B"},)"
         R"({"kind":"child","name":"B","child":"C"},{"kind":"child","name":"C","child":"A"})",
         "T"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            TemplateStorage::load(QByteArray(R"({"velmorReport":1,"bands":[)") + c.bands + "]}");
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("band \"%1\": its child bands lead back to it").arg(c.band));
        }
    }
    // A chain that ends loads.
    const ReportTemplate chain = TemplateStorage::load(
        R"({"velmorReport":1,"bands":[{"kind":"reportTitle","name":"T","child":"A"},{"kind":"child","name":"A"}]})");
    // A chain that ends at a band without a child is accepted.
    EXPECT_EQ(chain.bands.size(), 2);
}

TEST(TemplateStorage, GzipStreamExpandsOnlyUpToItsCap)
{
    // About 33 MB of blanks compress to some 32 kB.
    const QByteArray bomb = GzipCodec::compress(QByteArray(GzipCodec::kMaxExpandedSize + 1024 * 1024, ' '));
    // The compressed input stays under 1 MB, so the refusal must come from the expanded size and
    // not the input size.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    try {
        TemplateStorage::load(bomb);
        ADD_FAILURE() << "loaded";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The compressed template expands beyond %1 bytes.").arg(GzipCodec::kMaxExpandedSize));
    }
    const QByteArray small = GzipCodec::compress(QByteArray(5000, 'x'));
    // The cap is inclusive: 5000 bytes expand under a cap of 5000 but not under 4999.
    EXPECT_THROW(GzipCodec::decompress(small, 4999), ReportError);
    EXPECT_EQ(GzipCodec::decompress(small, 5000), QByteArray(5000, 'x'));
}

TEST(TemplateStorage, EveryMemberWrittenIsReadBack)
{
    const ReportTemplate tmpl = test::richTemplate();
    const QByteArray text = TemplateJson::write(tmpl);
    // Reading what was written gives the same template, and writing that again gives the same
    // bytes, so no member is lost and the output is stable.
    EXPECT_EQ(TemplateJson::read(text), tmpl);
    EXPECT_EQ(TemplateJson::write(TemplateJson::read(text)), text);
    // Kinds are written even at their defaults, so that a reader sees what each entry is.
    ReportTemplate plain;
    plain.bands.append(Band{});
    plain.bands[0].objects.append(ReportObject{});
    const QByteArray plainText = TemplateJson::write(plain);
    EXPECT_TRUE(plainText.contains(R"("kind": "masterData")"));
    EXPECT_TRUE(plainText.contains(R"("kind": "text")"));
    EXPECT_EQ(TemplateJson::read(plainText), plain);
}
