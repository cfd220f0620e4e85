#pragma once

#include "core/sql/TableNameLister.h"
#include "db/DataSet.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;

namespace context {
class AppContext;
}

namespace widgets {
class DataGrid;
class FilterControl;
} // namespace widgets

namespace query {

// Narrows a report group's script with the grid's filter editor over the dictionary
// fields of the script's tables, and keeps named filters per group. Set the group and
// the privilege, exec(), and on Accepted read the condition over field names
// (filterText) and the same with the fields' captions (filterCaption).
class TFiltersForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFiltersForm(context::AppContext &context, QWidget *parent = nullptr);
    ~TFiltersForm() override;

    void SetReportGroupKey(int key);
    // A privileged user may add, rename and delete saved filters and sees the fields page.
    void SetMasterMode(bool on);
    int exec() override;
    QString filterText() const;
    QString filterCaption() const;

    db::DataSet HeaderIBQuery;
    db::DataSet FieldsTable;
    db::DataSet FiltersQuery;
    widgets::DataGrid *FiltersGrid;
    widgets::DataGrid *FieldsGrid;
    widgets::FilterControl *FilterEditor;
    QTabWidget *PageControl;
    QPushButton *OkButton;
    QPushButton *SaveButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void buildCatalogue();
    void loadFilter();
    void saveFilter();
    void updateSaveButton();
    bool guard(const std::function<void()> &action);

    context::AppContext &m_context;
    core::sql::TableNameLister QueryParser;
    int m_groupKey = 0;
    bool MasterMode = true;
};

} // namespace query
