/*
 * Builds a data window from preset queries, grids, cards and panes stacked in one vertical
 * splitter, and keeps three lists (queries, presets, grids) that its show and close handlers walk
 * in the order they were added. A subclass calls preset, addGrid, addCard, addPane and bindLookup
 * while it builds the window. On the first showing, FormShow runs once under the guard: it opens
 * every closed query, captions each grid or card and clears the remembered insert. Closing runs
 * under the same guard and is refused when the guard reports failure.
 */
#include "widgets/kit/MasterWindow.h"

#include "context/AppContext.h"
#include "db/DataSet.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/kit/Guard.h"
#include "widgets/kit/LookupCell.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace widgets::kit {

MasterWindow::MasterWindow(context::AppContext &context, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

QVariant MasterWindow::LastRecordInsert() const
{
    // Only the first preset counts as the main query, so a window with no presets answers with a
    // null variant.
    return m_presets.isEmpty() ? QVariant() : m_presets.front()->lastPostedInsert();
}

bool MasterWindow::guard(const std::function<void()> &action, db::Transaction *savepointOn)
{
    return Guard::run(this, m_queries, action, savepointOn);
}

DataSetPreset *MasterWindow::preset(db::DataSet &query, const MasterTable &table)
{
    // The query joins the guard's watch list here, so a query that is never preset is neither
    // opened by FormShow nor checked on close.
    DataSetPreset *preset = DataSetPreset::apply(query, table, m_context);
    m_queries.append(&query);
    m_presets.append(preset);
    return preset;
}

DataGrid *MasterWindow::addGrid(db::DataSet &query, const GridPreset &grid)
{
    DataGrid *made = grid.make(query, m_splitter);
    m_splitter->addWidget(made);
    m_grids.append(made);
    return made;
}

DataGrid *MasterWindow::addCard(db::DataSet &query, const CardPreset &card)
{
    DataGrid *made = card.make(query, m_splitter);
    m_splitter->addWidget(made);
    m_grids.append(made);
    return made;
}

void MasterWindow::addPane(QWidget *pane)
{
    m_splitter->addWidget(pane);
}

LookupCell *MasterWindow::bindLookup(DataGrid *grid, const LookupBinding &binding)
{
    return LookupCell::bind(grid, binding, m_context.IBTransaction);
}

void MasterWindow::FormShow()
{
    // The wait cursor is a scoped object, so it ends however FormShow leaves, including by an
    // exception the guard catches.
    const WaitCursor wait;
    for (db::DataSet *query : m_queries)
        if (!query->isActive())
            query->open();
    // A grid with a banded table view gets banded captions, else one with a card view gets card
    // captions; a grid with neither keeps its own captions.
    for (DataGrid *grid : m_grids)
        if (GridBandedTableView *view = grid->bandedTableView())
            SetBandedTableViewCaptions(view, &m_context.IBTransaction);
        else if (GridCardView *card = grid->cardView())
            SetCardViewCaptions(card, &m_context.IBTransaction);
    // Cleared after the queries are opened, so LastRecordInsert reports only inserts posted after
    // this point.
    for (DataSetPreset *preset : m_presets)
        preset->forgetPostedInsert();
}

void MasterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits FormShow to the first showing; later shows after a hide or restore only pass
    // through to QWidget.
    if (m_shown)
        return;
    m_shown = true;
    guard([this] { FormShow(); });
}

void MasterWindow::closeEvent(QCloseEvent *event)
{
    // The guard's result decides the close: when posting a changed row fails, the event is ignored
    // and the window stays open with its data.
    const bool saved = guard([this] {
        for (DataSetPreset *preset : m_presets)
            preset->cancelUntouchedInsert();
        for (db::DataSet *query : m_queries)
            if (query->isActive())
                query->checkBrowseMode();
    });
    if (saved)
        event->accept();
    else
        event->ignore();
}

} // namespace widgets::kit
