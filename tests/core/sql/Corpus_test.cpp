/*
 * Runs the SQL parser over every .sql file in the corpus folder and checks three properties. The
 * tokenizer must render the exact bytes back. The parsed statement must render back to the parsed
 * text, or fail with the message the file's first line names. The where and order-by editors must
 * change only their own clause. corpus() loads the files in name order for each test, and
 * clausesOf captures five clause texts so a statement can be compared before and after an edit.
 */
#include "core/sql/SqlParseError.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace core::sql;

namespace {

struct CorpusFile
{
    QString name;
    QByteArray bytes;
    QString expectedError; // from a first line "-- parser error: <message>"
};

std::vector<CorpusFile> corpus()
{
    std::vector<CorpusFile> files;
    // VELMOR_SOURCE_DIR is joined to the path by literal concatenation, so the folder is found in
    // the source tree whatever the working directory.
    const QDir dir(QStringLiteral(VELMOR_SOURCE_DIR "/tests/core/sql/corpus"));
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // A file that cannot be opened is skipped without failing; ASSERT_FALSE in the first test
        // catches only an empty result.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        CorpusFile file{name, f.readAll(), QString()};
        const QByteArray marker("-- parser error: ");
        if (file.bytes.startsWith(marker)) {
            // Without a newline indexOf gives -1, so the length passed to mid is negative and the
            // message runs to the end of the file.
            const qsizetype end = file.bytes.indexOf('\n');
            file.expectedError = QString::fromUtf8(file.bytes.mid(marker.size(), end - marker.size())).trimmed();
        }
        files.push_back(file);
    }
    return files;
}

struct Clauses
{
    QString fields, where, groupBy, having, orderBy;
};

// Renders the fields, where, group by, having and order by of one select part as text, so two
// parses can be compared clause by clause.
Clauses clausesOf(TgaSelectSQLStatement &s)
{
    return {s.StatementFields().AsString(), s.WhereClause().AsString(), s.GroupByClause().AsString(),
            s.HavingClause().AsString(), s.OrderByClause().AsString()};
}

} // namespace

TEST(SqlCorpus, TokensRenderBackToTheSameBytes)
{
    const auto files = corpus();
    ASSERT_FALSE(files.empty());
    for (const CorpusFile &file : files) {
        TgaBasicSQLParser tokenizer;
        tokenizer.setText(QString::fromUtf8(file.bytes));
        QString rendered;
        // Joining every token's text up to stEnd must give the file back byte for byte, so
        // whatever lies between words must belong to some token.
        for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken())
            rendered += tokenizer.currentToken().TokenAsString();
        EXPECT_EQ(rendered.toUtf8(), file.bytes) << qPrintable(file.name);
    }
}

TEST(SqlCorpus, StatementsParseAndRenderUnchanged)
{
    for (const CorpusFile &file : corpus()) {
        TgaAdvancedSQLParser parser;
        try {
            // A parse error passes only when its message matches the first-line marker; a file
            // without a marker expects an empty message, so any error fails it.
            parser.parse(QString::fromUtf8(file.bytes));
        } catch (const SqlParseError &e) {
            EXPECT_EQ(e.message(), file.expectedError) << qPrintable(file.name);
            continue;
        }
        EXPECT_TRUE(file.expectedError.isEmpty()) << qPrintable(file.name);
        ASSERT_NE(parser.CurrentStatement(), nullptr);
        EXPECT_EQ(parser.CurrentStatement()->AsString(), parser.text()) << qPrintable(file.name);
    }
}

// Each clause editor changes its own clause and leaves the others reading as before.
TEST(SqlCorpus, ClauseEditsTouchOnlyTheirClause)
{
    for (const CorpusFile &file : corpus()) {
        // Files expected to fail are skipped, and so are statements that are not a select.
        if (!file.expectedError.isEmpty())
            continue;
        const QString sql = QString::fromUtf8(file.bytes);
        TgaAdvancedSQLParser parser;
        parser.parse(sql);
        auto *select = dynamic_cast<TgaSelectSQLStatement *>(parser.CurrentStatement());
        if (!select)
            continue;
        const Clauses before = clausesOf(*select);

        TgaAdvancedSQLParser after;
        // The edit works on text, so its result is parsed afresh. The old where clause must
        // survive in parentheses before the new condition.
        after.parse(SetWhereInSQL(sql, QStringLiteral("X_MARK = 1"), true));
        auto *edited = dynamic_cast<TgaSelectSQLStatement *>(after.CurrentStatement());
        ASSERT_NE(edited, nullptr) << qPrintable(file.name);
        Clauses now = clausesOf(*edited);
        // A clause that ends the text gains the line break that line joining adds.
        EXPECT_TRUE(now.where.trimmed().endsWith(QLatin1String("(X_MARK = 1)"))) << qPrintable(file.name);
        if (!before.where.isEmpty()) {
            EXPECT_TRUE(now.where.startsWith(QLatin1Char('(') + before.where + QLatin1String(") AND ")))
                << qPrintable(file.name);
        }
        EXPECT_EQ(now.fields, before.fields) << qPrintable(file.name);
        EXPECT_EQ(now.groupBy, before.groupBy) << qPrintable(file.name);
        EXPECT_EQ(now.having, before.having) << qPrintable(file.name);
        EXPECT_EQ(now.orderBy, before.orderBy) << qPrintable(file.name);

        // The same parser is reused for the second edit, and the statement pointer is fetched
        // again from it.
        after.parse(SetOrderByInSQL(sql, QStringLiteral("X_MARK"), false));
        edited = dynamic_cast<TgaSelectSQLStatement *>(after.CurrentStatement());
        ASSERT_NE(edited, nullptr) << qPrintable(file.name);
        now = clausesOf(*edited);
        // A union is ordered after its last part.
        TgaSelectSQLStatement *ordered = edited;
        // Walks NextUnionPart to the last part of a union, where the order-by is expected.
        while (ordered->NextUnionPart())
            ordered = ordered->NextUnionPart();
        EXPECT_EQ(clausesOf(*ordered).orderBy.trimmed(), QStringLiteral("X_MARK")) << qPrintable(file.name);
        EXPECT_EQ(now.fields, before.fields) << qPrintable(file.name);
        // A clause edited right after a word is set off from it by one blank.
        EXPECT_EQ(now.where.trimmed(), before.where.trimmed()) << qPrintable(file.name);
        EXPECT_EQ(now.groupBy, before.groupBy) << qPrintable(file.name);
    }
}
