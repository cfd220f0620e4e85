/*
 * Runs ReportEngine::prepare end to end. Each test builds a template, usually the shared list
 * template, and an in-memory data source. It then prepares a report and checks the resulting
 * pages, item texts, positions and outline entries, or the ReportError message. The
 * anonymous-namespace helpers flatten a page into its texts, find an item by the name of its
 * source object, and generate numbered rows with group keys. Together the tests cover grouping,
 * totals, page breaks, band stretching, script functions, script budgets, progress checkpoints and
 * template validation.
 */
#include "SampleTemplates.h"

#include "report/MemoryDataSource.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ScriptFunctionCatalog.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Keeps item texts in the order the engine placed them, so whole-page expectations check sequence
// as well as content.
QStringList pageTexts(const PreparedReport &report, int page)
{
    QStringList texts;
    for (const PreparedItem &item : report.pages.at(page).items)
        texts << item.text;
    return texts;
}

// Returns the zero-based occurrence-th item whose source object is named objectName, or null when
// there are fewer matches. For example, occurrence 1 skips the first match and returns the second.
const PreparedItem *findItem(const PreparedPage &page, const QString &objectName, int occurrence = 0)
{
    for (const PreparedItem &item : page.items) {
        // The counter is decremented only on a name match, and the post-decrement compares its
        // value before decrementing, so 0 selects the first match.
        if (item.source->name == objectName && occurrence-- == 0)
            return &item;
    }
    return nullptr;
}

