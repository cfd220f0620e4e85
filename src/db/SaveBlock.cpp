/*
 * Turns a data set's insert, plus the select that refreshes the inserted row, into one statement
 * that returns the refreshed columns, a found flag and, when a generator is given, the key it
 * drew. buildSaveBlock first rejects anything but a plain INSERT ... VALUES and a plain SELECT,
 * then prepares both statements to learn their parameter and column types. With no refresh, or a
 * refresh that only reads the inserted table's own columns, returningInsert adds a RETURNING
 * clause to the insert. Otherwise an EXECUTE BLOCK is built with typed inputs for every parameter
 * and outputs for every refreshed column. std::nullopt means no block could be built.
 */
#include "db/SaveBlock.h"

#include "db/Error.h"
#include "db/Statement.h"

#include <ibase.h>

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace db {

namespace {

// The word tests do not parse SQL: RETURNING, SELECT or MATCHING anywhere in the text, even inside
// a string or comment, rules the insert out.
bool plainInsert(const QString &sql)
{
    static const QRegularExpression insertInto(QStringLiteral(R"(^\s*INSERT\s+INTO\s)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral(R"(\bVALUES\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression other(QStringLiteral(R"(\b(RETURNING|SELECT|MATCHING)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return insertInto.match(sql).hasMatch() && values.match(sql).hasMatch() && !other.match(sql).hasMatch();
}

// A SELECT containing INTO is refused because the block adds its own INTO clause to the refresh.
bool plainSelect(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(QStringLiteral(R"(\bINTO\b)"), QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch() && !into.match(sql).hasMatch();
}

// A statement's text as one statement of the block: a closing semicolon dropped, and a line
// break before the block's own, so that a closing line comment cannot swallow it.
QString embedded(const QString &sql)
{
    // Trailing spaces and semicolons are stripped, so "VALUES (:A);  " becomes "VALUES (:A)"
    // followed by a newline and ";".
    static const QRegularExpression closing(QStringLiteral(R"([\s;]+$)"));
    return QString(sql).remove(closing) + QStringLiteral("\n;");
}

// Names and sizes of the character sets the declared texts need, read once per block.
class CharacterSets
{
public:
    explicit CharacterSets(Transaction &transaction) : m_transaction(transaction) {}

    // The set's name and the bytes one character takes; an empty name when unknown.
    std::pair<QString, int> of(int id)
    {
        // Each id is queried once per block. Unknown ids are cached too, as an empty name with 1
        // byte per character.
        const auto known = m_known.constFind(id);
        if (known != m_known.cend())
            return *known;
        Statement query(m_transaction,
                        QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME), RDB$BYTES_PER_CHARACTER "
                                       "FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID = :ID"));
        query.setParameter(QStringLiteral("ID"), id);
        std::pair<QString, int> found{QString(), 1};
        if (query.executeSingleton())
            found = {query.value(0).toString(), qMax(1, query.value(1).toInt())};
        m_known.insert(id, found);
        return found;
    }

private:
    Transaction &m_transaction;
    QHash<int, std::pair<QString, int>> m_known;
};

// Scaled integers are declared NUMERIC with the precision the caller passes for their width (4, 9
// or 18). Unscaled ones keep their integer name.
QString numeric(const Column &column, int precision, const char *integer)
{
    if (column.scale < 0)
        return QStringLiteral("NUMERIC(%1, %2)").arg(precision).arg(-column.scale);
    return QString::fromLatin1(integer);
}

// The declaration that holds what the server described; empty when there is none.
QString declaredType(const Column &column, CharacterSets &sets)
{
    switch (column.sqlType) {
    case SQL_SHORT: return numeric(column, 4, "SMALLINT");
    case SQL_LONG: return numeric(column, 9, "INTEGER");
    case SQL_INT64: return numeric(column, 18, "BIGINT");
    case SQL_FLOAT: return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE: return QStringLiteral("DATE");
    case SQL_TYPE_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN: return QStringLiteral("BOOLEAN");
    case SQL_TEXT:
    case SQL_VARYING: {
        // The low byte of a text column's sub-type gives the character set id. The described
        // length is in bytes, so it is divided by the set's bytes per character: 400 bytes in a
        // 4-byte set gives VARCHAR(100).
        const auto [name, bytes] = sets.of(column.subType & 0xFF);
        if (name.isEmpty())
            return {};
        return QStringLiteral("%1(%2) CHARACTER SET %3")
            .arg(column.sqlType == SQL_TEXT ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
            .arg(qMax(1, column.length / bytes))
            .arg(name);
    }
    case SQL_BLOB: {
        if (column.subType != isc_blob_text)
            return QStringLiteral("BLOB SUB_TYPE %1").arg(column.subType);
        // For text blobs the character set id is taken from the low byte of the scale.
        const QString name = sets.of(column.scale & 0xFF).first;
        return name.isEmpty() ? QString() : QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET %1").arg(name);
    }
    default: return {};
    }
}

// The refresh's columns, quoted, when each is a column of the inserted table itself and the
// refresh joins nothing; empty otherwise.
QStringList ownColumns(const Statement *refresh, const QString &insertSql)
{
    // Captures the target table, either quoted or plain. A plain name is upper-cased to compare
    // with the relation the server reports; a quoted one keeps its case and loses its quotes.
    static const QRegularExpression target(QStringLiteral(R"(^\s*INSERT\s+INTO\s+("[^"]+"|[A-Za-z][A-Za-z0-9_$]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression join(QStringLiteral(R"(\bJOIN\b)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = target.match(insertSql);
    // A join may bring columns of other tables, so any JOIN in the refresh rules out the plain
    // RETURNING path.
    if (!refresh || !match.hasMatch() || join.match(refresh->sql()).hasMatch())
        return {};
    QString table = match.captured(1);
    table = table.startsWith(u'"') ? table.mid(1, table.size() - 2) : table.toUpper();
    QStringList columns;
    for (int i = 0; i < refresh->columnCount(); ++i) {
        const Column &column = refresh->column(i);
        // An unnamed column, or a column from another relation, means RETURNING cannot stand in
        // for the refresh.
        if (column.relation != table || column.name.isEmpty())
            return {};
        // Names are quoted with inner quotes doubled, so My"Col becomes "My""Col".
        columns << u'"' + QString(column.name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return columns;
}

// The row's own columns need no block: the insert draws a missing key and hands the row back.
SaveBlock returningInsert(const Statement &insert, const Statement *refresh, QStringList returned,
                          const QString &keyField, const QString &generator)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // This first pass only counts how often the key parameter appears; each name is handed back
    // unchanged.
    int keyUses = 0;
    core::sql::replaceParameters(insert.sql(), [&](const QString &name) {
        keyUses += name.compare(keyField, Qt::CaseInsensitive) == 0 ? 1 : 0;
        return name;
    });
    // A key used twice would be drawn twice; such an insert is given the key beforehand.
    const bool drawsKey = !generator.isEmpty() && keyUses == 1 && identifier.match(keyField).hasMatch();
    SaveBlock save;
    // Each parameter becomes a positional ?, and its name is recorded in order for binding. When
    // this insert draws the key, the key's ? becomes COALESCE(?, GEN_ID(...)), so a given key is
    // kept and a missing one is drawn.
    save.sql.text = core::sql::replaceParameters(insert.sql(), [&](const QString &name) {
        save.sql.names << name;
        if (drawsKey && name.compare(keyField, Qt::CaseInsensitive) == 0)
            return QStringLiteral("COALESCE(?, GEN_ID(%1, 1))").arg(generator);
        return QStringLiteral("?");
    });
    save.sql.text = embedded(save.sql.text);
    // embedded ends with a newline and ";". Chopping the ";" keeps the newline, so RETURNING
    // starts on its own line after any closing line comment.
    save.sql.text.chop(1);
    for (int i = 0; refresh && i < refresh->columnCount(); ++i)
        save.refreshedFields << refresh->column(i).alias;
    // A constant 1 fills the found position, since an insert always hands its row back. When the
    // key is drawn, its index among the returned columns is recorded before it is appended, so
    // after 2 refreshed columns and the constant, keyIndex is 3.
    returned << QStringLiteral("CAST(1 AS SMALLINT)");
    if (drawsKey) {
        save.keyIndex = int(returned.size());
        save.keyField = keyField;
        returned << keyField;
    }
    save.sql.text += QStringLiteral("RETURNING ") + returned.join(QStringLiteral(", "));
    return save;
}

std::unique_ptr<Statement> prepared(Transaction &transaction, const QString &sql)
{
    // A statement that fails to prepare yields nullptr, and buildSaveBlock then returns
    // std::nullopt.
    auto statement = std::make_unique<Statement>(transaction);
    try {
        statement->prepare(sql);
    } catch (const Error &) {
        // Left for the statement itself to report when it runs, as it always did.
        return nullptr;
    }
    return statement;
}

} // namespace

std::optional<SaveBlock> buildSaveBlock(Transaction &transaction, const QString &insertSql, const QString &refreshSql,
                                        const QString &keyField, const QString &generator)
{
    // A refresh text made only of whitespace counts as no refresh.
    const bool refreshes = !refreshSql.trimmed().isEmpty();
    if (!plainInsert(insertSql) || (refreshes && !plainSelect(refreshSql)))
        return std::nullopt;
    const std::unique_ptr<Statement> insert = prepared(transaction, insertSql);
    const std::unique_ptr<Statement> refresh = refreshes ? prepared(transaction, refreshSql) : nullptr;
    if (!insert || (refreshes && !refresh))
        return std::nullopt;

    const QStringList returned = ownColumns(refresh.get(), insertSql);
    // Without a refresh, or when the refresh reads only the insert's own columns, RETURNING is
    // enough. For example, "SELECT ID, NAME FROM T WHERE ID = :ID" after "INSERT INTO T ..."
    // returns "ID", "NAME".
    if (!refresh || !returned.isEmpty())
        return returningInsert(*insert, refresh.get(), returned, keyField, generator);

    CharacterSets sets(transaction);
    SaveBlock block;
    QStringList inputs;
    QHash<QString, QString> variable; // upper-cased parameter name -> the block's variable
    // The parameters of both statements become the block's inputs, each only once. A name used in
    // both, compared without case, maps to a single variable, and sql.names keeps the order the
    // values are bound in.
    for (const Statement *statement : {insert.get(), refresh.get()}) {
        for (const QString &name : statement->parameterNames()) {
            if (variable.contains(name.toUpper()))
                continue;
            const QString type = declaredType(statement->parameterColumn(name), sets);
            // A parameter whose type cannot be declared, because its character set is unknown or
            // its type is not handled, rules the block out.
            if (type.isEmpty())
                return std::nullopt;
            // Variables are numbered by input position: VELMOR_P1, VELMOR_P2 and so on.
            const QString own = QStringLiteral("VELMOR_P%1").arg(inputs.size() + 1);
            variable.insert(name.toUpper(), own);
            inputs << QStringLiteral("%1 %2 = ?").arg(own, type);
            block.sql.names << name;
        }
    }
    // Rewrites each parameter of a statement as a reference to the block variable that holds it.
    const auto toVariables = [&variable](const QString &sql) {
        return core::sql::replaceParameters(
            sql, [&variable](const QString &name) { return u':' + variable.value(name.toUpper()); });
    };

    QStringList outputs, targets;
    for (int i = 0; i < refresh->columnCount(); ++i) {
        const QString type = declaredType(refresh->column(i), sets);
        if (type.isEmpty())
            return std::nullopt;
        outputs << QStringLiteral("VELMOR_R%1 %2").arg(i + 1).arg(type);
        targets << QStringLiteral(":VELMOR_R%1").arg(i + 1);
        block.refreshedFields << refresh->column(i).alias;
    }
    // VELMOR_FOUND tells whether the refresh found the row; it stays 0 when the SELECT returns
    // nothing.
    outputs << QStringLiteral("VELMOR_FOUND SMALLINT");

    QString body = QStringLiteral("VELMOR_FOUND = 0;\n");
    const QString key = variable.value(keyField.toUpper());
    // The key is drawn only when the key field is one of the parameters. A null key input gets the
    // generator's next value before the insert runs, and that value is returned in VELMOR_KEY,
    // placed after the refreshed columns and VELMOR_FOUND.
    if (!generator.isEmpty() && !key.isEmpty()) {
        const QString type = declaredType(insert->parameterColumn(keyField), sets);
        block.keyIndex = int(outputs.size());
        block.keyField = keyField;
        outputs << QStringLiteral("VELMOR_KEY %1").arg(type);
        body += QStringLiteral("IF (:%1 IS NULL) THEN %1 = GEN_ID(%2, 1);\n").arg(key, generator);
    }
    body += toVariables(embedded(insertSql)) + u'\n';
    // The SELECT loses its closing ";" so that INTO can follow. If the refresh returns several
    // rows, the FOR loop leaves the last row's values in the outputs.
    QString select = toVariables(embedded(refreshSql));
    select.chop(1);
    body += QStringLiteral("FOR %1INTO %2 DO VELMOR_FOUND = 1;\n").arg(select, targets.join(QStringLiteral(", ")));
    if (block.keyIndex >= 0)
        body += QStringLiteral("VELMOR_KEY = :%1;\n").arg(key);
    // A single SUSPEND at the end hands back one output row, whether or not the refresh found
    // anything.
    body += QStringLiteral("SUSPEND;\n");

    QString header = QStringLiteral("EXECUTE BLOCK");
    // EXECUTE BLOCK takes no parentheses when there are no inputs.
    if (!inputs.isEmpty())
        header += QStringLiteral(" (") + inputs.join(QStringLiteral(", ")) + u')';
    block.sql.text = header + QStringLiteral("\nRETURNS (") + outputs.join(QStringLiteral(", ")) +
        QStringLiteral(")\nAS\nBEGIN\n") + body + QStringLiteral("END");
    return block;
}

} // namespace db
