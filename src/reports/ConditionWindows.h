#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace context {
class AppContext;
}

namespace db {
class DataSet;
}

namespace query {
class TSorguForm;
}

namespace widgets {
class DataGrid;
}

namespace reports {

// Where the report window gets a run's condition: its own query window, kept while the
// report window is open so that it remembers its last condition, and the filters window,
// made for each run.
class ConditionWindows
{
public:
    enum class Answer { Cancelled, Empty, Given };

    struct Condition
    {
        QString readable;
        QString sql;
    };

    ConditionWindows(context::AppContext &context, QWidget *owner);
    ~ConditionWindows();

    void setMasterMode(bool on);
    // The tables of a group's statement as the inside of an IN list.
    QString tableNames(const QString &script);

    // The query window for a group whose statement names these tables.
    Answer askQuery(int groupKey, const QString &tableList);
    // The last confirmed condition of the query window.
    Condition queryCondition() const;
    // The statement with the query window's condition in its markers and its values and
    // operators in their places.
    QString queryStatement(const QString &script) const;
    // The statement with the query window's condition in its markers only.
    QString markedStatement(const QString &script) const;
    // The result grid's columns, one per field of its data set, captioned.
    void buildColumns(widgets::DataGrid &grid);
    // The condition rows of the query window's current template; null when none are open.
    db::DataSet *conditionRows();

    // The filters window for a group; its condition over field names, and with labels.
    Answer askFilter(int groupKey, bool masterMode, Condition &condition);

private:
    context::AppContext &m_context;
    QWidget *m_owner;
    std::unique_ptr<query::TSorguForm> m_query;
};

} // namespace reports