// Row i gets group G(i/perGroup), plate "34 TR i" and NET (i+1)*10. For example, i=45 with
// perGroup 40 gives G1 and NET 460. The default perGroup keeps every realistic row count in G0,
// and the NET sum over n rows is 10*n*(n+1)/2.
MemoryDataSource rows(int count, int perGroup = 1000000)
{
    QList<QVariantList> data;
    for (int i = 0; i < count; ++i)
        data.append({QStringLiteral("G%1").arg(i / perGroup), QStringLiteral("34 TR %1").arg(i), (i + 1) * 10});
    return MemoryDataSource({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")}, data);
}

} // namespace

TEST(ReportEngine, GroupsTotalsAndPageNumbersOnOnePage)
{
    // The null NET in the last row renders as an empty string and adds nothing to the sum, yet
    // still counts as a row: group B shows "5 of 2".
    MemoryDataSource data({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")},
                          {{QStringLiteral("A"), QStringLiteral("01 A 1"), 100},
                           {QStringLiteral("A"), QStringLiteral("01 A 2"), 200},
                           {QStringLiteral("A"), QStringLiteral("01 A 3"), 300},
                           {QStringLiteral("B"), QStringLiteral("06 B 1"), 5},
                           {QStringLiteral("B"), QStringLiteral("06 B 2"), QVariant()}});
    const PreparedReport report = ReportEngine().prepare(test::listTemplate(), data);
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_EQ(pageTexts(report, 0),
              (QStringList{"Plate / Net", "Weighing list", "Group A", "01 A 1", "100", "01 A 2", "200", "01 A 3", "300",
                           "Group total 600 of 3", "Group B", "06 B 1", "5", "06 B 2", "", "Group total 5 of 2",
                           "Grand total 605", "Page 1 of 1"}));
    // One outline entry is expected per printed group header.
    ASSERT_EQ(report.outline.size(), 2);
    EXPECT_EQ(report.outline.at(1).text, QStringLiteral("Group B"));
    // Page footer at the bottom of the body: 297 - 10 margin - 8 footer.
    EXPECT_DOUBLE_EQ(findItem(report.pages.at(0), QStringLiteral("PageText"))->rectMm.top(), 279);
    // The title starts below the 10 mm margin and the 8 mm page header: 10 + 8 = 18.
    EXPECT_DOUBLE_EQ(findItem(report.pages.at(0), QStringLiteral("TitleText"))->rectMm.top(), 18);
}

TEST(ReportEngine, EmptyDataStillGivesOnePageWithTitleAndSummary)
{
    // Without rows no group or data bands print, but the title, the summary with a total of 0 and
    // the page bands still give one page.
    MemoryDataSource data({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")}, {});
    const PreparedReport report = ReportEngine().prepare(test::listTemplate(), data);
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_EQ(pageTexts(report, 0), (QStringList{"Plate / Net", "Weighing list", "Grand total 0", "Page 1 of 1"}));
}

TEST(ReportEngine, PageBreaksRepeatHeadersAndFooters)
{
    // Body 277 mm minus 16 mm of page header and footer: the title and 41 rows of 6 mm fit
    // on the first page.
    const struct
    {
        int rows;
        int perGroup;
        int pages;
    } cases[] = {{30, 1000, 1}, {43, 1000, 2}, {120, 1000, 3}, {120, 40, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows, groups of %2").arg(c.rows).arg(c.perGroup).toStdString());
        MemoryDataSource data = rows(c.rows, c.perGroup);
        const PreparedReport report = ReportEngine().prepare(test::listTemplate(), data);
        ASSERT_EQ(report.pages.size(), c.pages);
        int dataRows = 0;
        for (int p = 0; p < c.pages; ++p) {
            const QStringList texts = pageTexts(report, p);
            EXPECT_EQ(texts.first(), QStringLiteral("Plate / Net"));
            EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(c.pages));
            for (const PreparedItem &item : report.pages.at(p).items) {
                dataRows += item.source->name == QLatin1String("Plate");
                // 287 is 297 minus the 10 mm bottom margin; the epsilon absorbs floating-point
                // rounding in the layout sums.
                EXPECT_LE(item.rectMm.bottom(), 287.0 + 1e-9) << item.source->name.toStdString();
            }
        }
        EXPECT_EQ(dataRows, c.rows);
        // Expected grand total, computed in 64 bits. For 120 rows it is 10*120*121/2 = 72600.
        const qint64 total = 10LL * c.rows * (c.rows + 1) / 2;
        EXPECT_TRUE(pageTexts(report, c.pages - 1).contains(QStringLiteral("Grand total %1").arg(total)));
    }
}

TEST(ReportEngine, GroupHeaderReprintedAndPageTotals)
{
    ReportTemplate tmpl = test::listTemplate();
    for (Band &band : tmpl.bands) {
        // reprintOnNewPage repeats the group header on a continuation page, so it is expected
        // right after the page header text on page 2.
        if (band.kind == Band::Kind::GroupHeader)
            band.reprintOnNewPage = true;
        if (band.kind == Band::Kind::PageFooter)
            band.objects.append(
                test::textObject(QStringLiteral("PageSum"), 100, 0, 60, 6, QStringLiteral("[SUM(XSorgu.NET)]")));
    }
    MemoryDataSource data = rows(60);
    const PreparedReport report = ReportEngine().prepare(tmpl, data);
    ASSERT_EQ(report.pages.size(), 2);
    EXPECT_EQ(pageTexts(report, 1).at(1), QStringLiteral("Group G0"));
    // The reprinted header must not add a second outline entry for the same group.
    EXPECT_EQ(report.outline.size(), 1);
    qint64 sum = 0;
    int row = 0;
    for (int p = 0; p < 2; ++p) {
        qint64 pageSum = 0;
        for (const PreparedItem &item : report.pages.at(p).items) {
            if (item.source->name == QLatin1String("Net"))
                pageSum += item.text.toLongLong(), ++row;
        }
        EXPECT_EQ(findItem(report.pages.at(p), QStringLiteral("PageSum"))->text, QString::number(pageSum));
        sum += pageSum;
    }
    EXPECT_EQ(row, 60);
    EXPECT_EQ(sum, 10 * 60 * 61 / 2);
}

TEST(ReportEngine, StretchingTextGrowsTheBand)
{
    ReportTemplate tmpl;
    Band data;
    data.kind = Band::Kind::MasterData;
    data.name = QStringLiteral("Data");
    data.heightMm = 6;
    ReportObject note = test::textObject(QStringLiteral("Note"), 0, 0, 40, 6, QStringLiteral("[XSorgu.NOTE]"));
    // With stretch set, the text may grow past its 6 mm design height and enlarge its band.
    note.stretch = true;
    data.objects.append(note);
    tmpl.bands.append(data);
    const QString longText = QStringLiteral("word ").repeated(60);
    MemoryDataSource source({QStringLiteral("NOTE")},
                            {{QStringLiteral("short")}, {longText}, {QStringLiteral("after")}});
    const PreparedReport report = ReportEngine().prepare(tmpl, source);
    const PreparedPage &page = report.pages.at(0);
    const PreparedItem *first = findItem(page, QStringLiteral("Note"), 0);
    const PreparedItem *second = findItem(page, QStringLiteral("Note"), 1);
    const PreparedItem *third = findItem(page, QStringLiteral("Note"), 2);
    EXPECT_DOUBLE_EQ(first->rectMm.height(), 6);
    // The short first row stays at 6 mm and the 60-word second row grows past 20 mm. Each row's
    // top equals the previous bottom, so a grown band pushes the next one down.
    EXPECT_DOUBLE_EQ(second->rectMm.top(), first->rectMm.top() + 6);
    EXPECT_GT(second->rectMm.height(), 20);
    EXPECT_DOUBLE_EQ(third->rectMm.top(), second->rectMm.bottom());
}

TEST(ReportEngine, TenThousandRows)
{
    // 10000 rows in groups of 250 give 40 groups and therefore 40 outline entries.
    MemoryDataSource data = rows(10000, 250);
    const PreparedReport report = ReportEngine().prepare(test::listTemplate(), data);
    int dataRows = 0;
    for (const PreparedPage &page : report.pages) {
        for (const PreparedItem &item : page.items)
            dataRows += item.source->name == QLatin1String("Plate");
    }
    EXPECT_EQ(dataRows, 10000);
    EXPECT_EQ(report.outline.size(), 40);
    const QStringList last = pageTexts(report, static_cast<int>(report.pages.size()) - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Grand total %1").arg(10LL * 10000 * 10001 / 2)));
    // Both placeholders take the page count, so the last page must read "Page N of N".
    EXPECT_EQ(last.last(), QStringLiteral("Page %1 of %1").arg(report.pages.size()));
}

TEST(ReportEngine, ScriptFunctionsAnswerInsideTemplates)
{
    ScriptFunctionRegistry functions = ScriptFunctionCatalog::directPrint();
    // The handler answers only the upper-case name while the template writes "getactivuser()". The
    // test thus expects the engine to pass the catalogue name whatever case the template uses.
    functions.setHandler([](const QString &name, const QVariantList &, const ScriptFunctionRegistry::Evaluator &) {
        return name == QLatin1String("GETACTIVUSER") ? QVariant(QStringLiteral("operator1")) : QVariant();
    });
    ReportTemplate tmpl;
    Band title;
    title.kind = Band::Kind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.objects.append(
        test::textObject(QStringLiteral("User"), 0, 0, 50, 5, QStringLiteral("User: [getactivuser()]")));
    tmpl.bands.append(title);
    // The source has no rows; only the title band prints, giving exactly one text.
    MemoryDataSource data({QStringLiteral("X")}, {});
    const PreparedReport report = ReportEngine(&functions).prepare(tmpl, data);
    EXPECT_EQ(pageTexts(report, 0), QStringList{QStringLiteral("User: operator1")});
}

TEST(ReportEngine, BadTemplatesGiveMessagesNamingTheCulprit)
{
    const auto withData = [](const QString &text) {
        ReportTemplate tmpl = test::listTemplate();
        // Replaces the text of the Net object in the Data band, which the expected messages name.
        tmpl.bands[3].objects[1].text = text;
        return tmpl;
    };
    ReportTemplate orphanFooter = test::listTemplate();
    // A group footer bound to a group that no header declares.
    orphanFooter.bands[4].group = QStringLiteral("Nowhere");
    ReportTemplate missingChild = test::listTemplate();
    // The title band points to a child band that does not exist, so the message must name both.
    missingChild.bands[0].child = QStringLiteral("Gone");
    const struct
    {
        const char *label;
        ReportTemplate tmpl;
        QStringList mustContain;
    } cases[] = {
        {"unknown field",
         withData(QStringLiteral("[XSorgu.TARE]")),
         {"\"Net\"", "\"Data\"", "\"TARE\" does not exist"}},
        {"throwing expression", withData(QStringLiteral("[null.x]")), {"\"Net\"", "null.x"}},
        {"unclosed bracket", withData(QStringLiteral("[XSorgu.NET")), {"\"Net\"", "not closed"}},
        {"syntax error", withData(QStringLiteral("[XSorgu.NET *]")), {"\"Net\"", "not a valid expression"}},
        {"footer without header", orphanFooter, {"GroupFooter", "Nowhere"}},
        {"missing child", missingChild, {"Title", "Gone"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        MemoryDataSource data = rows(3);
        try {
            ReportEngine().prepare(c.tmpl, data);
            // Reached only when prepare did not throw for a broken template.
            ADD_FAILURE() << "prepared";
        } catch (const ReportError &e) {
            for (const QString &part : c.mustContain)
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
        }
    }
}

TEST(ReportEngine, RunawayScriptsAreStoppedNamingTheObject)
{
    const auto withData = [](const QString &text) {
        ReportTemplate tmpl = test::listTemplate();
        tmpl.bands[3].objects[1].text = text;
        return tmpl;
    };
    const struct
    {
        const char *label;
        QString text;
        // Each budget isolates one limit. The endless loop gets 200 ms and a huge memory
        // allowance, so only time stops it. The filler gets 600000 ms and 64 MB (64 << 20 bytes),
        // so only memory stops it.
        ScriptWatchdog::Budget budget;
        const char *verdict;
    } cases[] = {
        {"endless loop",
         QStringLiteral("[(function() { for (;;) {} })()]"),
         {200, qint64(1) << 40},
         "it ran longer than 200 ms"},
        {"memory filler",
         QStringLiteral("[(function() { var a = []; for (;;) a.push(new Array(100000).fill(1.5)); })()]"),
         {600000, qint64(64) << 20},
         "it took more than 64 MB of memory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        MemoryDataSource data = rows(3);
        ReportEngine engine;
        engine.setScriptBudget(c.budget);
        try {
            engine.prepare(withData(c.text), data);
            ADD_FAILURE() << "prepared";
        } catch (const ReportError &e) {
            // The message must name the Net object whose expression ran away, as well as the
            // exceeded limit.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"Net\""))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.verdict))) << e.message().toStdString();
        }
    }
    // The engine is usable again after a stop: the same budget lets a quick report through.
    MemoryDataSource data = rows(3);
    ReportEngine engine;
    // A normal report under the 200 ms / 64 MB budget must still prepare, so the limits do not
    // fire on ordinary expressions.
    engine.setScriptBudget({200, qint64(64) << 20});
    EXPECT_EQ(engine.prepare(test::listTemplate(), data).pages.size(), 1);
}

TEST(ReportEngine, CheckpointSeesEveryRowAndCanCancel)
{
    MemoryDataSource data = rows(50);
    ReportEngine engine;
    QList<int> seen;
    // The checkpoint receives the running row count. Throwing from it aborts prepare, and the same
    // ReportError reaches the caller.
    engine.setCheckpoint([&seen](int rowsDone) {
        seen.append(rowsDone);
        if (rowsDone == 20)
            throw ReportError(QStringLiteral("cancelled"));
    });
    EXPECT_THROW(engine.prepare(test::listTemplate(), data), ReportError);
    // 21 calls ending at 20 show the engine made no further checkpoint call after the throw.
    EXPECT_EQ(seen.size(), 21);
    EXPECT_EQ(seen.last(), 20);
}

TEST(ReportEngine, RefusesChildBandCyclesMadeInTheDesigner)
{
    ReportTemplate tmpl = test::listTemplate();
    Band loop;
    loop.kind = Band::Kind::Child;
    loop.name = QStringLiteral("Loop");
    // A child band naming itself, reached from the title, forms a cycle the engine must refuse
    // instead of following forever.
    loop.child = QStringLiteral("Loop");
    tmpl.bands[0].child = QStringLiteral("Loop");
    tmpl.bands.append(loop);
    MemoryDataSource data = rows(3);
    try {
        ReportEngine().prepare(tmpl, data);
        ADD_FAILURE() << "prepared";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("its child bands lead back to it")))
            << e.message().toStdString();
    }
}
