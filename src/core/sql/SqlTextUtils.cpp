/*
 * Edits SELECT text through the advanced parser, which rebuilds the whole statement, and fills
 * markers and numbered references by plain string scanning. Each clause editor hands editSelect a
 * lambda. editSelect skips parsing for an empty argument and leaves the text unchanged unless the
 * parsed statement is a SELECT.
 */
#include "core/sql/SqlTextUtils.h"

#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include <functional>

namespace core::sql {

namespace {

QString editSelect(const QString &sql, const QString &argument,
                   const std::function<void(TgaSelectSQLStatement &)> &edit)
{
    // Returning early keeps the text as written, without the line-break changes that a rebuild
    // brings.
    if (argument.isEmpty())
        return sql;
    TgaAdvancedSQLParser parser;
    parser.parse(sql);
    auto *select = dynamic_cast<TgaSelectSQLStatement *>(parser.CurrentStatement());
    if (!select)
        return sql;
    edit(*select);
    return select->AsString();
}

// The number written between `open` and `close` at `pos`, exactly as QString::number
// writes it; 0 if there is none.
qsizetype referenceAt(const QString &text, qsizetype pos, QChar open, QChar close, qsizetype &length)
{
    if (text.at(pos) != open)
        return 0;
    qsizetype end = pos + 1;
    // Only ASCII digits count; isDigit alone would also accept other scripts' digits.
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    // A leading zero is refused, so only text that QString::number would write matches: "<02>"
    // stays literal, while "<12>" gives 12 with length 4.
    if (end == pos + 1 || end >= text.size() || text.at(end) != close || text.at(pos + 1) == QLatin1Char('0'))
        return 0;
    bool ok = false;
    const qsizetype n = QStringView(text).mid(pos + 1, end - pos - 1).toLongLong(&ok);
    length = end + 1 - pos;
    // A number too large for toLongLong yields 0, so its text is copied as it stands.
    return ok ? n : 0;
}

} // namespace

QString SetWhereInSQL(const QString &sql, const QString &condition, bool merge)
{
    return editSelect(sql, condition, [&](TgaSelectSQLStatement &s) {
        TgaSQLWhereExpression &where = s.WhereClause();
        // Without merge, or with no condition yet, the whole clause becomes WHERE (condition).
        if (merge && where.hasCondition())
            where.andCondition(condition);
        else
            where.setAsString(QLatin1String("WHERE (") + condition + QLatin1Char(')'));
    });
}

QString SetOrderByInSQL(const QString &sql, const QString &orderList, bool append)
{
    return editSelect(sql, orderList, [&](TgaSelectSQLStatement &s) {
        // The order of a union belongs after its last part; the server refuses it earlier.
        TgaSelectSQLStatement *last = &s;
        while (last->NextUnionPart())
            last = last->NextUnionPart();
        TgaSQLOrderByList &orderBy = last->OrderByClause();
        const QString old = orderBy.AsString();
        // With append and an existing order, the new list goes after it, following a comma.
        orderBy.setAsString(append && !old.isEmpty() ? old + QLatin1Char(',') + orderList : orderList);
    });
}

QString SetGroupByInSQL(const QString &sql, const QString &selectList, const QString &groupList)
{
    return editSelect(sql, groupList, [&](TgaSelectSQLStatement &s) {
        // Only groupList decides whether this runs; selectList replaces the field list even when
        // it is empty.
        s.StatementFields().setAsString(selectList);
        s.GroupByClause().setAsString(groupList);
    });
}

QString ReplaceMarkerInSQL(const QString &sql, const QString &conditionText)
{
    QString text = sql.trimmed();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("[|"), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1String("|]"), from);
        if (close < open + 2)
            break;
        const QString content = text.mid(open + 2, close - open - 2).trimmed();
        QString replacement;
        // An empty marker takes the condition alone and an empty condition keeps the marker's own
        // text; with both, the marker becomes (content) AND (condition).
        if (content.isEmpty())
            replacement = conditionText;
        else if (conditionText.isEmpty())
            replacement = content;
        else
            replacement = QLatin1Char('(') + content + QLatin1String(") AND (") + conditionText + QLatin1Char(')');
        text.replace(open, close + 2 - open, replacement);
        // The search resumes after the inserted text, so that text is never scanned.
        from = open + replacement.size();
    }
    return text;
}

QString ReplaceParameters(const QString &text, const QStringList &values, const QStringList &operators)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        // Values are tried first. A reference out of range, such as "<3>" with two values, falls
        // through and its characters are copied one by one.
        if (const qsizetype n = referenceAt(text, i, QLatin1Char('<'), QLatin1Char('>'), length);
            n >= 1 && n <= values.size()) {
            out += values.at(n - 1);
            i += length;
        } else if (const qsizetype m = referenceAt(text, i, QLatin1Char('['), QLatin1Char(']'), length);
                   m >= 1 && m <= operators.size()) {
            out += operators.at(m - 1);
            i += length;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

} // namespace core::sql
