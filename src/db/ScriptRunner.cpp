/*
 * Splits an isql-style script into statements with the shared SQL tokenizer, then runs each one on
 * its own in a transaction. split walks the tokens, collects text until the current terminator,
 * and treats SET TERM chunks as terminator changes instead of statements. run then passes each
 * statement to Statement::executeImmediate, turning COMMIT into a real commit, committing after
 * each data definition statement, and committing once more at the end.
 */
#include "db/ScriptRunner.h"

#include "core/sql/TgaBasicSQLParser.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QRegularExpression>

namespace db {

QStringList ScriptRunner::split(const QString &script)
{
    // The SET TERM line is itself ended by the old terminator, so "SET TERM ^ ;" ends at ";" and
    // makes "^" the terminator from then on.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*(\\S*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    core::sql::TgaBasicSQLParser parser;
    parser.setText(script);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    bool onlyComments = true;
    // Ends the chunk collected so far. A chunk of only comments and delimiter tokens is dropped,
    // and a SET TERM chunk changes the terminator without becoming a statement.
    auto flush = [&] {
        const QString text = current.trimmed();
        current.clear();
        const bool empty = onlyComments;
        onlyComments = true;
        if (empty || text.isEmpty())
            return;
        const QRegularExpressionMatch m = setTerm.match(text);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements << text;
    };
    for (core::sql::TSQLToken kind = parser.NextToken(); kind != core::sql::stEnd; kind = parser.NextToken()) {
        const QStringView token = parser.currentToken().text;
        const qsizetype offset = token.constData() - parser.text().constData();
        // A terminator of several characters arrives as several one-character tokens, so the first
        // character is matched and then the source text at that offset is compared in full. For
        // "!!", the first '!' matches, the text there reads "!!", and the loop below skips the
        // second '!'.
        if (kind == core::sql::stOther && token == terminator.left(1) &&
            parser.text().mid(offset, terminator.size()) == terminator) {
            for (qsizetype i = 1; i < terminator.size(); ++i)
                parser.NextToken();
            flush();
            continue;
        }
        // Once a real token is seen, later comments belong to the statement and are kept.
        if (kind != core::sql::stComment && kind != core::sql::stDelimitier)
            onlyComments = false;
        // Comments between statements are dropped; inside a statement they stay.
        if (kind == core::sql::stComment && onlyComments)
            continue;
        current += token;
    }
    flush();
    return statements;
}

void ScriptRunner::run(Transaction &transaction, const QString &script, const std::function<void()> &beforeEach)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ddl(QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : split(script)) {
        if (beforeEach)
            beforeEach();
        // The whole statement must be COMMIT or COMMIT WORK; it is never sent to the server, and
        // the transaction commits instead.
        if (commit.match(statement).hasMatch()) {
            transaction.commit();
            continue;
        }
        try {
            Statement::executeImmediate(transaction, statement);
        } catch (const Error &error) {
            // Keeps the server's codes and adds the first 400 characters of the failing statement
            // to the message. The transaction is left as it stood, with earlier committed
            // statements still committed.
            throw Error(error.operation(), error.message() + QStringLiteral("\nIn statement:\n") + statement.left(400),
                        error.sqlCode(), error.engineCode());
        }
        // Only a match at the start counts, so a DML statement that merely mentions CREATE later
        // on is not committed here.
        if (ddl.match(statement).hasMatch())
            transaction.commit();
    }
    transaction.commit();
}

} // namespace db
