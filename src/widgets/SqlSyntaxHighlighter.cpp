#include "widgets/SqlSyntaxHighlighter.h"

namespace widgets {

namespace {

// Block comments run across lines: the state of a block that ends inside one.
constexpr int kInComment = 1;

QTextCharFormat makeFormat(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(italic);
    return format;
}

} // namespace

SqlSyntaxHighlighter::SqlSyntaxHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_formats.insert(int(Kind::KeyWord), makeFormat(QColor(0, 0, 160), true));
    m_formats.insert(int(Kind::String), makeFormat(QColor(160, 0, 0)));
    m_formats.insert(int(Kind::Number), makeFormat(QColor(0, 128, 128)));
    m_formats.insert(int(Kind::Comment), makeFormat(QColor(0, 128, 0), false, true));
    m_formats.insert(int(Kind::Marker), makeFormat(QColor(160, 0, 160), true));

    const QString words = QStringLiteral(
        "SELECT|FROM|WHERE|AND|OR|NOT|IN|IS|NULL|LIKE|BETWEEN|EXISTS|AS|ON|JOIN|INNER|LEFT|RIGHT|FULL|OUTER|CROSS|"
        "GROUP|BY|ORDER|HAVING|ASC|DESC|ASCENDING|DESCENDING|DISTINCT|ALL|UNION|FIRST|SKIP|ROWS|CASE|WHEN|THEN|ELSE|"
        "END|COALESCE|CAST|SUM|COUNT|MIN|MAX|AVG|INSERT|INTO|VALUES|UPDATE|SET|DELETE|CONTAINING|STARTING|WITH");
    // Later rules win where they overlap, so literals and comments come last.
    m_rules = {
        {QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(words), QRegularExpression::CaseInsensitiveOption),
         Kind::KeyWord},
        {QRegularExpression(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b")), Kind::Number},
        {QRegularExpression(QStringLiteral("\\[\\|.*?\\|\\]|\\[\\d+\\]|<\\d+>|<\\|\\|>")), Kind::Marker},
        {QRegularExpression(QStringLiteral("'(?:[^']|'')*'?")), Kind::String},
        {QRegularExpression(QStringLiteral("--[^\\n]*")), Kind::Comment},
    };
}

QTextCharFormat SqlSyntaxHighlighter::format(Kind kind) const
{
    // A kind with no stored format gives an empty format, which leaves the text plain.
    return m_formats.value(int(kind));
}

void SqlSyntaxHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : m_rules) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format(rule.kind));
        }
    }
    // Block comments run after the rules, so they win over everything inside them.
    markBlockComments(text);
}

void SqlSyntaxHighlighter::markBlockComments(const QString &text)
{
    // The state is reset first, so a block that used to end inside a comment stops carrying it on
    // once it is edited.
    setCurrentBlockState(0);
    bool continued = previousBlockState() == kInComment;
    qsizetype start = continued ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), continued ? 0 : start + 2);
        continued = false;
        if (end < 0) {
            setCurrentBlockState(kInComment);
            setFormat(int(start), int(text.size() - start), format(Kind::Comment));
            return;
        }
        setFormat(int(start), int(end + 2 - start), format(Kind::Comment));
        start = text.indexOf(QLatin1String("/*"), end + 2);
    }
}

} // namespace widgets
