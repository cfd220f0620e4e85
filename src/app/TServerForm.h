#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace widgets {
class DataGrid;
class GridColumn;
} // namespace widgets

namespace app {

class TDModule;

// The connection settings, a card over the parameter record. Whatever way it closes, the
// program ends; a changed record is written by "Update" and takes effect at the next start.
class TServerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TServerForm(TDModule &module, QWidget *parent = nullptr);

    widgets::DataGrid *ParamcxGrid;
    QPlainTextEdit *MSGMemo;
    QPushButton *cxButton1;
    QPushButton *cxButton2;
    QPushButton *cxButton3;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ParamcxGridButtonClick(widgets::GridColumn *row);
    void cxButton1Click();

    TDModule &m_module;
};

} // namespace app
