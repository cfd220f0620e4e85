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
    EXPECT_EQ(static_cast<unsigned char>(stored.at(0)), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(stored.at(1)), 0x8B);
    EXPECT_EQ(TemplateStorage::load(stored), tmpl);
}

TEST(TemplateStorage, PlainStreamLoads)
{
    const ReportTemplate tmpl = test::richTemplate();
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
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected))) << e.message().toStdString();
        }
    }
}

TEST(TemplateStorage, UnwritablePathGivesAnErrorNamingIt)
{
    QTemporaryDir dir;
    for (const QString &path : {dir.filePath(QStringLiteral("missing/ticket.fr4")), dir.path()}) {
        try {
            TemplateStorage::saveToFile(test::richTemplate(), path);
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(path));
        }
    }
}
