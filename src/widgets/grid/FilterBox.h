#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace widgets {

class GridTableView;

// The strip under a table view that shows its filter in the operators' words, clears it,
// and opens the filter builder.
class FilterBox : public QWidget
{
    Q_OBJECT
public:
    explicit FilterBox(GridTableView *view, QWidget *parent = nullptr);

    QLabel *text() const { return m_text; }
    void refresh();

signals:
    void customizeRequested();

private:
    GridTableView *m_view;
    QToolButton *m_clear;
    QLabel *m_text;
    QToolButton *m_customize;
};

} // namespace widgets
