#pragma once

#include "widgets/grid/GridColumn.h"

#include <QWidget>

class QLineEdit;

namespace widgets {

// A text editor with buttons beside it; a press (or the column's key for the first
// button) is reported with the button's number.
class ButtonEdit : public QWidget
{
    Q_OBJECT
public:
    ButtonEdit(const QList<GridColumn::Button> &buttons, QKeyCombination buttonKey, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    void setReadOnly(bool readOnly);

signals:
    void buttonClicked(int button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QKeyCombination m_buttonKey;
};

} // namespace widgets
