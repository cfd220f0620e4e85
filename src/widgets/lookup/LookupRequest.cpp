/*
 * Turns a LookupRequest into one run of the pick-list dialog: it sets statement, parameters,
 * columns and width, shows the dialog modally and copies the current row into a map keyed by field
 * name.
 */
#include "widgets/lookup/LookupRequest.h"

#include "db/DataSet.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace widgets {

namespace {

struct CursorReset
{
    ~CursorReset()
    {
        // Pops every override cursor, not just one, so the normal cursor is back after the look-up
        // whatever was stacked before.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

} // namespace

std::optional<QVariantMap> LookupRequest::run(db::Transaction &transaction, QWidget *caller) const
{
    CursorReset reset;
    // Owned by the unique_ptr, so it is destroyed when run returns or throws.
    auto dialog = std::make_unique<TAramaSecmeForm>(transaction, caller);
    dialog->setWindowTitle(caption);
    db::DataSet &query = dialog->AramaQuery();
    query.setSelectSql(sql);
    for (const auto &[name, value] : parameters)
        query.setParameter(name, value);
    for (const Column &column : columns)
        dialog->AddGridColumn(column.field, column.width, column.readOnly);
    dialog->resize(width, dialog->height());
    const int result = dialog->ShowModal();
    if (caller)
        caller->repaint();
    if (result != TAramaSecmeForm::mrOk)
        return std::nullopt;
    QVariantMap row;
    // A later field with the same name overwrites an earlier one in the map.
    for (int i = 0; i < query.fieldCount(); ++i)
        row.insert(query.fieldNames().at(i), query.value(i));
    return row;
}

} // namespace widgets
