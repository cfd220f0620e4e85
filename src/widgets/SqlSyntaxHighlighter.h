#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace widgets {

// Colours SQL in a text editor: key words, string literals, numbers, comments, and the
// condition and value markers of stored report statements ("[|...|]", "[1]", "<1>").
class SqlSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum class Kind { KeyWord, String, Number, Comment, Marker };

    explicit SqlSyntaxHighlighter(QTextDocument *document);

    QTextCharFormat format(Kind kind) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegularExpression pattern;
        Kind kind;
    };

    void markBlockComments(const QString &text);

    QList<Rule> m_rules;
    QHash<int, QTextCharFormat> m_formats;
};

} // namespace widgets
