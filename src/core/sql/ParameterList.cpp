/*
 * Rewrites SQL parameters by walking the basic tokenizer's tokens and copying each token's text,
 * except for parameter tokens that start a name, whose text comes from a callback. toPositional's
 * callback writes '?' and records each name in turn.
 */
#include "core/sql/ParameterList.h"

#include "core/sql/TgaBasicSQLParser.h"

namespace core::sql {

namespace {

bool startsName(const TgaSQLTokenObj &token)
{
    if (token.TokenQuoted)
        return true;
    if (token.text.size() < 2)
        return false;
    // Index 1 is the character after the colon; a lone ':' has no name.
    const QChar first = token.text.at(1);
    return first.isLetter() || first == QLatin1Char('_') || first == QLatin1Char('$');
}

} // namespace

QString replaceParameters(const QString &sql, const std::function<QString(const QString &name)> &replacement)
{
    QString text;
    text.reserve(sql.size());
    TgaBasicSQLParser tokenizer;
    tokenizer.setText(sql);
    for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken()) {
        const TgaSQLTokenObj &token = tokenizer.currentToken();
        if (token.TokenType == stParameter && startsName(token))
            text += replacement(token.TokenString());
        else
            text += token.text;
    }
    return text;
}

PositionalSql toPositional(const QString &sql)
{
    PositionalSql result;
    // A name is appended at every occurrence, so a repeated name is listed again for each '?'.
    result.text = replaceParameters(sql, [&result](const QString &name) {
        result.names.append(name);
        return QStringLiteral("?");
    });
    return result;
}

} // namespace core::sql
