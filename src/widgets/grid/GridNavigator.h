#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace widgets {

class GridModel;

// The navigator bar of a grid: steps through the rows in the order the grid shows them
// and acts on the row shown as current, through the grid's model. Each button can be
// hidden, and a window can put its own handler in front of a button: a handler that
// returns true has done the job; false lets the button's own action run too.
class GridNavigator : public QWidget
{
    Q_OBJECT
public:
    enum class Button {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        Filter,
        GotoBookmark,
        SetBookmark
    };
    static constexpr int kButtonCount = int(Button::SetBookmark) + 1;

    explicit GridNavigator(QWidget *parent = nullptr);

    void setModel(GridModel *model);
    void setButtonVisible(Button button, bool visible);
    void setVisibleButtons(const QList<Button> &buttons);
    bool isButtonVisible(Button button) const;
    QToolButton *button(Button button) const { return m_buttons.value(int(button)); }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    bool confirmDelete() const { return m_confirmDelete; }
    void setButtonHandler(Button button, std::function<bool()> handler)
    {
        m_handlers[int(button)] = std::move(handler);
    }
    // The source rows selected in the grid's view: when there are several, delete removes them all.
    void setSelectedRows(std::function<std::vector<int>()> rows) { m_selectedRows = std::move(rows); }
    void setInfoPanelVisible(bool on);

    // What a click on the button does.
    void press(Button button);

signals:
    void filterRequested();
    void dataError(const QString &message);

private:
    void runDefault(Button button);
    void removeRows();
    void updateState();

    GridModel *m_model = nullptr;
    QHash<int, QToolButton *> m_buttons;
    QHash<int, std::function<bool()>> m_handlers;
    std::function<std::vector<int>()> m_selectedRows;
    QLabel *m_info;
    bool m_confirmDelete = true;
    int m_bookmark = -1;
};

} // namespace widgets
