/*
 * Shows a modal dialog with a read-only banded grid over its own DataSet on the caller's
 * transaction. The query is opened and fully read on the first show, under Guard. Double-click,
 * Enter (through an event filter) or toggleCurrent add or remove the current row's key in
 * SelectedMemo and repaint. The cell-background callback then paints a key cell green when
 * isChosen finds that row's key in the list. "Grup" switches grouping by the preset's group
 * columns, hiding them and widening the first column.
 */
#include "widgets/kit/KeyChooser.h"

#include "db/DataSet.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/Guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets::kit {

namespace {

const QColor kChosen(0, 128, 0);

// Enter on the list toggles like a double-click instead of closing the dialog.
class EnterToggles : public QObject
{
public:
    explicit EnterToggles(KeyChooser *chooser) : QObject(chooser), m_chooser(chooser) {}

protected:
    // Installed on the grid view. Return and Enter are consumed here, so they toggle the row and
    // never reach the dialog. Every other event passes on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_chooser->toggleCurrent();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KeyChooser *m_chooser;
};

} // namespace

KeyChooser::KeyChooser(db::Transaction &transaction, const KeyChooserPreset &preset, QWidget *parent)
    : QDialog(parent)
    , m_preset(preset)
    , m_query(std::make_unique<db::DataSet>(transaction))
{
    setWindowTitle(preset.caption);
    m_query->setSelectSql(preset.select);

    Grid = new DataGrid(DataGrid::ViewKind::BandedTable, this);
    Grid->setDataSet(m_query.get());
    GridView = Grid->bandedTableView();
    GridView->addBand(preset.band);
    // A width of 0 or less leaves the column at the grid's own width.
    for (const auto &[field, width] : preset.columns) {
        GridColumn *column = GridView->addBandColumn(field);
        if (width > 0)
            column->setWidth(width);
    }
    GridView->setReadOnly(true);
    GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridView->setIncrementalSearch(true);
    GridView->setGroupByBoxVisible(false);
    // Only the movement buttons are shown, since the list is read-only.
    Grid->navigator()->setVisibleButtons({GridNavigator::Button::First, GridNavigator::Button::Prior,
                                          GridNavigator::Button::Next, GridNavigator::Button::Last});
    GridView->setCellBackground([this](int sourceRow, const GridColumn *column) {
        // Only the key column is coloured, and only when that row's own key is in SelectedMemo.
        return column->fieldName() == m_preset.key && isChosen(sourceRow) ? QBrush(kChosen) : QBrush();
    });
    connect(GridView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Group rows have no key of their own, so double-clicking one toggles nothing.
        if (!Grid->gridModel()->isGroupRow(index))
            toggleCurrent();
    });
    GridView->installEventFilter(new EnterToggles(this));

    SeccxButton = new QPushButton(QStringLiteral("Ok"), this);
    GruplacxButton = new QPushButton(QStringLiteral("Grup"), this);
    // No button is auto-default, so Enter cannot press Ok and close the dialog.
    SeccxButton->setAutoDefault(false);
    GruplacxButton->setAutoDefault(false);
    connect(SeccxButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(GruplacxButton, &QPushButton::clicked, this, &KeyChooser::switchGrouping);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(GruplacxButton);
    buttons->addStretch(1);
    buttons->addWidget(SeccxButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    // The start width is 60 plus each column's width, with 120 for columns of width 0. For
    // example, columns of 80 and 0 give 60+80+120=260, which is then raised to the 420 minimum.
    int width = 60;
    for (const auto &column : preset.columns)
        width += column.second > 0 ? column.second : 120;
    resize(qMax(width, 420), 460);
}

KeyChooser::~KeyChooser() = default;

void KeyChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; m_shown limits the load to the first one.
    if (m_shown)
        return;
    m_shown = true;
    // If the load fails, Guard reports the error and the dialog stays open with an empty list.
    Guard::run(this, {m_query.get()}, [this] { FormShow(); });
}

void KeyChooser::FormShow()
{
    m_query->open();
    m_query->fetchAll();
    // Captions are set after the rows are read, and focus goes to the grid so keys and Enter work
    // at once.
    SetBandedTableViewCaptions(GridView, &m_query->transaction());
    GridView->setFocus();
}

bool KeyChooser::isChosen(int sourceRow) const
{
    // Looks up the key by source row, not by the current row, since painting asks about every
    // visible row. Keys are compared as text.
    const QVariant key = m_query->valueAt(sourceRow, m_query->fieldIndex(m_preset.key));
    return !key.isNull() && SelectedMemo.contains(key.toString());
}

void KeyChooser::toggleCurrent()
{
    // With a closed or empty query there is no current key to toggle.
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    const QString key = m_query->value(m_preset.key).toString();
    // removeAll returns how many it removed; 0 means the key was absent, so it is appended. This
    // keeps keys in the order they were chosen, and toggling twice leaves the list as it was.
    if (!SelectedMemo.removeAll(key))
        SelectedMemo.append(key);
    GridView->viewport()->update();
}

void KeyChooser::switchGrouping()
{
    m_grouped = !m_grouped;
    // groupColumns and ungroupedCaptions pair up by index; a missing caption gives an empty
    // string.
    for (int i = 0; i < m_preset.groupColumns.size(); ++i) {
        GridColumn *column = GridView->column(m_preset.groupColumns.at(i));
        column->setVisible(!m_grouped);
        if (!m_grouped)
            column->setCaption(m_preset.ungroupedCaptions.value(i));
    }
    // An empty list removes the grouping.
    GridView->setGroupedBy(m_grouped ? m_preset.groupColumns : QStringList());
    // The first column also holds the group levels' indentation; the key must still show.
    GridColumn *first = GridView->column(m_preset.columns.front().first);
    // For example, an indentation of 20 with two group columns adds 20*3=60 to the first column's
    // preset width while grouped. Switching back to flat restores the preset width.
    const int indent = GridView->indentation() * int(m_preset.groupColumns.size() + 1);
    first->setWidth(m_preset.columns.front().second + (m_grouped ? indent : 0));
}

} // namespace widgets::kit
