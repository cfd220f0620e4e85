#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QPushButton;

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace widgets {
class DataGrid;
class GridBandedTableView;
} // namespace widgets

namespace widgets::kit {

// What a key chooser lists: its statement, the key column that is chosen, the columns
// with their widths (0: the grid's own), and the two columns "Grup" groups by, with the
// captions they take back when the grouping is removed.
struct KeyChooserPreset
{
    QString caption{};
    QString band{};
    QString select{};
    QString key{};
    QList<QPair<QString, int>> columns{};
    QStringList groupColumns{};
    QStringList ungroupedCaptions{};
};

// A modal multi-selection over a list of rows: double-click or Enter toggles the current
// row's key in SelectedMemo, and the key cell of each chosen row is drawn green. Rows are
// marked by their own key, never by another cell that happens to show the same text.
// The caller fills SelectedMemo, runs exec() and reads SelectedMemo after Ok.
class KeyChooser : public QDialog
{
    Q_OBJECT
public:
    KeyChooser(db::Transaction &transaction, const KeyChooserPreset &preset, QWidget *parent = nullptr);
    ~KeyChooser() override;

    // The chosen keys as decimal text, one per line, in the order they were chosen.
    QStringList SelectedMemo;

    widgets::DataGrid *Grid;
    widgets::GridBandedTableView *GridView;
    QPushButton *SeccxButton;
    QPushButton *GruplacxButton;

    db::DataSet &query() const { return *m_query; }
    // Toggles the current row's key, as a double-click does.
    void toggleCurrent();
    // Switches between grouped and flat, as "Grup" does.
    void switchGrouping();
    bool isChosen(int sourceRow) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    KeyChooserPreset m_preset;
    std::unique_ptr<db::DataSet> m_query;
    bool m_grouped = false;
    bool m_shown = false;
};

} // namespace widgets::kit
