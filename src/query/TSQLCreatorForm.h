#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

#include <memory>

class QPushButton;

namespace widgets {
class DataGrid;
}

namespace query {

class TAlanSecmeForm;

// The field caption dictionary: one row per column of a table, with the caption the
// grids show for it. Columns are added from the field chooser, at most once per table.
class TSQLCreatorForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TSQLCreatorForm(context::AppContext &context, QWidget *parent = nullptr);
    ~TSQLCreatorForm() override;

    db::DataSet SQLAlanQuery;
    db::DataSet BulQuery;
    widgets::DataGrid *SQLAlanGrid;
    QPushButton *AddTableButton;

    // Made when the window shows; null before.
    TAlanSecmeForm *fieldChooser() const { return m_chooser.get(); }
    // Shows the field chooser and adds a row for each chosen column not yet in the
    // dictionary; a column that is there already is named in a warning and skipped.
    void AddFields();

protected:
    void FormShow() override;

private:
    void addField(const QString &table, const QString &field, const QString &typeLetter);
    bool isInDictionary(const QString &table, const QString &field);

    std::unique_ptr<TAlanSecmeForm> m_chooser;
};

} // namespace query
