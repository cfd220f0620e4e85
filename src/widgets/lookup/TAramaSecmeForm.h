#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace widgets {

class DataGrid;
class FieldCaptionLookup;
class GridTableView;

// The one modal pick list: the caller gives a caption, a SELECT statement (with its
// parameters set on AramaQuery()) and the columns to show; on Ok it reads the chosen
// row's fields from AramaQuery(). Ok is enabled only while a shown row is current;
// Enter and a double click in the grid act as Ok, Esc as Cancel.
class TAramaSecmeForm : public QDialog
{
    Q_OBJECT
public:
    enum ModalResult { mrOk = 1, mrCancel = 2 };

    explicit TAramaSecmeForm(db::Transaction &transaction, QWidget *parent = nullptr);
    ~TAramaSecmeForm() override;

    db::DataSet &AramaQuery() { return *m_aramaQuery; }
    DataGrid *AramadxDBGrid() const { return m_grid; }
    GridTableView *AramadxDBGridDBTableView1() const;
    QPushButton *OkcxButton() const { return m_ok; }
    QPushButton *cxButton2() const { return m_cancel; }

    // One column bound to the field after the first "." of FldName (or FldName itself),
    // captioned from the dictionary under the whole FldName.
    void AddGridColumn(const QString &FldName, int NewWidth, bool FReadOnly);
    // The statement that yields the rows shown now: the statement as set, with the
    // grid's filter merged into its WHERE clause.
    QString GetCurrentSQL() const;

    // Opens the result (a rejected statement throws here, before anything is shown) and
    // shows the dialog modally; mrOk or mrCancel.
    int ShowModal();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void DataSourceDataChange();
    void OkcxButtonClick();
    void cxButton2Click();

    std::unique_ptr<db::DataSet> m_aramaQuery;
    std::unique_ptr<FieldCaptionLookup> m_aramaIBQuery;
    db::Transaction &m_transaction;
    DataGrid *m_grid;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace widgets
