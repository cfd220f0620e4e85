#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace query {

// The choice lists of the free text fields: one list per dictionary field name, shown
// under the field's caption. What is posted or deleted is committed at once, so other
// stations offer it from their next look-up.
class TListeCreatorForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TListeCreatorForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet SQLAlanQuery;
    widgets::DataGrid *SQLAlanGrid;

protected:
    void FormShow() override;

private:
    // The list of the row the user was on, which a new row joins.
    QVariant m_listField;
    QVariant m_listDisplay;
};

} // namespace query
