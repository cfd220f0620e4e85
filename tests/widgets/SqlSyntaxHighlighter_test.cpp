/*
 * Checks that SqlSyntaxHighlighter colours keywords, string literals, both comment forms, numbers
 * and the bracket markers with each kind's format colour, and leaves a plain identifier
 * uncoloured. colourOf finds a piece of text in the document and reads the foreground colour of
 * the layout format range that covers its first character. The pieces are chosen so that their
 * first match is the occurrence under test.
 */
#include "widgets/SqlSyntaxHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

using Kind = widgets::SqlSyntaxHighlighter::Kind;

// The colour the highlighter gave the first character of `piece` in the document.
QColor colourOf(const QTextDocument &document, const QString &piece)
{
    // QTextDocument::find matches case-insensitively by default and returns the first hit. That is
    // why the test uses "FROM T" and "WHERE [": plain "from" and "where" would first match inside
    // the string and the comment.
    const QTextCursor found = document.find(piece);
    // A piece that is not found gives an invalid colour, the same result as text with no colour.
    if (found.isNull())
        return {};
    const QTextBlock block = found.block();
    // Layout format ranges count from the start of their block, so the document position is made
    // block-relative.
    const int at = found.selectionStart() - block.position();
    QColor colour;
    // When several ranges cover the character, the last one wins.
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (at >= range.start && at < range.start + range.length)
            colour = range.format.foreground().color();
    return colour;
}

TEST(SqlSyntaxHighlighter, ColoursWordsLiteralsCommentsAndMarkers)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("select A, 'from' FROM T /* one\n"
                                         "where inside */ WHERE [| X > 10 |] AND Y [1] <1>\n"
                                         "-- order by\n"
                                         "order by 2"));
    widgets::SqlSyntaxHighlighter highlighter(&document);
    // Forces highlighting now, so the layouts hold formats before they are read.
    highlighter.rehighlight();
    const struct
    {
        const char *piece;
        Kind kind;
    } cases[] = {
        {"select", Kind::KeyWord},   {"'from'", Kind::String},        {"FROM T", Kind::KeyWord},
        {"/* one", Kind::Comment},   {"where inside", Kind::Comment}, {"WHERE [", Kind::KeyWord},
        {"[| X", Kind::Marker},      {"[1]", Kind::Marker},           {"<1>", Kind::Marker},
        {"-- order", Kind::Comment}, {"order by 2", Kind::KeyWord},   {"2", Kind::Number},
    };
    // The expected colour comes from the highlighter's own format for each kind, so the test does
    // not depend on the palette.
    for (const auto &c : cases)
        EXPECT_EQ(colourOf(document, QString::fromLatin1(c.piece)), highlighter.format(c.kind).foreground().color())
            << c.piece;
    // The identifier "A" has no covering range, so its colour stays invalid.
    EXPECT_FALSE(colourOf(document, QStringLiteral("A,")).isValid());
}

} // namespace
