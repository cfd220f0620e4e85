#pragma once

#include "widgets/kit/CardPreset.h"
#include "widgets/kit/DataSetPreset.h"
#include "widgets/kit/GridPreset.h"
#include "widgets/kit/LookupBinding.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QSplitter;

namespace context {
class AppContext;
}

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace widgets {
class DataGrid;
}

namespace widgets::kit {

class LookupCell;

// A data window made of wiring: preset queries, preset grids stacked under each other
// and card grids stacked under each other with splitters, look-up cells, and handlers run
// under the guard. When it shows it opens its queries in the order they were preset (the
// first is the main query, details after their masters), captions every grid and card from
// the dictionary and forgets LastRecordInsert.
// Closing posts a changed row first; a row that cannot be saved keeps the window open.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    MasterWindow(context::AppContext &context, const QString &caption, QWidget *parent = nullptr);

    context::AppContext &context() const { return m_context; }
    // The key of the row started as a new row of the main query and posted during this
    // showing; null when there was none.
    QVariant LastRecordInsert() const;
    // Runs a handler under the guard, watching every query of the window.
    bool guard(const std::function<void()> &action, db::Transaction *savepointOn = nullptr);
    const QList<db::DataSet *> &queries() const { return m_queries; }
    const QList<DataGrid *> &grids() const { return m_grids; }

protected:
    DataSetPreset *preset(db::DataSet &query, const MasterTable &table);
    DataGrid *addGrid(db::DataSet &query, const GridPreset &grid);
    DataGrid *addCard(db::DataSet &query, const CardPreset &card);
    // Any other part of the window, stacked under the grids with its own splitter handle.
    void addPane(QWidget *pane);
    LookupCell *bindLookup(DataGrid *grid, const LookupBinding &binding);

    // Runs once, when the window is first shown; windows that do more call it first.
    virtual void FormShow();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    context::AppContext &m_context;
    QSplitter *m_splitter;
    QList<db::DataSet *> m_queries;
    QList<DataSetPreset *> m_presets;
    QList<DataGrid *> m_grids;
    bool m_shown = false;
};

} // namespace widgets::kit
