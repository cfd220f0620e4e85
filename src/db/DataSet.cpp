/*
 * Keeps a cursor over a select's rows. Open prepares the select with any server filter merged in,
 * binds its parameters from the server filter, the master's row and values set by hand, and
 * fetches rows into a RowStore as the cursor moves. Editing works on a buffer copied from the
 * current row, and the row as it was read is kept for OLD_ parameters. Post writes the buffer
 * through the insert or modify statement, or queues it for applyUpdates when updates are cached.
 * Generators fill keys, an insert may run as a save block that also reads the row back, and the
 * master's signals re-run or close this data set.
 */
#include "db/DataSet.h"

#include "core/sql/SqlTextUtils.h"
#include "db/Error.h"
#include "db/RowStore.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/ValueCodec.h"

#include <QRegularExpression>

namespace db {

namespace {

// Rows fetched by open, so a large result shows at once.
constexpr int kFirstFetch = 100;
// Fewest rows a move past the fetched end asks for; fetchAll asks for twenty times this per batch.
constexpr int kFetchStep = 500;
// A write parameter with this prefix, unless it is itself a field name, takes the old value of the
// field named by the rest.
const QString kOldPrefix = QStringLiteral("OLD_");

// Two strings match without case; a null never matches a non-null; numbers of any type compare as
// doubles, so 5 and 5.0 match, with strings and dates kept out of that branch; anything else uses
// QVariant equality.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (a.isValid() != b.isValid())
        return false;
    if (a.canConvert<double>() && b.canConvert<double>() && a.typeId() != QMetaType::QString &&
        b.typeId() != QMetaType::QString && a.typeId() != QMetaType::QDate && b.typeId() != QMetaType::QDate)
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

DataSet::DataSet(Transaction &transaction, QObject *parent) : QObject(parent), m_transaction(&transaction)
{}

// No transaction makes a memory data set: isMemory() is true and its rows exist only in the store.
DataSet::DataSet(QObject *parent) : QObject(parent), m_transaction(nullptr)
{}

DataSet::~DataSet() = default;

Transaction &DataSet::transaction()
{
    if (!m_transaction)
        throw Error(QStringLiteral("transaction"), QStringLiteral("A memory data set has no transaction"));
    return *m_transaction;
}

void DataSet::addField(const QString &name, ColumnType type, int width)
{
    if (!isMemory() || isActive())
        throw Error(QStringLiteral("add field"), QStringLiteral("Fields are added to a closed memory data set only"));
    // The duplicate check goes through fieldIndex, so names that differ only in case clash.
    if (fieldIndex(name) >= 0)
        throw Error(QStringLiteral("add field"), QStringLiteral("Field \"%1\" already exists").arg(name));
    Column column;
    column.name = column.alias = name;
    column.type = type;
    // The width becomes the column length, which setValue uses to cut text in a memory data set.
    column.length = short(width);
    // The index is keyed by the upper-cased name and points at the new column's position.
    m_fieldIndex.insert(name.toUpper(), fieldCount());
    m_fieldNames << name;
    m_columns.push_back(column);
}

void DataSet::setSelectSql(const QString &sql)
{
    if (isActive())
        close();
    m_selectSql = sql;
    // The prepared select and the server filter belong to the old text, so both go; the next open
    // prepares the new one.
    m_select.reset();
    m_serverCondition.clear();
    m_serverOrder.clear();
    m_serverParams.clear();
}

QString DataSet::effectiveSelectSql() const
{
    QString sql = m_selectSql;
    // The condition goes into WHERE first, then the order is put in front of any existing ORDER
    // BY.
    if (!m_serverCondition.isEmpty())
        sql = core::sql::SetWhereInSQL(sql, m_serverCondition, true);
    if (!m_serverOrder.isEmpty())
        sql = core::sql::PrependOrderByInSQL(sql, m_serverOrder);
    return sql;
}

void DataSet::setServerFilter(const QString &condition, const core::filter::ServerFilter::Parameters &parameters,
                              const QString &orderBy)
{
    if (isMemory())
        throw Error(QStringLiteral("server filter"), QStringLiteral("A memory data set has no server"));
    // Posts or cancels an edit first, then prepares the merged select before taking it over; if
    // preparing throws, the old condition, order and parameters come back, the error travels on,
    // and the current statement stays in use.
    checkBrowseMode();
    const QString oldCondition = m_serverCondition, oldOrder = m_serverOrder;
    const QHash<QString, QVariant> oldParams = m_serverParams;
    m_serverCondition = condition;
    m_serverOrder = orderBy;
    m_serverParams.clear();
    // Keys are upper-cased like every other parameter key, so open finds them whatever their case
    // in the select.
    for (const auto &[name, value] : parameters)
        m_serverParams.insert(name.toUpper(), value);
    auto prepared = std::make_unique<Statement>(*m_transaction);
    try {
        prepared->prepare(effectiveSelectSql());
    } catch (...) {
        m_serverCondition = oldCondition;
        m_serverOrder = oldOrder;
        m_serverParams = oldParams;
        throw;
    }
    m_select = std::move(prepared);
    // Reopening takes the new statement at once; a closed data set uses it at its next open.
    if (isActive())
        open();
}

bool DataSet::hasServerFilter(const QString &condition, const core::filter::ServerFilter::Parameters &parameters,
                              const QString &orderBy) const
{
    // Condition and order compare exactly; parameter names compare without case, and values
    // compare with QVariant equality.
    if (condition != m_serverCondition || orderBy != m_serverOrder || parameters.size() != m_serverParams.size())
        return false;
    for (const auto &[name, value] : parameters) {
        const auto it = m_serverParams.constFind(name.toUpper());
        if (it == m_serverParams.cend() || it.value() != value)
            return false;
    }
    return true;
}

void DataSet::clearServerFilter()
{
    // With nothing set there is nothing to drop, so an open data set is not re-run.
    if (!hasServerFilter())
        return;
    setServerFilter({}, {}, {});
}

bool DataSet::canFilterOnServer() const
{
    // A whole-word match anywhere in the select text, in any case, rules server filtering out.
    static const QRegularExpression changesRows(
        QStringLiteral(R"(\b(UNION|GROUP|HAVING|DISTINCT|FIRST|SKIP|ROWS|WITH|PLAN)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return !isMemory() && !changesRows.match(m_selectSql).hasMatch();
}

std::optional<core::filter::ServerFilter::Field> DataSet::serverField(const QString &name) const
{
    using Kind = core::filter::ServerFilter::Field::Kind;
    // Only upper-case plain identifiers pass, so a quoted or mixed-case table or column name
    // yields no field.
    static const QRegularExpression plainName(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    const int index = fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    const Column &column = m_columns[size_t(index)];
    // A field renamed for a twin name, or computed in the select, has no column to name.
    if (column.relation.isEmpty() || column.name.isEmpty() ||
        m_fieldNames[index].compare(column.alias.isEmpty() ? column.name : column.alias, Qt::CaseInsensitive) != 0 ||
        !plainName.match(column.relation).hasMatch() || !plainName.match(column.name).hasMatch())
        return std::nullopt;
    core::filter::ServerFilter::Field field;
    // For a column ID of table ORDERS the expression is ORDERS.ID.
    field.expression = column.relation + u'.' + column.name;
    // Only fixed-width text columns (SQL_TEXT) are flagged padded.
    field.padded = column.sqlType == SQL_TEXT;
    switch (column.type) {
    case ColumnType::Text: field.kind = Kind::Text; break;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Numeric:
    case ColumnType::Float:
    case ColumnType::Double: field.kind = Kind::Number; break;
    case ColumnType::Date: field.kind = Kind::Date; break;
    // Time, timestamp, boolean, blob and unsupported columns cannot be filtered on the server.
    default: return std::nullopt;
    }
    return field;
}

void DataSet::setInsertSql(const QString &sql)
{
    m_insertSql = sql;
    // The save block was built from the old insert text, so it goes with the prepared insert.
    dropInsert();
}

// The save is built from the insert, the refresh and the key's generator together.
void DataSet::dropInsert()
{
    m_insert.reset();
    m_saveBlock.reset();
}

void DataSet::setModifySql(const QString &sql)
{
    m_modifySql = sql;
    m_modify.reset();
}

void DataSet::setDeleteSql(const QString &sql)
{
    m_deleteSql = sql;
    m_delete.reset();
}

void DataSet::setRefreshSql(const QString &sql)
{
    m_refreshSql = sql;
    m_refresh.reset();
    // The save block reads the row back with the refresh text, so it is rebuilt too.
    dropInsert();
}

void DataSet::setMaster(DataSet *master)
{
    // Every connection from the old master to this data set is cut, not just the four made below.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (!master)
        return;
    connect(master, &DataSet::afterScroll, this, &DataSet::masterMoved);
    // A post can change the master values that feed this select, so it is treated like a move.
    connect(master, &DataSet::afterPost, this, &DataSet::masterMoved);
    connect(master, &DataSet::afterOpen, this, &DataSet::masterOpened);
    connect(master, &DataSet::afterClose, this, &DataSet::masterClosed);
}

void DataSet::setParameter(const QString &name, const QVariant &value)
{
    // Used from the next open, which throws when the select has no parameter of this name.
    m_params.insert(name.toUpper(), value);
}

void DataSet::setGenerator(const QString &field, const QString &generator, GeneratorTiming timing)
{
    if (isMemory())
        throw Error(QStringLiteral("set generator"), QStringLiteral("A memory data set has no generators"));
    // The name is spliced into the GEN_ID statement text, so only a letter followed by up to 62
    // letters, digits, _ or $ is accepted.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(generator).hasMatch())
        throw Error(QStringLiteral("set generator"), QStringLiteral("Invalid generator name \"%1\"").arg(generator));
    // The field is not checked here; an unknown one throws when a key is drawn for it.
    m_generators.push_back({field, generator, timing});
    // Only the first OnNewRecord generator feeds the save block, but any change rebuilds it.
    dropInsert();
}

int DataSet::fieldIndex(const QString &name) const
{
    // Names mostly come as they are stored; only the others pay for the upper-casing.
    const auto found = m_fieldIndex.constFind(name);
    if (found != m_fieldIndex.cend())
        return *found;
    return m_fieldIndex.value(name.toUpper(), -1);
}

int DataSet::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("field"), QStringLiteral("Field \"%1\" not found").arg(name));
    return index;
}

Field DataSet::field(const QString &name)
{
    return Field(*this, requireField(name));
}

void DataSet::requireActive(const char *operation) const
{
    if (!isActive())
        throw Error(QString::fromLatin1(operation), QStringLiteral("Data set is not open"));
}

void DataSet::setState(State state)
{
    // Emits only on a real change, so callers may set the same state twice.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DataSet::open()
{
    // Closing first drops pending cached changes and any edit buffer.
    if (isActive())
        close();
    if (isMemory()) {
        openMemory();
        return;
    }
    if (!m_select) {
        // Kept only once prepared, so that the next open prepares again and meets the
        // server's own error rather than an unprepared statement.
        auto select = std::make_unique<Statement>(*m_transaction);
        select->prepare(effectiveSelectSql());
        m_select = std::move(select);
    }
    // Every parameter given with setParameter must exist in the select, which catches misspelt
    // names.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (!m_select->hasParameter(it.key()))
            throw Error(QStringLiteral("open"), QStringLiteral("Unknown parameter \"%1\"").arg(it.key()));
    // Kept so that masterMoved can tell whether a move of the master changes what this select
    // takes.
    m_masterValues = masterParameters();
    for (const QString &name : m_select->parameterNames()) {
        const QString key = name.toUpper();
        // A server filter parameter wins over the master's field of the same name, which wins over
        // setParameter; a name none of them has is bound as a null QVariant.
        m_select->setParameter(name,
                               m_serverParams.contains(key) ? m_serverParams.value(key)
                                                            : m_masterValues.value(key, m_params.value(key)));
    }
    m_select->execute();
    m_reopenWithMaster = false;

    m_columns.clear();
    m_fieldNames.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < m_select->columnCount(); ++i) {
        Column column = m_select->column(i);
        QString name = column.alias.isEmpty() ? column.name : column.alias;
        // Twin names get a numbered suffix: two columns named ID become ID and ID_1, and a third
        // becomes ID_2.
        for (int n = 1; m_fieldIndex.contains(name.toUpper()); ++n)
            name = (column.alias.isEmpty() ? column.name : column.alias) + QLatin1Char('_') + QString::number(n);
        m_fieldIndex.insert(name.toUpper(), i);
        m_fieldNames << name;
        m_columns.push_back(column);
    }
    m_rows = std::make_unique<RowStore>(m_columns);
    m_allFetched = false;
    // Set directly, before fetching, because fetchMore does nothing while the data set is
    // inactive; stateChanged is emitted once the first rows are in.
    m_state = State::Browse;
    fetchMore(kFirstFetch);
    m_current = m_rows->size() > 0 ? 0 : -1;
    // Bof is always true after open; eof is true only when no row came back.
    m_bof = true;
    m_eof = m_current < 0;
    m_modified = false;
    emit stateChanged(m_state);
    emit afterOpen();
    emit afterScroll();
}

void DataSet::openMemory()
{
    // Columns come from addField; the store starts empty and counts as fully fetched, so no cursor
    // is ever read.
    m_rows = std::make_unique<RowStore>(m_columns);
    m_allFetched = true;
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_state = State::Browse;
    emit stateChanged(m_state);
    emit afterOpen();
    emit afterScroll();
}

void DataSet::close()
{
    if (!isActive())
        return;
    // m_select is kept, so the next open skips preparing unless something dropped it.
    if (m_select)
        m_select->close();
    // A close by hand must not be undone when the master opens; masterClosed sets the flag again
    // after this call.
    m_reopenWithMaster = false;
    // Cached changes that were not applied are lost here.
    m_pending.clear();
    m_rows.reset();
    m_buffer.clear();
    m_oldValues.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_allFetched = true;
    m_modified = false;
    setState(State::Inactive);
    emit afterClose();
}

void DataSet::refresh()
{
    requireActive("refresh");
    checkBrowseMode();
    // A memory data set holds only what was posted to it, so there is nothing to read again.
    if (isMemory())
        return;
    const int row = m_current;
    open();
    // The row is kept by number: on row 250 of a result that now has 200 rows, ensureRow fetches
    // to the end and the cursor lands on 199; row 0 stays where open puts it.
    if (row > 0 && ensureRow(row))
        scrollTo(row);
    else if (row > 0 && recordCount() > 0)
        scrollTo(recordCount() - 1);
}

int DataSet::recordCount() const
{
    return m_rows ? m_rows->size() : 0;
}

qint64 DataSet::rowBytes() const
{
    return m_rows ? m_rows->bytesUsed() : 0;
}

bool DataSet::isEmpty() const
{
    // Zero rows with more still to fetch does not count as empty.
    return recordCount() == 0 && m_allFetched;
}

int DataSet::fetchMore(int count)
{
    if (!isActive() || m_allFetched)
        return 0;
    const int first = m_rows->size();
    int fetched = 0;
    while (fetched < count) {
        // The end of the result marks every row fetched, so later calls return 0 at once.
        if (!m_select->fetch()) {
            m_allFetched = true;
            break;
        }
        m_rows->appendFetched(&m_select->outputVar(0));
        ++fetched;
    }
    if (fetched > 0)
        emit rowsFetched(first, first + fetched - 1);
    return fetched;
}

void DataSet::fetchAll()
{
    // Fetches in batches of 10000 rows until the end.
    while (!m_allFetched)
        fetchMore(kFetchStep * 20);
}

bool DataSet::fetchAll(const std::function<bool(int rows)> &progress)
{
    while (!m_allFetched) {
        fetchMore(kFetchStep * 20);
        // No call follows the last batch, so the callback never sees the final count.
        if (!m_allFetched && !progress(recordCount()))
            return false;
    }
    return true;
}

bool DataSet::ensureRow(int row)
{
    while (row >= recordCount() && !m_allFetched)
        fetchMore(qMax(kFetchStep, row - recordCount() + 1));
    // False for a negative row or one past the end of the result.
    return row >= 0 && row < recordCount();
}

void DataSet::scrollTo(int row)
{
    // Bof and eof clear even when the row does not change; callers set them again where needed.
    m_bof = m_eof = false;
    // afterScroll fires only on a real move.
    if (row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

void DataSet::first()
{
    requireActive("first");
    checkBrowseMode();
    if (ensureRow(0))
        scrollTo(0);
    // Bof is set even on an empty data set.
    m_bof = true;
}

void DataSet::prior()
{
    requireActive("prior");
    checkBrowseMode();
    // On the first row, or with no row, the cursor stays and only bof is set.
    if (m_current > 0)
        scrollTo(m_current - 1);
    else
        m_bof = true;
}

void DataSet::next()
{
    requireActive("next");
    checkBrowseMode();
    // Past the last row the cursor stays and eof is set; with no current row next never moves.
    if (m_current >= 0 && ensureRow(m_current + 1))
        scrollTo(m_current + 1);
    else
        m_eof = true;
}

void DataSet::last()
{
    requireActive("last");
    checkBrowseMode();
    // Last has to fetch every row to know which one is last.
    fetchAll();
    if (recordCount() > 0)
        scrollTo(recordCount() - 1);
    m_eof = true;
}

void DataSet::moveTo(int row)
{
    requireActive("move");
    // Returns before checkBrowseMode, so moving to the row already current keeps an edit open.
    if (row == m_current)
        return;
    checkBrowseMode();
    // A row out of range leaves the cursor where it is, without an error.
    if (ensureRow(row))
        scrollTo(row);
}

bool DataSet::locate(const QString &fieldName, const QVariant &value)
{
    requireActive("locate");
    // The field is looked up before the edit is posted, so a wrong name changes nothing.
    const int index = requireField(fieldName);
    checkBrowseMode();
    // A plain scan from the top; a value that is not found fetches the whole result.
    for (int row = 0; ensureRow(row); ++row) {
        if (sameValue(m_rows->value(row, index, m_transaction), value)) {
            scrollTo(row);
            return true;
        }
    }
    return false;
}

QVariant DataSet::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw Error(QStringLiteral("field"), QStringLiteral("Field index %1 out of range").arg(field));
    // While editing, the buffer answers, drawing an owed key if this is its field.
    if (isEditing())
        return bufferValue(field);
    // No current row reads as null.
    if (m_current < 0)
        return {};
    return m_rows->value(m_current, field, m_transaction);
}

QVariant DataSet::valueAt(int row, int field) const
{
    if (isEditing() && row == m_current)
        return bufferValue(field);
    return m_rows->value(row, field, m_transaction);
}

void DataSet::setValue(int field, const QVariant &value)
{
    if (!isEditing())
        throw Error(QStringLiteral("set field"), QStringLiteral("Data set is not in edit or insert state"));
    if (field < 0 || field >= fieldCount())
        throw Error(QStringLiteral("set field"), QStringLiteral("Field index %1 out of range").arg(field));
    const Column &column = m_columns[size_t(field)];
    // The value is converted to the column's type by the codec before it is buffered.
    m_buffer[field] = codec::convert(column, value, m_fieldNames[field]);
    // A key set by hand cancels the owed draw, so no generator value is taken for it.
    if (field == m_owedKey)
        m_owedKey = -1;
    // Only memory data sets cut text here: with width 5, "Hello world" is stored as "Hello".
    if (isMemory() && column.type == ColumnType::Text && column.length > 0 && m_buffer[field].isValid())
        m_buffer[field] = m_buffer[field].toString().left(column.length);
    // Set whatever the value, even one equal to what was there.
    m_modified = true;
    emit dataChanged(m_fieldNames[field]);
}

QVector<QVariant> DataSet::currentValues() const
{
    if (isEditing()) {
        // Settling first makes the returned copy carry the real key.
        if (m_owedKey >= 0)
            bufferValue(m_owedKey);
        return m_buffer;
    }
    // With no current row, one null per field.
    if (m_current < 0)
        return QVector<QVariant>(fieldCount());
    return m_rows->values(m_current, m_transaction);
}

void DataSet::insert()
{
    requireActive("insert");
    checkBrowseMode();
    emit beforeInsert();
    // Starts at the current row, or at row 0 when there is none; checkBrowseMode runs first, so
    // beforeInsert comes after a pending post.
    startRow(qMax(m_current, 0));
}

void DataSet::append()
{
    requireActive("append");
    checkBrowseMode();
    emit beforeInsert();
    startRow(recordCount());
}

void DataSet::startRow(int row)
{
    // A row of nulls goes into the store at once, so models see the new row while it is edited;
    // the row as read is all nulls too.
    m_buffer = QVector<QVariant>(fieldCount());
    m_oldValues = m_buffer;
    m_rows->insert(row, m_buffer);
    m_current = row;
    m_bof = m_eof = false;
    emit rowInserted(row);
    // Insert state is set before keys are taken, so readers reached through dataChanged get the
    // buffer.
    setState(State::Insert);
    oweOrTakeKeys();
    emit afterInsert();
    // Defaults set while a row starts do not count as the operator's change.
    m_modified = false;
    emit afterScroll();
}

void DataSet::edit()
{
    requireActive("edit");
    // Already editing: nothing changes and the buffer keeps its edits.
    if (isEditing())
        return;
    if (m_current < 0)
        throw Error(QStringLiteral("edit"), QStringLiteral("Data set is empty"));
    // currentValues reads the stored row; the copy in m_oldValues feeds the OLD_ parameters of the
    // modify.
    m_buffer = currentValues();
    m_oldValues = m_buffer;
    m_modified = false;
    setState(State::Edit);
}

void DataSet::editOrAppend()
{
    requireActive("edit");
    if (isEditing())
        return;
    if (m_current < 0)
        append();
    else
        edit();
}

QVariant DataSet::nextGeneratorValue(const QString &generator)
{
    // One prepared statement per generator, made at first use and reused.
    std::unique_ptr<Statement> &query = m_generatorQueries[generator];
    if (!query)
        query = std::make_unique<Statement>(*m_transaction,
                                            QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
    // Each call advances the generator by one on the server.
    query->executeSingleton();
    return query->value(0);
}

void DataSet::oweOrTakeKeys()
{
    m_owedKey = -1;
    // Only a data set that may write through the save block, one that is not cached and has an
    // insert statement, can leave a key owed.
    const bool blockMaySave = !m_cachedUpdates && !m_insertSql.trimmed().isEmpty();
    for (const Generator &generator : m_generators) {
        if (generator.timing != GeneratorTiming::OnNewRecord)
            continue;
        // The first OnNewRecord generator is owed, the same one that prepareInsert hands to the
        // save block; any further ones are drawn at once.
        if (blockMaySave && m_owedKey < 0) {
            m_owedKey = requireField(generator.field);
            m_owedGenerator = generator.name;
            // Listeners are told the field changed although nothing is drawn yet; reading it
            // through value() draws it.
            emit dataChanged(m_fieldNames[m_owedKey]);
            continue;
        }
        const int index = requireField(generator.field);
        m_buffer[index] =
            codec::convert(m_columns[size_t(index)], nextGeneratorValue(generator.name), m_fieldNames[index]);
        emit dataChanged(m_fieldNames[index]);
    }
}

void DataSet::settleOwedKey()
{
    if (m_owedKey < 0)
        return;
    const int index = m_owedKey;
    // Cleared first, so the owe is gone even if drawing throws.
    m_owedKey = -1;
    m_buffer[index] =
        codec::convert(m_columns[size_t(index)], nextGeneratorValue(m_owedGenerator), m_fieldNames[index]);
}

// Whoever reads an owed key gets it drawn there and then: the draw is put off, never skipped.
QVariant DataSet::bufferValue(int field) const
{
    // value() is const, yet reading the owed key must draw it, hence the cast.
    if (field == m_owedKey)
        const_cast<DataSet *>(this)->settleOwedKey();
    return m_buffer[field];
}

void DataSet::takeKeysOnPost()
{
    for (const Generator &generator : m_generators) {
        if (generator.timing != GeneratorTiming::OnPost)
            continue;
        const int index = requireField(generator.field);
        // A key already present, whether typed or drawn when the row started, is kept.
        if (m_buffer[index].isValid())
            continue;
        m_buffer[index] =
            codec::convert(m_columns[size_t(index)], nextGeneratorValue(generator.name), m_fieldNames[index]);
        emit dataChanged(m_fieldNames[index]);
    }
}

void DataSet::run(std::unique_ptr<Statement> &statement, const QString &sql, const char *what,
                  const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues)
{
    // An empty statement text throws rather than writing nothing, so a data set without a delete
    // statement cannot delete.
    if (sql.trimmed().isEmpty())
        throw Error(QString::fromLatin1(what), QStringLiteral("No %1 statement").arg(QString::fromLatin1(what)));
    // Prepared once and cached in the caller's pointer; a failed prepare leaves it empty, so the
    // next run tries again.
    if (!statement) {
        auto prepared = std::make_unique<Statement>(*m_transaction);
        prepared->prepare(sql);
        statement = std::move(prepared);
    }
    bindValues(*statement, what, oldValues, newValues);
    statement->execute();
}

void DataSet::bindValues(Statement &statement, const char *what, const QVector<QVariant> &oldValues,
                         const QVector<QVariant> &newValues)
{
    for (const QString &name : statement.parameterNames()) {
        // OLD_ counts as a prefix only when the whole name is not a field, so a field really named
        // OLD_X binds its new value.
        const bool old = name.startsWith(kOldPrefix, Qt::CaseInsensitive) && fieldIndex(name) < 0;
        const QString fieldName = old ? name.mid(kOldPrefix.size()) : name;
        const int index = fieldIndex(fieldName);
        // Binding order is this row's field, then the master's current field, then setParameter; a
        // name none of them has throws. For :OLD_ID, ID's value as read is bound.
        if (index >= 0)
            statement.setParameter(name, old ? oldValues[index] : newValues[index]);
        else if (m_master && m_master->isActive() && m_master->fieldIndex(name) >= 0)
            statement.setParameter(name, m_master->value(name));
        else if (m_params.contains(name.toUpper()))
            statement.setParameter(name, m_params.value(name.toUpper()));
        else
            throw Error(QString::fromLatin1(what), QStringLiteral("Unknown parameter \"%1\"").arg(name));
    }
}

void DataSet::write(std::unique_ptr<Statement> &statement, const QString &sql, const char *what,
                    const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues)
{
    // Zeroed first, so a failing write leaves rowsAffected at 0.
    m_rowsAffected = 0;
    run(statement, sql, what, oldValues, newValues);
    m_rowsAffected = statement->rowsAffected();
}

void DataSet::refreshBuffer()
{
    if (m_refreshSql.trimmed().isEmpty())
        return;
    run(m_refresh, m_refreshSql, "refresh", m_oldValues, m_buffer);
    // Only the first row is read; with none, the buffer keeps what was posted.
    if (m_refresh->fetch()) {
        for (int i = 0; i < m_refresh->columnCount(); ++i) {
            // Refreshed columns are matched to fields by alias; columns that are not fields are
            // ignored.
            const int index = fieldIndex(m_refresh->column(i).alias);
            if (index >= 0)
                m_buffer[index] = m_refresh->value(i);
        }
    }
    m_refresh->close();
}

void DataSet::prepareInsert()
{
    // Kept until the insert, the refresh or a generator changes, each of which drops it.
    if (m_insert || m_insertSql.trimmed().isEmpty())
        return;
    m_saveBlock.reset();
    QString keyField, generator;
    for (const Generator &candidate : m_generators) {
        if (candidate.timing == GeneratorTiming::OnNewRecord) {
            keyField = candidate.field;
            generator = candidate.name;
            break;
        }
    }
    auto prepared = std::make_unique<Statement>(*m_transaction);
    // The block gets the first OnNewRecord generator as its key; if it cannot be built or
    // prepared, the plain insert is used.
    if (auto block = buildSaveBlock(*m_transaction, m_insertSql, m_refreshSql, keyField, generator)) {
        try {
            prepared->prepare(block->sql);
            m_saveBlock = std::move(block);
        } catch (const Error &) {
            // A target the block cannot write (some views) is written and then refreshed.
        }
    }
    // Only the Error type is caught above; any other exception from preparing the block travels
    // on.
    if (!m_saveBlock)
        prepared->prepare(m_insertSql);
    m_insert = std::move(prepared);
}

void DataSet::writeInsert(const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues)
{
    prepareInsert();
    // What does not draw the key itself gets it drawn now.
    if (!m_saveBlock || m_saveBlock->keyIndex < 0)
        settleOwedKey();
    // Without a block this is a plain insert, counted by the statement.
    if (!m_saveBlock) {
        write(m_insert, m_insertSql, "insert", oldValues, newValues);
        return;
    }
    m_rowsAffected = 0;
    // The block's parameters bind like those of any write statement.
    bindValues(*m_insert, "insert", oldValues, newValues);
    // One call saves the row and brings it back; it wrote its one row or failed.
    if (!m_insert->executeSingleton())
        throw Error(QStringLiteral("insert"), QStringLiteral("The saved row did not come back"));
    m_rowsAffected = 1;
}

void DataSet::takeSaved()
{
    const SaveBlock &block = *m_saveBlock;
    // A block that drew the key returns it at keyIndex; it replaces the buffer's key, converted to
    // the field's type.
    if (block.keyIndex >= 0) {
        const int index = fieldIndex(block.keyField);
        if (index >= 0)
            m_buffer[index] =
                codec::convert(m_columns[size_t(index)], m_insert->value(block.keyIndex), m_fieldNames[index]);
    }
    // The owe is cleared either way, so no later read draws another key.
    m_owedKey = -1;
    // When the found output is not 1, the refreshed fields are not taken; the buffer keeps what
    // was posted plus the key.
    if (m_insert->value(block.foundIndex()).toInt() != 1)
        return;
    // Refreshed values come back by position: output i belongs to the i-th refreshed field.
    for (int i = 0; i < block.refreshedFields.size(); ++i) {
        const int index = fieldIndex(block.refreshedFields[i]);
        if (index >= 0)
            m_buffer[index] = m_insert->value(i);
    }
}

void DataSet::post()
{
    requireActive("post");
    if (!isEditing())
        throw Error(QStringLiteral("post"), QStringLiteral("Data set is not in edit or insert state"));
    const bool inserting = m_state == State::Insert;
    // Hooks may build on the key (a document number from it, say), so it is drawn first.
    if (inserting)
        takeKeysOnPost();
    // A hook that throws leaves the data set editing, with nothing written.
    for (const auto &hook : m_beforePost)
        hook();
    // A memory data set holds the row itself; there is nothing to write.
    if (!isMemory() && m_cachedUpdates) {
        // The owed key is drawn now, so the queued row carries it.
        settleOwedKey();
        // Old and new values are copied into the queue; the store shows the change at once, though
        // nothing is written yet.
        m_pending.push_back({inserting ? PendingChange::Insert : PendingChange::Modify, m_oldValues, m_buffer});
    } else if (!isMemory()) {
        if (inserting) {
            writeInsert(m_oldValues, m_buffer);
            if (m_saveBlock)
                takeSaved();
            else
                refreshBuffer();
        } else {
            write(m_modify, m_modifySql, "modify", m_oldValues, m_buffer);
            refreshBuffer();
        }
    }
    // The stored row is replaced only after the write, and any refresh, succeeded; a throw leaves
    // the row as it was and the data set editing.
    m_rows->replace(m_current, m_buffer);
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    setState(State::Browse);
    emit rowChanged(m_current);
    emit afterPost();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    // An owed key is simply dropped; no draw was made for it.
    m_owedKey = -1;
    if (inserting) {
        const int row = m_current;
        m_rows->remove(row);
        // The row that followed takes its place: cancelling an insert at row 3 among 6 rows leaves
        // 5, with row 3 current; removing the only row leaves -1.
        m_current = qMin(row, recordCount() - 1);
        // Out of insert state before the removal is heard of: a view that moves the cursor
        // in answer would otherwise cancel once more and drop the row after it.
        m_state = State::Browse;
        emit rowRemoved(row);
        emit stateChanged(m_state);
    }
    setState(State::Browse);
    // An edit just ends; the store never held its changes, so views re-read the row.
    if (!inserting)
        emit rowChanged(m_current);
    emit afterCancel();
    if (inserting)
        emit afterScroll();
}

void DataSet::remove()
{
    requireActive("delete");
    // A row being inserted was never written, so deleting it only cancels it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Unposted edits of the current row are discarded, not posted, before the delete.
    cancel();
    if (m_current < 0)
        throw Error(QStringLiteral("delete"), QStringLiteral("Data set is empty"));
    const QVector<QVariant> values = currentValues();
    // A cached delete queues the row as read as both its old and new values; the hooks do not run.
    if (!isMemory() && m_cachedUpdates)
        m_pending.push_back({PendingChange::Delete, values, values});
    else if (!isMemory())
        writeDelete(values);
    // A write that throws leaves the row in the store.
    const int row = m_current;
    m_rows->remove(row);
    // When the last fetched row was removed, more rows are fetched so the next unfetched one can
    // become current.
    if (row >= recordCount())
        ensureRow(row);
    m_current = qMin(row, recordCount() - 1);
    emit rowRemoved(row);
    emit afterDelete();
    emit afterScroll();
}

void DataSet::writeDelete(const QVector<QVariant> &values)
{
    // Without hooks, a lone delete needs no savepoint.
    if (m_beforeDelete.empty()) {
        write(m_delete, m_deleteSql, "delete", values, values);
        return;
    }
    const QString savepoint = QStringLiteral("DATASET_DELETE");
    // The savepoint wraps the hooks and the delete: if either throws, the hooks' work is rolled
    // back with it.
    m_transaction->savepoint(savepoint);
    try {
        for (const auto &hook : m_beforeDelete)
            hook();
        write(m_delete, m_deleteSql, "delete", values, values);
    } catch (...) {
        m_transaction->rollbackToSavepoint(savepoint);
        m_transaction->releaseSavepoint(savepoint);
        throw;
    }
    m_transaction->releaseSavepoint(savepoint);
}

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A failing post throws and leaves the edit in place, which stops the navigation that called
    // this.
    if (m_modified)
        post();
    else
        cancel();
}

QHash<QString, QVariant> DataSet::masterParameters() const
{
    QHash<QString, QVariant> values;
    if (!m_select || !m_master || !m_master->isActive())
        return values;
    for (const QString &name : m_select->parameterNames()) {
        // Only select parameters that name a master field are taken, keyed upper-case like the
        // other parameters.
        if (m_master->fieldIndex(name) >= 0)
            values.insert(name.toUpper(), m_master->value(name));
    }
    return values;
}

void DataSet::masterMoved()
{
    // A master row that moved or was posted without changing what this select takes
    // leaves the rows, and the current one, as they are.
    if (!isActive() || masterParameters() == m_masterValues)
        return;
    checkBrowseMode();
    open();
}

void DataSet::masterOpened()
{
    // Opens again when it was open, re-running with the master's new row, or when it was closed
    // with its master.
    if (!isActive() && !m_reopenWithMaster)
        return;
    checkBrowseMode();
    open();
}

void DataSet::masterClosed()
{
    const bool wasActive = isActive();
    // The flag is set after close, because close clears it.
    close();
    m_reopenWithMaster = wasActive;
}

void DataSet::applyUpdates()
{
    requireActive("apply updates");
    checkBrowseMode();
    if (m_pending.empty())
        return;
    const QString savepoint = QStringLiteral("VELMOR_APPLY");
    // Every pending change runs under one savepoint, so an error undoes the ones already written.
    m_transaction->savepoint(savepoint);
    int touched = 0;
    try {
        for (const PendingChange &change : m_pending) {
            switch (change.kind) {
            case PendingChange::Insert: writeInsert(change.oldValues, change.newValues); break;
            case PendingChange::Modify:
                write(m_modify, m_modifySql, "modify", change.oldValues, change.newValues);
                break;
            case PendingChange::Delete:
                write(m_delete, m_deleteSql, "delete", change.oldValues, change.newValues);
                break;
            }
            // For an applied batch rowsAffected gives the total: two modifies of one row each and
            // a delete of one row give 3.
            touched += m_rowsAffected;
        }
    } catch (...) {
        m_transaction->rollbackToSavepoint(savepoint);
        // The queue is kept on error, so the changes can be applied again.
        throw;
    }
    m_transaction->releaseSavepoint(savepoint);
    m_rowsAffected = touched;
    // The store already shows these changes, so only the queue is cleared.
    m_pending.clear();
}

void DataSet::cancelUpdates()
{
    m_pending.clear();
    if (isActive()) {
        // Cancelling first discards an edit that refresh would otherwise post.
        cancel();
        refresh();
    }
}

} // namespace db
