/*
 * Builds a modal pick list: a read-only, filterable table grid over its own DataSet, with Ok and
 * Cancel. The caller sets the statement and parameters on AramaQuery and adds columns with
 * AddGridColumn. ShowModal then opens the query and fetches all rows, filters keys
 * application-wide while exec runs, and maps the result to mrOk or mrCancel. Ok is enabled only
 * while the grid model has a valid current index, checked again on every reset, insert, remove and
 * current-row change; Enter in the grid and a double click act as Ok, and Esc as Cancel.
 */
#include "widgets/lookup/TAramaSecmeForm.h"

#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "widgets/captions/FieldCaptionLookup.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace widgets {

TAramaSecmeForm::TAramaSecmeForm(db::Transaction &transaction, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_aramaQuery(std::make_unique<db::DataSet>(transaction))
    , m_transaction(transaction)
    , m_grid(new DataGrid(DataGrid::ViewKind::Table, this))
    , m_ok(new QPushButton(QStringLiteral("Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    // A default title; LookupRequest::run replaces it with the request's caption.
    setWindowTitle(QStringLiteral("Rudu Redurar Ver 8.0"));
    m_ok->setObjectName(QStringLiteral("OkcxButton"));
    m_cancel->setObjectName(QStringLiteral("cxButton2"));
    m_grid->setDataSet(m_aramaQuery.get());
    m_grid->setAutoEdit(false);
    GridTableView *view = m_grid->tableView();
    view->setReadOnly(true);
    view->setFilterRowVisible(true, QStringLiteral("?"));
    view->setIncrementalSearch(true);
    view->setHeaderFiltering(true);
    view->setColumnAutoWidth(true);
    view->setHeaderAutoHeight(true);
    view->setGroupingAllowed(false);
    view->setGroupByBoxVisible(false);
    view->setQuickCustomization(true);
    view->setRowIndicatorVisible(true);
    m_grid->navigator()->setVisibleButtons({GridNavigator::Button::First, GridNavigator::Button::Prior,
                                            GridNavigator::Button::Next, GridNavigator::Button::Last});
    m_grid->navigator()->setConfirmDelete(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Neither button is auto-default, so Enter is not taken by a button and the event filter
    // decides what it does.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // Disabled until DataSourceDataChange finds a current row.
    m_ok->setEnabled(false);

    connect(m_ok, &QPushButton::clicked, this, &TAramaSecmeForm::OkcxButtonClick);
    connect(m_cancel, &QPushButton::clicked, this, &TAramaSecmeForm::cxButton2Click);
    GridModel *rows = m_grid->gridModel();
    connect(rows, &QAbstractItemModel::modelReset, this, &TAramaSecmeForm::DataSourceDataChange);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TAramaSecmeForm::DataSourceDataChange);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TAramaSecmeForm::DataSourceDataChange);
    connect(rows, &GridModel::currentRowChanged, this, &TAramaSecmeForm::DataSourceDataChange);
    // A double click accepts only when Ok is enabled, so a double click with no current row does
    // nothing.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_ok->isEnabled())
            OkcxButtonClick();
    });
    // Starting size; LookupRequest::run sets the width from the request and keeps this height.
    resize(350, 300);
}

TAramaSecmeForm::~TAramaSecmeForm()
{
    // The grid's models refer to the query; they go first.
    delete m_grid;
}

GridTableView *TAramaSecmeForm::AramadxDBGridDBTableView1() const
{
    return m_grid->tableView();
}

void TAramaSecmeForm::AddGridColumn(const QString &FldName, int NewWidth, bool FReadOnly)
{
    WaitCursor wait;
    // The caption lookup is made for the first column only and reused for the rest.
    if (!m_aramaIBQuery)
        m_aramaIBQuery = std::make_unique<FieldCaptionLookup>(m_transaction);
    const std::optional<QString> display = m_aramaIBQuery->display(FldName);
    // For CAR01_FIRMALAR.CAR01_NAME the column binds CAR01_NAME while its caption is still looked
    // up under the full name; a name without a dot is used as it is.
    const int dot = FldName.indexOf(QLatin1Char('.'));
    GridColumn *column = AramadxDBGridDBTableView1()->addColumn(dot >= 0 ? FldName.mid(dot + 1) : FldName);
    if (display)
        column->setCaption(*display);
    // A width of 0 or less keeps the grid's own width.
    if (NewWidth > 0)
        column->setWidth(NewWidth);
    // A read-only column gets no header filter.
    column->setHeaderFilter(!FReadOnly);
}

QString TAramaSecmeForm::GetCurrentSQL() const
{
    // With no filter the statement is returned unchanged; otherwise SetWhereInSQL merges the
    // filter's SQL into its WHERE clause.
    const auto filter = AramadxDBGridDBTableView1()->filterCriteria();
    if (filter.isEmpty())
        return m_aramaQuery->selectSql();
    return core::sql::SetWhereInSQL(m_aramaQuery->selectSql(), filter.toSql(), true);
}

int TAramaSecmeForm::ShowModal()
{
    FormShow();
    // The dialog sees keys before its controls.
    qApp->installEventFilter(this);
    const int result = exec();
    qApp->removeEventFilter(this);
    // Any result other than Accepted, including a close from the title bar, counts as mrCancel.
    return result == QDialog::Accepted ? mrOk : mrCancel;
}

void TAramaSecmeForm::FormShow()
{
    // A query that is already open is not opened again.
    if (!m_aramaQuery->isActive())
        m_aramaQuery->open();
    // The filter row, header filters and search work on all rows without the server.
    m_aramaQuery->fetchAll();
    setMinimumWidth(270);
    // Sets Ok once directly for the freshly fetched rows instead of waiting for a model signal.
    DataSourceDataChange();
}

void TAramaSecmeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    AramadxDBGridDBTableView1()->setFocus();
}

void TAramaSecmeForm::DataSourceDataChange()
{
    // Ok returns the query's current row, so only while that row is one the user sees.
    m_ok->setEnabled(m_grid->gridModel()->currentIndex().isValid());
}

bool TAramaSecmeForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only key presses in widgets whose top-level window is this dialog are handled; all other
    // events go on to the default handling.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Esc anywhere in the dialog rejects it, and the key is consumed.
        if (key->key() == Qt::Key_Escape) {
            cxButton2Click();
            return true;
        }
        GridTableView *view = AramadxDBGridDBTableView1();
        // Enter counts only in the grid view or its viewport, so Enter in any other control of the
        // dialog still reaches that control.
        const bool inGrid = widget == view || widget == view->viewport();
        if (inGrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_ok->isEnabled()) {
                OkcxButtonClick();
                return true;
            }
            // With Ok disabled, Enter is passed on rather than consumed.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAramaSecmeForm::OkcxButtonClick()
{
    done(QDialog::Accepted);
}

void TAramaSecmeForm::cxButton2Click()
{
    done(QDialog::Rejected);
}

} // namespace widgets
