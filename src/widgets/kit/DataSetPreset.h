#pragma once

#include "widgets/kit/MasterTable.h"

#include <QObject>
#include <QVariant>

#include <functional>

namespace context {
class AppContext;
}

namespace db {
class DataSet;
}

namespace widgets::kit {

// Makes a query a master-data query: the main statement, the four write statements by
// the one rule, the key generator, stamping before each post, commit-retaining after
// each post (and delete, where asked). Lives as a child of the data set.
//
//   auto *preset = DataSetPreset::apply(query, {"GEN05_STORE", "GEN05_KEY", {...},
//                                               MasterTable::userJoinedSelect("GEN05_STORE")}, context);
//   preset->setNewRowDefaults([&] { query.field("GEN05_AKTIV") = "Y"; });
class DataSetPreset : public QObject
{
    Q_OBJECT
public:
    static DataSetPreset *apply(db::DataSet &dataSet, const MasterTable &table, context::AppContext &context);

    const MasterTable &table() const { return m_table; }
    // Runs after the key was drawn for a new row.
    void setNewRowDefaults(std::function<void()> defaults) { m_defaults = std::move(defaults); }
    // Runs after each post, before its commit-retaining: work that must be committed
    // together with the row written.
    void setWithEachPost(std::function<void()> work) { m_withEachPost = std::move(work); }
    // The key of the last row that was started as a new row and then posted; null until
    // one was. A row started and cancelled leaves it as it was.
    QVariant lastPostedInsert() const { return m_lastPostedInsert; }
    void forgetPostedInsert() { m_lastPostedInsert.clear(); }
    // Gives up a new row that holds nothing but its defaults, so that closing a window
    // never saves a row the operator did not fill (a new-item row can start one on focus).
    void cancelUntouchedInsert();

signals:
    void insertPosted(const QVariant &key);

private:
    DataSetPreset(db::DataSet &dataSet, const MasterTable &table, context::AppContext &context);
    void stamp();
    void afterPost();

    db::DataSet &m_dataSet;
    MasterTable m_table;
    context::AppContext &m_context;
    std::function<void()> m_defaults;
    std::function<void()> m_withEachPost;
    bool m_postingInsert = false;
    bool m_untouchedInsert = false;
    QVariant m_lastPostedInsert;
};

} // namespace widgets::kit
