#pragma once

#include "core/filter/ServerFilter.h"
#include "db/Column.h"
#include "db/Field.h"
#include "db/SaveBlock.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class RowStore;
class Statement;
class Transaction;

// The one way windows touch data: a select with named parameters (fed also from a master
// data set's current row), statements that write rows back, key generators, a cursor with
// states, typed fields, events and cached updates. Rows are fetched lazily, so a large
// table opens at once.
//
// A data set made without a transaction holds its rows itself: its fields are defined
// with addField(), it opens empty and keeps what is posted to it until it closes.
class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class GeneratorTiming { OnNewRecord, OnPost };

    explicit DataSet(Transaction &transaction, QObject *parent = nullptr);
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    bool isMemory() const { return m_transaction == nullptr; }
    Transaction &transaction();

    // Memory data sets only, while closed. Text is cut to its width, 0 for no limit.
    void addField(const QString &name, ColumnType type, int width = 0);

    // Statements. Write statements take ":FIELD" for a field's new value and
    // ":OLD_FIELD" for the value it had when the row was read.
    void setSelectSql(const QString &sql);
    QString selectSql() const { return m_selectSql; }
    void setInsertSql(const QString &sql);
    void setModifySql(const QString &sql);
    void setDeleteSql(const QString &sql);
    // A select of one row by the key, run after each post to read what the server computed.
    void setRefreshSql(const QString &sql);

    // Narrows and orders the rows on the server: the condition is merged into the select's
    // WHERE and the order put in front of its own, the parameters feed the condition. An open
    // data set runs again; when the server refuses the statement it stays as it was and the
    // error is thrown. Kept over close and open, dropped with a new select.
    void setServerFilter(const QString &condition, const core::filter::ServerFilter::Parameters &parameters,
                         const QString &orderBy);
    void clearServerFilter();
    bool hasServerFilter(const QString &condition, const core::filter::ServerFilter::Parameters &parameters,
                         const QString &orderBy) const;
    bool hasServerFilter() const { return !m_serverCondition.isEmpty() || !m_serverOrder.isEmpty(); }
    // Whether the rows of this select can be narrowed by a condition on its columns: no
    // grouping, union, distinct or row limit whose result a condition would change.
    bool canFilterOnServer() const;
    // A field as the server reaches it, when it is a plain column of a table.
    std::optional<core::filter::ServerFilter::Field> serverField(const QString &name) const;

    // The master's current row feeds the select's parameters of the same names. The data
    // set re-runs when one of those values changes, closes with its master and opens again
    // with it.
    void setMaster(DataSet *master);
    DataSet *master() const { return m_master; }
    void setParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const { return m_params.value(name.toUpper()); }

    // field <- GEN_ID(generator, 1), taken when a row is started or when it is posted.
    void setGenerator(const QString &field, const QString &generator, GeneratorTiming timing);

    // Cached changes not yet applied are dropped when the data set closes or re-runs.
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }
    bool cachedUpdates() const { return m_cachedUpdates; }
    bool updatesPending() const { return !m_pending.empty(); }
    // Runs the cached changes in order; all of them or, on an error, none.
    void applyUpdates();
    // Drops the cached changes and reads the rows again.
    void cancelUpdates();

    void open();
    void close();
    // Runs the select again and returns to the same row number where it still exists.
    void refresh();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }
    // Rows fetched so far; fetchMore() and moving past the last row fetch more.
    int recordCount() const;
    bool allFetched() const { return m_allFetched; }
    // Bytes held by the packed rows.
    qint64 rowBytes() const;
    int fetchMore(int count);
    void fetchAll();
    // Fetches every row left, telling the rows held after each batch; stops when told false
    // and keeps what was fetched. True when every row is in.
    bool fetchAll(const std::function<bool(int rows)> &progress);
    bool isEmpty() const;

    int recNo() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);
    // Finds the first row whose field equals value (text compared without case), fetching
    // as needed; true and current when found, the cursor unchanged otherwise.
    bool locate(const QString &field, const QVariant &value);

    int fieldCount() const { return int(m_columns.size()); }
    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString &name) const;
    const Column &fieldColumn(int index) const { return m_columns[size_t(index)]; }
    Field field(const QString &name);
    Field field(int index) { return Field(*this, index); }
    QVariant value(int field) const;
    QVariant value(const QString &name) const { return value(requireField(name)); }
    void setValue(int field, const QVariant &value);
    void setValue(const QString &name, const QVariant &value) { setValue(requireField(name), value); }
    // Value of a fetched row without moving the cursor; the current row shows its edits.
    QVariant valueAt(int row, int field) const;

    // insert() starts a row before the current one, append() at the end.
    void insert();
    void append();
    void edit();
    // Edits the current row, or appends one when there is none.
    void editOrAppend();
    void post();
    void cancel();
    void remove();
    // Posts a changed row and cancels an unchanged one.
    void checkBrowseMode();
    // Rows the last insert, modify or delete statement touched (all of them for applied
    // cached changes); 0 before any, and for a memory data set, which runs none.
    int rowsAffected() const { return m_rowsAffected; }

    // A key drawn at post time is already in the row when the hooks run.
    // A before-post hook may throw to keep the row in its state and report why.
    void addBeforePost(std::function<void()> hook) { m_beforePost.push_back(std::move(hook)); }
    // Work that goes with deleting the current row (rows of other tables that belong to it):
    // the hooks and the delete stand or fall together. Not run for a cached delete.
    void addBeforeDelete(std::function<void()> hook) { m_beforeDelete.push_back(std::move(hook)); }

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();
    // Before a row is started by insert() or append(), after the current row was posted.
    void beforeInsert();
    void afterInsert();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void dataChanged(const QString &field);
    void stateChanged(db::DataSet::State state);
    // For item models: rows fetched, inserted, removed, or changed in place.
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    struct Generator
    {
        QString field;
        QString name;
        GeneratorTiming timing;
    };
    struct PendingChange
    {
        enum Kind { Insert, Modify, Delete } kind;
        QVector<QVariant> oldValues;
        QVector<QVariant> newValues;
    };

    int requireField(const QString &name) const;
    void requireActive(const char *operation) const;
    void setState(State state);
    void openMemory();
    void startRow(int row);
    bool ensureRow(int row);
    void scrollTo(int row);
    void masterMoved();
    void masterOpened();
    void masterClosed();
    QHash<QString, QVariant> masterParameters() const;
    void write(std::unique_ptr<Statement> &statement, const QString &sql, const char *what,
               const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues);
    QVariant nextGeneratorValue(const QString &generator);
    void takeKeysOnPost();
    void writeDelete(const QVector<QVariant> &values);
    void run(std::unique_ptr<Statement> &statement, const QString &sql, const char *what,
             const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues);
    void bindValues(Statement &statement, const char *what, const QVector<QVariant> &oldValues,
                    const QVector<QVariant> &newValues);
    void refreshBuffer();
    void oweOrTakeKeys();
    void settleOwedKey();
    QVariant bufferValue(int field) const;
    void dropInsert();
    void prepareInsert();
    void writeInsert(const QVector<QVariant> &oldValues, const QVector<QVariant> &newValues);
    void takeSaved();
    QVector<QVariant> currentValues() const;

    Transaction *m_transaction;
    QString effectiveSelectSql() const;

    QString m_selectSql, m_insertSql, m_modifySql, m_deleteSql, m_refreshSql;
    std::unique_ptr<Statement> m_select, m_insert, m_modify, m_delete, m_refresh;
    // The insert runs as one block that also draws the key and reads the row back.
    std::optional<SaveBlock> m_saveBlock;
    // A new row's key not drawn yet: the save block draws it unless someone reads it first.
    int m_owedKey = -1;
    QString m_owedGenerator;
    std::map<QString, std::unique_ptr<Statement>> m_generatorQueries;
    DataSet *m_master = nullptr;
    QHash<QString, QVariant> m_masterValues; // what the select last took from the master
    bool m_reopenWithMaster = false;
    QHash<QString, QVariant> m_params;
    QString m_serverCondition, m_serverOrder;
    QHash<QString, QVariant> m_serverParams;
    std::vector<Generator> m_generators;
    std::vector<std::function<void()>> m_beforePost;
    std::vector<std::function<void()>> m_beforeDelete;

    std::vector<Column> m_columns;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex;
    std::unique_ptr<RowStore> m_rows;
    bool m_allFetched = true;

    State m_state = State::Inactive;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVector<QVariant> m_buffer; // the row being edited or inserted
    QVector<QVariant> m_oldValues; // that row as it was read
    bool m_modified = false;

    bool m_cachedUpdates = false;
    std::vector<PendingChange> m_pending;
    int m_rowsAffected = 0;
};

} // namespace db
