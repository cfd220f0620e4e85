#pragma once

#include "db/Column.h"

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace db {
class Transaction;
}

namespace query {

// The modal field chooser: the database's tables and views, and the columns of the chosen
// one with their types. Set SelectedTable to preselect a table; after Ok read the chosen
// table and the chosen columns, in list order.
class TAlanSecmeForm : public QDialog
{
    Q_OBJECT
public:
    struct ChosenField
    {
        QString name;
        db::ColumnType type = db::ColumnType::Unsupported;
        // The dictionary's letter for the type, empty where it has none.
        QString typeLetter;

        bool operator==(const ChosenField &) const = default;
    };

    explicit TAlanSecmeForm(db::Transaction &transaction, QWidget *parent = nullptr);

    // The table preselected when shown; follows the table the user clicks.
    QString SelectedTable;

    QString chosenTable() const;
    QList<ChosenField> chosenFields() const;

    QListWidget *TableListBox() const { return m_tables; }
    QTreeWidget *FieldListBox() const { return m_fields; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void TableListBoxClick();
    void loadFields(const QString &table);

    db::Transaction &m_transaction;
    QListWidget *m_tables;
    QTreeWidget *m_fields;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace query
