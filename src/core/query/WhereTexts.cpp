/*
 * Builds a WHERE condition from saved rows in one pass, filling parallel lists: SQL pieces,
 * readable pieces, entered literals, operators and field expressions. Previous holds the prior
 * row, so a connector takes effect at the next field row and a value only right after an operator
 * row. addValue writes literals through SqlLiteral and may rewrite or drop the operator already
 * appended.
 */
#include "core/query/WhereTexts.h"

#include "core/query/SqlLiteral.h"

#include <QDate>

#include <stdexcept>

namespace core::query {

namespace {

const QString kEqual = QStringLiteral("=");
const QString kNotEqual = QStringLiteral("<>");
const QString kAnd = QStringLiteral("И");
const QString kOr = QStringLiteral("ИЛИ");
const QChar kListSeparator = u';';

// The kind, data and readable text of the row handled just before.
struct Previous
{
    QString kind;
    QString data;
    QString text;
};

void addConnector(WhereTexts &texts, const QString &shown)
{
    const QString connector = shown.trimmed();
    // A connector other than И or ИЛИ adds nothing.
    if (connector == kAnd) {
        texts.EngWhereTxt << QStringLiteral(" AND ");
        texts.TrkWhereTxt << QStringLiteral(" И ");
    } else if (connector == kOr) {
        texts.EngWhereTxt << QStringLiteral(" OR ");
        texts.TrkWhereTxt << QStringLiteral(" ИЛИ ");
    }
}

// Removes the last piece from each list, which is the operator just appended, because an IN list
// replaces it.
void dropOperator(WhereTexts &texts)
{
    if (!texts.EngWhereTxt.isEmpty())
        texts.EngWhereTxt.removeLast();
    if (!texts.TrkWhereTxt.isEmpty())
        texts.TrkWhereTxt.removeLast();
}

void addValue(WhereTexts &texts, const ConditionRow &row, const QString &op, const QString &shortDateFormat)
{
    const QString &data = row.SQL06_DATA;
    if (row.isKind(ConditionRow::kText)) {
        // For example, A;B gives IN ('A','B') in place of whatever operator came before.
        if (data.contains(kListSeparator)) {
            dropOperator(texts);
            const QString in = QStringLiteral(" IN (") + SqlLiteral::textList(data) + QLatin1Char(')');
            texts.EngWhereTxt << in;
            texts.TrkWhereTxt << in;
            return;
        }
        // For example, AB% under "=" turns the "=" piece into LIKE, giving LIKE 'AB%'. Under other
        // operators "%" stays literal.
        if ((data.contains(u'%') || data.contains(u'_')) && (op == kEqual || op == kNotEqual) &&
            !texts.EngWhereTxt.isEmpty())
            texts.EngWhereTxt.last() = op == kEqual ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE");
        const QString literal = SqlLiteral::quoted(data);
        texts.EngWhereTxt << literal;
        texts.TrkWhereTxt << literal;
        texts.EditToParams << literal;
    } else if (row.isKind(ConditionRow::kNumber)) {
        if (data.contains(kListSeparator)) {
            dropOperator(texts);
            const QString in = QStringLiteral(" IN (") + SqlLiteral::numberList(data) + QLatin1Char(')');
            texts.EngWhereTxt << in;
            texts.TrkWhereTxt << in;
            return;
        }
        QString typed = data;
        typed.replace(u',', u'.');
        const QString number = SqlLiteral::number(typed);
        texts.EngWhereTxt << number;
        // The parameter keeps the operator with the number, as ">= 3.5". The readable text keeps
        // the typed value with "," turned into ".", even when it is no number.
        texts.EditToParams << op + QLatin1Char(' ') + number;
        texts.TrkWhereTxt << typed;
    } else if (row.isKind(ConditionRow::kDate)) {
        // Read in the caller's short date format, then written as dd.MM.yyyy. The readable text
        // quotes SQL06_TRK_DATA instead.
        const QDate date = QDate::fromString(data.trimmed(), shortDateFormat);
        if (!date.isValid())
            throw std::invalid_argument(QStringLiteral("'%1' is not a valid date").arg(data).toStdString());
        const QString literal = SqlLiteral::quoted(date.toString(kShortDateFormat));
        texts.EngWhereTxt << literal;
        texts.EditToParams << literal;
        texts.TrkWhereTxt << SqlLiteral::quoted(row.SQL06_TRK_DATA);
    } else if (row.isKind(ConditionRow::kTime)) {
        // Time text goes in quoted exactly as typed.
        const QString literal = SqlLiteral::quoted(data);
        texts.EngWhereTxt << literal;
        texts.EditToParams << literal;
        texts.TrkWhereTxt << SqlLiteral::quoted(row.SQL06_TRK_DATA);
    }
}

} // namespace

// For example, {a, =, 'x'} gives "a = 'x' ", with a trailing blank.
QString WhereTexts::joined(const QStringList &pieces)
{
    QString text;
    for (const QString &piece : pieces)
        text += piece + QLatin1Char(' ');
    return text;
}

WhereTexts BuildWhereTexts(const QList<ConditionRow> &rows, const QString &shortDateFormat)
{
    WhereTexts texts;
    Previous previous;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ConditionRow &row = rows.at(i);
        if (row.isKind(ConditionRow::kField)) {
            // A field row with no ticked state counts as ticked.
            if (row.ticked.has_value() && !*row.ticked) {
                // Skip the condition: the rows up to its operator, whose value then meets
                // no operator and adds nothing.
                while (i + 1 < rows.size() && rows.at(i).isKind(ConditionRow::kField))
                    ++i;
                // Clearing previous keeps the skipped value row from passing the operator check.
                previous = {};
                continue;
            }
            // Requiring more than one piece keeps a connector out of an empty condition, as when
            // every condition before this one was unticked.
            if (previous.kind == QString(ConditionRow::kConnector) && texts.EngWhereTxt.size() > 1)
                addConnector(texts, previous.text);
            // A text field compared with "=" is wrapped in COALESCE(field,''), so NULL compares as
            // an empty string.
            const bool equalsNext = i + 1 < rows.size() && rows.at(i + 1).SQL06_DATA == kEqual;
            texts.EngWhereTxt << (row.SQL06_GIRIS_TIPI == QString(ConditionRow::kText) && equalsNext
                                      ? QStringLiteral("COALESCE(") + row.SQL06_DATA + QStringLiteral(",'')")
                                      : row.SQL06_DATA);
            texts.TrkWhereTxt << row.SQL06_TRK_DATA;
            texts.SelectedFieldNames << row.SQL06_DATA;
        } else if (row.isKind(ConditionRow::kOperator)) {
            texts.EngWhereTxt << row.SQL06_DATA;
            texts.EditToOperator << row.SQL06_DATA;
            texts.TrkWhereTxt << row.SQL06_TRK_DATA;
        } else if (row.isValue() && previous.kind == QString(ConditionRow::kOperator) && !previous.data.isEmpty()) {
            addValue(texts, row, previous.data, shortDateFormat);
        }
        // Every row that is not skipped becomes previous, whether or not it added anything.
        previous = {row.SQL06_DATA_TIPI, row.SQL06_DATA, row.SQL06_TRK_DATA};
    }
    return texts;
}

} // namespace core::query
