/*
 * Draws grid cells and creates, fills and reads back their editors according to each cell's
 * column, which it looks up in the grid model by column number. buttonRects lays out cell buttons,
 * and both paint and editorEvent call it with the same cell rectangle, so a click lands on the
 * button that was drawn. Check box columns never get an editor: editorEvent toggles CheckStateRole
 * in place. For password line edits, setEditorData, eventFilter and setModelData share state
 * through the placeholder text, which marks that a password is stored and is cleared only when the
 * user erases it.
 */
#include "widgets/grid/GridDelegate.h"

#include "widgets/grid/ButtonEdit.h"
#include "widgets/grid/CalcEdit.h"
#include "widgets/grid/DateTimeEdit.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

using Kind = GridColumn::EditorKind;

GridDelegate::GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{}

GridColumn *GridDelegate::columnOf(const QModelIndex &index) const
{
    return m_model->column(index.column());
}

QList<QRect> GridDelegate::buttonRects(const QRect &cell, const GridColumn *column) const
{
    QList<QRect> rects;
    if (!column || column->buttons().isEmpty())
        return rects;
    // Widths come from the application font, not the view's, so painting and hit testing always
    // compute the same rectangles.
    const QFontMetrics metrics(QApplication::font());
    int right = cell.right();
    const auto buttons = column->buttons();
    // Buttons are placed from the right edge leftwards and prepended, so the list keeps the
    // column's order. Each is its text width plus 10, at least 18: in a cell ending at x=199, a
    // "+" 7 pixels wide takes 182–199 and the next button ends at 181.
    for (int i = buttons.size() - 1; i >= 0; --i) {
        const int width = qMax(18, metrics.horizontalAdvance(buttons[i].text()) + 10);
        rects.prepend(QRect(right - width + 1, cell.top(), width, cell.height()));
        right -= width;
    }
    return rects;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    GridColumn *column = columnOf(index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // A window's brush replaces the default background; a brush with no style leaves it alone.
    if (m_background) {
        const QBrush brush = m_background(index);
        // A cell's own mark stays in sight on the selected row as well.
        if (brush.style() != Qt::NoBrush) {
            opt.backgroundBrush = brush;
            opt.state &= ~QStyle::State_Selected;
        }
    }
    // A run of equal values reads as one cell: only its first row carries the text.
    if (m_model->mergedWithAbove(index))
        opt.text.clear();
    const QList<QRect> buttons = buttonRects(opt.rect, column);
    if (!buttons.isEmpty())
        opt.rect.setRight(buttons.first().left() - 1);
    if (column && column->editorKind() == Kind::CheckBox) {
        // The style's own indicator and the text are removed and only the background is drawn; the
        // indicator is then drawn centred in the text area from CheckStateRole.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QStyleOptionButton check;
        // Only the indicator's size is taken from the style; moveCenter then places it.
        check.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &check, opt.widget);
        check.rect.moveCenter(opt.rect.center());
        check.state = QStyle::State_Enabled |
            (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, opt.widget);
    } else {
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }
    const auto defs = column ? column->buttons() : QList<GridColumn::Button>();
    // The rectangles and defs both come from the column's button list, so index i names the same
    // button in each.
    for (int i = 0; i < buttons.size(); ++i) {
        QStyleOptionButton button;
        // Each button is inset by one pixel at the top, bottom and right, leaving a gap between
        // neighbours.
        button.rect = buttons[i].adjusted(0, 1, -1, -1);
        button.text = defs[i].text();
        button.icon = defs[i].icon;
        button.iconSize = QSize(14, 14);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, opt.widget);
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    GridColumn *column = columnOf(index);
    // Returning null means the view opens no editor. Check boxes toggle in editorEvent, and label
    // and read-only cells are never edited.
    if (!column || column->isReadOnly())
        return nullptr;
    switch (column->editorKind()) {
    case Kind::CheckBox:
    case Kind::Label: return nullptr;
    case Kind::Calc: return new CalcEdit(parent);
    case Kind::Date: return new DateTimeEdit(DateTimeEdit::Kind::Date, parent);
    case Kind::Time: return new DateTimeEdit(DateTimeEdit::Kind::Time, parent);
    case Kind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(column->itemsEditable());
        combo->addItems(column->items());
        return combo;
    }
    case Kind::ImageCombo: {
        auto *combo = new QComboBox(parent);
        for (const auto &item : column->imageItems())
            combo->addItem(item.icon, item.text, item.value);
        return combo;
    }
    case Kind::ButtonEdit: {
        auto *edit = new ButtonEdit(column->buttons(), column->buttonKey(), parent);
        // The index is held as a persistent index so it still names the right cell if rows move
        // while the editor is open. const_cast is needed because createEditor is const and the
        // signal is not.
        connect(edit, &ButtonEdit::buttonClicked, this, [this, index = QPersistentModelIndex(index)](int button) {
            emit const_cast<GridDelegate *>(this)->buttonClicked(index, button);
        });
        return edit;
    }
    case Kind::Text: break;
    }
    // A text cell edits its text whatever the field's type; the data set converts it.
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (column->isPassword())
        edit->setEchoMode(QLineEdit::Password);
    if (column->upperCase()) {
        // textEdited fires only for user edits, not for setText, so rewriting the text in upper
        // case here does not recurse. The cursor is restored because setText moves it to the end.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        });
    }
    return edit;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *calc = qobject_cast<CalcEdit *>(editor))
        calc->setValue(value);
    else if (auto *dateTime = qobject_cast<DateTimeEdit *>(editor))
        dateTime->setValue(value);
    else if (auto *buttons = qobject_cast<ButtonEdit *>(editor))
        buttons->lineEdit()->setText(value.toString());
    else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // findData is relied on only for image combos, whose items carry values. Plain combos
        // match by text, and an empty value is looked up as the column's empty text. An editable
        // combo with no match shows the raw value.
        const int at = combo->findData(value);
        const bool empty = !value.isValid() || value.toString().isEmpty();
        const int byText = combo->findText(empty ? columnOf(index)->emptyText() : value.toString());
        if (at >= 0 && columnOf(index)->editorKind() == Kind::ImageCombo)
            combo->setCurrentIndex(at);
        else if (byText >= 0)
            combo->setCurrentIndex(byText);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // A password cell opens empty: what is stored never reaches the editor, only the
        // mask telling that there is one.
        if (!columnOf(index)->isPassword())
            line->setText(value.toString());
        else if (!value.toString().isEmpty())
            line->setPlaceholderText(GridColumn::passwordMask());
    } else
        QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    if (auto *calc = qobject_cast<CalcEdit *>(editor))
        value = calc->value();
    else if (auto *dateTime = qobject_cast<DateTimeEdit *>(editor))
        value = dateTime->value();
    else if (auto *buttons = qobject_cast<ButtonEdit *>(editor))
        value = buttons->lineEdit()->text();
    else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const GridColumn *column = columnOf(index);
        // Choosing the empty text leaves the value invalid, so the cell is written as null. With
        // no empty text set, every choice is stored as text.
        if (column->editorKind() == Kind::ImageCombo)
            value = combo->currentData();
        else if (column->emptyText().isEmpty() || combo->currentText() != column->emptyText())
            value = combo->currentText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Leaving a password cell without typing keeps the password; erasing its mask clears it.
        if (columnOf(index)->isPassword() && line->text().isEmpty() &&
            (!line->placeholderText().isEmpty() || index.data(Qt::EditRole).toString().isEmpty()))
            return;
        value = line->text();
    } else
        return QStyledItemDelegate::setModelData(editor, model, index);
    // An editor closed on an empty cell leaves it null rather than writing an empty value.
    const QVariant current = index.data(Qt::EditRole);
    // Values that are equal, or that are both invalid or null, are not written, so an editor
    // closed without a change leaves the model untouched.
    const auto isNull = [](const QVariant &v) { return !v.isValid() || v.isNull(); };
    if (current == value || (isNull(current) && isNull(value)))
        return;
    model->setData(index, value, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(object);
    // Backspace or Delete in an empty password editor removes the mask placeholder, which lets
    // setModelData write the empty text and clear the password.
    if (line && event->type() == QEvent::KeyPress && line->echoMode() == QLineEdit::Password &&
        line->text().isEmpty()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            line->setPlaceholderText(QString());
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers the whole cell, including the button area.
    editor->setGeometry(option.rect);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    GridColumn *column = columnOf(index);
    // Group rows take no clicks here and fall back to the view.
    if (!column || m_model->isGroupRow(index))
        return false;
    // A button release is handled before the check box logic, so buttons work on any editor kind,
    // read-only columns included. The click emits buttonClicked with the button's position in the
    // column's list.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QList<QRect> rects = buttonRects(option.rect, column);
        for (int i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(pos)) {
                emit buttonClicked(index, i);
                return true;
            }
        }
    }
    if (column->editorKind() != Kind::CheckBox || column->isReadOnly())
        return false;
    const bool click =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    // Anything other than a left release or Space is passed back. The exception is a double click,
    // which is reported as handled without toggling.
    if (!click && !space)
        return event->type() == QEvent::MouseButtonDblClick;
    // On a cell the model marks as non-editable, the click or Space is consumed without toggling.
    if (!(model->flags(index) & Qt::ItemIsEditable))
        return true;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Toggles through CheckStateRole; a partially checked cell becomes checked.
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

} // namespace widgets
