/*
 * Sets up a data set for one master table and stays alive as the set's child, hooking its signals
 * and its before-delete and before-post steps. The select comes from the table, and the write
 * statements come from UpdateStatements. Before each post, stamp records whether an insert is
 * being posted and fills the user key and date. afterPost then emits insertPosted for inserts,
 * runs the extra work and commits retaining. m_untouchedInsert says whether a new row has changed
 * since afterInsert, which lets cancelUntouchedInsert drop it.
 */
#include "widgets/kit/DataSetPreset.h"

#include "context/AppContext.h"
#include "core/sql/UpdateStatements.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>

namespace widgets::kit {

namespace {

const QString kUserKey = QStringLiteral("SYS01_KEY");

} // namespace

DataSetPreset *DataSetPreset::apply(db::DataSet &dataSet, const MasterTable &table, context::AppContext &context)
{
    // The constructor is private, so this is the only way to make one. Its parent is the data set,
    // so it is deleted with it.
    return new DataSetPreset(dataSet, table, context);
}

DataSetPreset::DataSetPreset(db::DataSet &dataSet, const MasterTable &table, context::AppContext &context)
    : QObject(&dataSet)
    , m_dataSet(dataSet)
    , m_table(table)
    , m_context(context)
{
    const auto statements = core::sql::UpdateStatements::make(table.table, table.key, table.stored, table.select);
    if (!table.updateDate.isEmpty())
        core::sql::UpdateStatements::requireIdentifier(table.updateDate, "column");
    dataSet.setSelectSql(table.select);
    dataSet.setInsertSql(statements.insertSql);
    dataSet.setModifySql(statements.modifySql);
    dataSet.setDeleteSql(statements.deleteSql);
    dataSet.setRefreshSql(statements.refreshSql);
    // The generator and the field it fills both take table.key: the generator carries the key
    // column's name.
    dataSet.setGenerator(table.key, table.key,
                         table.keyOnPost ? db::DataSet::GeneratorTiming::OnPost
                                         : db::DataSet::GeneratorTiming::OnNewRecord);
    // The defaults run before the flag is set, so field changes made by the defaults do not count
    // as the operator touching the row.
    connect(&dataSet, &db::DataSet::afterInsert, this, [this] {
        if (m_defaults)
            m_defaults();
        m_untouchedInsert = true;
    });
    // Any field change after the defaults marks the new row as touched.
    connect(&dataSet, &db::DataSet::dataChanged, this, [this] { m_untouchedInsert = false; });
    // Leaving Insert (by post or cancel) clears the flag, so a later browsed row is never
    // cancelled through it.
    connect(&dataSet, &db::DataSet::stateChanged, this, [this](db::DataSet::State state) {
        if (state != db::DataSet::State::Insert)
            m_untouchedInsert = false;
    });
    for (const MasterTable::OwnedRows &owned : table.ownedRows) {
        // Each owned table gets its own before-delete step. The delete text is built once and
        // captured by value. It runs in the data set's transaction with OWNER_KEY bound to the
        // current row's key, so the owned rows go in the same step as the row.
        dataSet.addBeforeDelete([this, sql = core::sql::UpdateStatements::ownedRowsDelete(owned.table, owned.column)] {
            db::Statement statement(m_dataSet.transaction(), sql);
            statement.setParameter(QStringLiteral("OWNER_KEY"), m_dataSet.value(m_table.key));
            statement.execute();
        });
    }
    dataSet.addBeforePost([this] { stamp(); });
    connect(&dataSet, &db::DataSet::afterPost, this, &DataSetPreset::afterPost);
    if (table.commitAfterDelete)
        connect(&dataSet, &db::DataSet::afterDelete, this, [this] { m_dataSet.transaction().commitRetaining(); });
}

void DataSetPreset::cancelUntouchedInsert()
{
    // The state check makes sure only an insert is cancelled, even if the flag was left set.
    if (m_untouchedInsert && m_dataSet.state() == db::DataSet::State::Insert)
        m_dataSet.cancel();
}

void DataSetPreset::stamp()
{
    // Recorded before the post, because afterward the state is no longer Insert and afterPost
    // could not tell.
    m_postingInsert = m_dataSet.state() == db::DataSet::State::Insert;
    // SYS01_KEY is written only when the select actually has that column (fieldIndex >= 0).
    if (m_table.stampUser && m_dataSet.fieldIndex(kUserKey) >= 0)
        m_dataSet.setValue(kUserKey, m_context.userKey());
    if (!m_table.updateDate.isEmpty())
        m_dataSet.setValue(m_table.updateDate, QDate::currentDate());
}

void DataSetPreset::afterPost()
{
    if (m_postingInsert) {
        m_postingInsert = false;
        // The key is read after the post, so a key drawn on post (keyOnPost) is already in the
        // row.
        m_lastPostedInsert = m_dataSet.value(m_table.key);
        emit insertPosted(m_lastPostedInsert);
    }
    if (m_withEachPost)
        m_withEachPost();
    // The extra work above runs before this commit, so it is committed together with the row.
    m_dataSet.transaction().commitRetaining();
}

} // namespace widgets::kit
