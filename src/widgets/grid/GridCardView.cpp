/*
 * Draws each model row as a card of caption and value pairs on the scroll area's viewport. All
 * geometry is computed from the scroll bar values, the count of visible rows and the font height,
 * not from child widgets. A card index is a model row, and the card rows are GridColumns kept in
 * m_order, which the model also holds as its columns. Mouse and key events go through hitTest and
 * setCurrent, which moves the model's current record. One delegate editor at a time is tracked by
 * m_editor and m_editorIndex; the delegate's commitData and closeEditor write its value back and
 * remove it.
 */
#include "widgets/grid/GridCardView.h"

#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>

namespace widgets {

namespace {
// Gap between cards and margin around them, in pixels; every geometry function uses both, so
// changing one shifts painting and hit testing together.
constexpr int kSpacing = 6;
constexpr int kMargin = 4;
// Below this a value is no longer readable: the card keeps it and scrolls instead.
constexpr int kNarrowestValue = 120;
} // namespace

GridCardView::GridCardView(GridModel *model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
    , m_delegate(new GridDelegate(model, this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    // A change in the row count alters the scroll range and may leave the current card out of
    // range, so ranges are fixed before the cursor is followed and the view repainted.
    auto refresh = [this] {
        updateScrollBars();
        followCursor();
        viewport()->update();
    };
    connect(model, &QAbstractItemModel::modelReset, this, refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, refresh);
    // A value change only needs a repaint, because the card count and geometry stay the same.
    connect(model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    connect(model, &GridModel::currentRowChanged, this, &GridCardView::followCursor);
    // The button's cell is made current first, so a receiver of buttonClicked sees that record as
    // the current one.
    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index, int button) {
        setCurrent(index.row(), m_model->column(index.column()));
        emit buttonClicked(m_model->column(index.column()), button);
    });
    connect(m_delegate, &QAbstractItemDelegate::commitData, this, [this](QWidget *editor) {
        // Only the editor this view opened writes back, and only while its index is still valid; a
        // failing write is reported through dataError and does not escape the event loop.
        if (editor == m_editor && m_editorIndex.isValid()) {
            try {
                m_delegate->setModelData(editor, m_model, m_editorIndex);
            } catch (const std::exception &error) {
                emit dataError(QString::fromUtf8(error.what()));
            }
        }
    });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &GridCardView::closeEditor);
    // A composite editor (text with a button) has its focus in an inner line, so the
    // delegate never sees the focus leave it: the typed value is handed over here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving into the editor's own children, such as its inner line or its button, does
        // not count as leaving it.
        if (now && m_editor && now != m_editor && !m_editor->isAncestorOf(now))
            postEditor();
    });
}

void GridCardView::postEditor()
{
    if (!m_editor)
        return;
    // Kept in a local because closeEditor clears m_editor; commit comes before close so the value
    // is written while the editor still exists.
    QWidget *editor = m_editor;
    emit m_delegate->commitData(editor);
    emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridCardView::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model->setReadOnly(on);
}

db::DataSet *GridCardView::dataSet() const
{
    return m_model->dataSet();
}

GridColumn *GridCardView::addRow(const QString &fieldName, const QString &caption)
{
    // The row goes both into the shown order and into the model's column list, so modelIndex can
    // find its model column.
    auto *row = new GridColumn(fieldName, m_model);
    if (!caption.isNull())
        row->setCaption(caption);
    m_order.append(row);
    QList<GridColumn *> columns = m_model->columns();
    columns.append(row);
    m_model->setColumns(columns);
    // A row change can alter the card height, so the scroll ranges are recomputed as well as the
    // painting.
    connect(row, &GridColumn::changed, this, [this] {
        updateScrollBars();
        viewport()->update();
    });
    if (!m_currentRow)
        m_currentRow = row;
    return row;
}

GridColumn *GridCardView::row(const QString &fieldName) const
{
    for (GridColumn *row : m_order) {
        // Field names match regardless of case, so a stored layout still finds its rows.
        if (row->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return nullptr;
}

void GridCardView::moveRow(GridColumn *row, int position)
{
    const int from = m_order.indexOf(row);
    if (from < 0)
        return;
    // The target is clamped into the list, e.g. position 10 in a 4-row order becomes 3.
    m_order.move(from, qBound(0, position, int(m_order.size()) - 1));
    viewport()->update();
}

void GridCardView::setCardWidth(int width)
{
    m_cardWidth = width;
    viewport()->update();
}

int GridCardView::shownCardWidth() const
{
    // The set width is narrowed to the room inside the margins, but never below the caption plus
    // kNarrowestValue: with caption 140 and a 200-pixel viewport, room is 192 and the card stays
    // 260 wide, so the horizontal scroll bar takes over.
    const int room = viewport()->width() - 2 * kMargin;
    return qMax(qMin(m_cardWidth, room), m_captionWidth + kNarrowestValue);
}

void GridCardView::setCaptionWidth(int width)
{
    m_captionWidth = width;
    viewport()->update();
}

void GridCardView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

QString GridCardView::emptyText() const
{
    // A null text means none was set and the translated default is shown; a text set on purpose is
    // kept as it is.
    return m_emptyText.isNull() ? gridText(QStringLiteral("<No data to display>")) : m_emptyText;
}

void GridCardView::setCellBackground(std::function<QBrush(int, const GridColumn *)> painter)
{
    // The caller's function gets the data set's source row and the column, not the view's model
    // index.
    m_delegate->setCellBackground([this, painter = std::move(painter)](const QModelIndex &index) {
        return painter(m_model->sourceRow(index), m_model->column(index.column()));
    });
    viewport()->update();
}

QList<GridColumn *> GridCardView::visibleRows() const
{
    QList<GridColumn *> rows;
    for (GridColumn *row : m_order) {
        if (row->isVisible())
            rows.append(row);
    }
    return rows;
}

int GridCardView::rowHeight() const
{
    // Font height plus padding, never under 22 pixels; e.g. a 16-pixel font gives 24.
    return qMax(fontMetrics().height() + 8, 22);
}

int GridCardView::cardHeight() const
{
    // The 2 extra pixels are the frame's top and bottom lines, so a card with no visible rows is 2
    // pixels tall.
    return int(visibleRows().size()) * rowHeight() + 2;
}

int GridCardView::cardTop(int card) const
{
    // Cards stack with a fixed step, shifted by the scroll position: with 3 rows of 24 pixels the
    // card is 74 tall and card 2 starts at 4 + 2 * 80 = 164 before scrolling.
    return kMargin + card * (cardHeight() + kSpacing) - verticalScrollBar()->value();
}

QRect GridCardView::captionRect(int card, GridColumn *row) const
{
    const int index = visibleRows().indexOf(row);
    if (index < 0)
        return {};
    // The +1 steps inside the card frame; a row with the same index lines up across all cards.
    return QRect(kMargin - horizontalScrollBar()->value() + 1, cardTop(card) + 1 + index * rowHeight(), m_captionWidth,
                 rowHeight());
}

QRect GridCardView::valueRect(int card, GridColumn *row) const
{
    const QRect caption = captionRect(card, row);
    if (caption.isNull())
        return {};
    // The value fills the rest of the card width, less the frame lines.
    return QRect(caption.right() + 1, caption.top(), shownCardWidth() - m_captionWidth - 2, rowHeight());
}

QModelIndex GridCardView::modelIndex(int card, GridColumn *row) const
{
    // The model column is found by pointer in the model's column list, so moving a row in m_order
    // never changes its model index.
    return m_model->index(card, m_model->columns().indexOf(row));
}

bool GridCardView::hitTest(const QPoint &pos, int *card, GridColumn **row, bool *caption) const
{
    // Inverts cardTop: remove the margin and frame line, then divide by the card step. With step
    // 80 and y 170, card 2 is hit at offset 10, which is row 0 for 24-pixel rows; an offset in the
    // gap between cards returns false.
    const int step = cardHeight() + kSpacing;
    const int y = pos.y() + verticalScrollBar()->value() - kMargin - 1;
    if (y < 0 || step <= 0)
        return false;
    const int c = y / step;
    if (c >= m_model->rowCount() || y - c * step >= cardHeight() - 2)
        return false;
    const QList<GridColumn *> rows = visibleRows();
    const int r = (y - c * step) / rowHeight();
    if (r < 0 || r >= rows.size())
        return false;
    const int x = pos.x() + horizontalScrollBar()->value() - kMargin - 1;
    // Points right of the card or in its margin hit nothing; the first m_captionWidth pixels are
    // the caption.
    if (x < 0 || x >= shownCardWidth())
        return false;
    *card = c;
    *row = rows[r];
    *caption = x < m_captionWidth;
    return true;
}

QStyleOptionViewItem GridCardView::optionFor(int card, GridColumn *row) const
{
    QStyleOptionViewItem option;
    option.initFrom(viewport());
    option.rect = valueRect(card, row);
    option.widget = this;
    option.state |= QStyle::State_Enabled;
    option.showDecorationSelected = true;
    // Only the current cell is drawn selected, and it shows focus only while the view itself has
    // focus.
    if (card == m_currentCard && row == m_currentRow) {
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
    }
    return option;
}

void GridCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int cards = m_model->rowCount();
    // With no records the placeholder text is drawn near the top instead of cards.
    if (cards == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyText());
        return;
    }
    const QList<GridColumn *> rows = visibleRows();
    const int step = cardHeight() + kSpacing;
    // Painting starts at the first card reaching into view and stops at the first card below it;
    // qMax keeps the division from being by zero.
    const int first = qMax(0, (verticalScrollBar()->value() - kMargin) / qMax(step, 1));
    for (int card = first; card < cards && cardTop(card) < viewport()->height(); ++card) {
        const QRect frame(kMargin - horizontalScrollBar()->value(), cardTop(card), shownCardWidth() + 1, cardHeight());
        painter.fillRect(frame, palette().color(QPalette::Base));
        painter.setPen(palette().color(card == m_currentCard ? QPalette::Highlight : QPalette::Mid));
        painter.drawRect(frame);
        for (GridColumn *row : rows) {
            const QRect caption = captionRect(card, row);
            painter.fillRect(caption, palette().color(QPalette::Button));
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(caption.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(row->caption(), Qt::ElideRight, caption.width() - 6));
            const QModelIndex index = modelIndex(card, row);
            // The open editor covers this cell, so its value would show through.
            if (m_editor && index == m_editorIndex)
                continue;
            m_delegate->paint(&painter, optionFor(card, row), index);
        }
    }
}

void GridCardView::setCurrent(int card, GridColumn *row)
{
    // The shown card changes even if the model rejects the move; the model's record is moved only
    // when the card differs and its source row is valid and not already current, so moving between
    // rows of one card never calls the model.
    const bool cardChanged = card != m_currentCard;
    m_currentCard = card;
    if (row)
        m_currentRow = row;
    viewport()->update();
    const int source = m_model->sourceRow(m_model->index(card, 0));
    if (!cardChanged || source < 0 || source == m_model->currentSourceRow())
        return;
    try {
        m_model->setCurrent(source);
    } catch (const std::exception &error) {
        emit dataError(QString::fromUtf8(error.what()));
    }
}

void GridCardView::setCurrentRow(GridColumn *row)
{
    m_currentRow = row;
    viewport()->update();
}

void GridCardView::followCursor()
{
    if (!m_model->isActive())
        return;
    const QModelIndex index = m_model->currentIndex();
    // With no current index the first card becomes current when records exist, otherwise -1.
    m_currentCard = index.isValid() ? index.row() : (m_model->rowCount() > 0 ? 0 : -1);
    if (m_currentCard >= 0) {
        // top is in content coordinates; when any part of the card is out of sight, the view
        // scrolls so the card's top sits just below the margin.
        const int top = cardTop(m_currentCard) + verticalScrollBar()->value();
        if (top < verticalScrollBar()->value() ||
            top + cardHeight() > verticalScrollBar()->value() + viewport()->height())
            verticalScrollBar()->setValue(top - kMargin);
    }
    viewport()->update();
}

void GridCardView::updateScrollBars()
{
    // Content height is the margin plus one step per card; the range is what exceeds the viewport,
    // zero when everything fits.
    const int total = kMargin + m_model->rowCount() * (cardHeight() + kSpacing);
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
    horizontalScrollBar()->setRange(0, qMax(0, shownCardWidth() + 2 * kMargin - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void GridCardView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void GridCardView::scrollContentsBy(int, int)
{
    // The editor is a child of the viewport, so it is moved by hand when the content scrolls.
    if (m_editor)
        m_editor->setGeometry(valueRect(m_currentCard, m_currentRow));
    viewport()->update();
}

void GridCardView::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken even on a miss so that later keys come here.
    setFocus();
    int card = -1;
    GridColumn *row = nullptr;
    bool caption = false;
    if (!hitTest(event->position().toPoint(), &card, &row, &caption))
        return;
    // Editing starts only on a second click at the cell that was already current; the first click
    // just selects it.
    const bool wasCurrent = card == m_currentCard && row == m_currentRow;
    setCurrent(card, row);
    // A press on a caption arms dragging of that row; the release decides where it goes.
    m_dragRow = caption ? row : nullptr;
    if (!caption && wasCurrent && event->button() == Qt::LeftButton) {
        const QModelIndex index = modelIndex(card, row);
        const auto buttons = m_delegate->buttonRects(valueRect(card, row), row);
        bool onButton = false;
        for (const QRect &r : buttons)
            onButton = onButton || r.contains(event->position().toPoint());
        // Clicks on the delegate's buttons are left to the release handler, and check boxes are
        // toggled through editorEvent on release instead of opening an editor.
        if (!onButton && row->editorKind() != GridColumn::EditorKind::CheckBox &&
            (m_model->flags(index) & Qt::ItemIsEditable))
            editCurrent();
    }
}

void GridCardView::mouseReleaseEvent(QMouseEvent *event)
{
    int card = -1;
    GridColumn *row = nullptr;
    bool caption = false;
    if (!hitTest(event->position().toPoint(), &card, &row, &caption)) {
        m_dragRow = nullptr;
        return;
    }
    // Dropping a caption on another row's caption puts the dragged row at that row's place in
    // m_order.
    if (m_dragRow && caption && row != m_dragRow) {
        moveRow(m_dragRow, m_order.indexOf(row));
        m_dragRow = nullptr;
        return;
    }
    m_dragRow = nullptr;
    if (!caption) {
        try {
            // A release over a value goes to the delegate, which handles check boxes and buttons;
            // errors from writing the value are reported.
            m_delegate->editorEvent(event, m_model, optionFor(card, row), modelIndex(card, row));
        } catch (const std::exception &error) {
            emit dataError(QString::fromUtf8(error.what()));
        }
    }
}

void GridCardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int card = -1;
    GridColumn *row = nullptr;
    bool caption = false;
    if (hitTest(event->position().toPoint(), &card, &row, &caption) && !caption)
        editCurrent();
}

bool GridCardView::editCurrent(const QString &typed)
{
    // Only one editor exists at a time: a call while editing does nothing and returns false.
    if (m_readOnly || m_currentCard < 0 || !m_currentRow || m_editor)
        return false;
    const QModelIndex index = modelIndex(m_currentCard, m_currentRow);
    if (!(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    const QStyleOptionViewItem option = optionFor(m_currentCard, m_currentRow);
    QWidget *editor = m_delegate->createEditor(viewport(), option, index);
    if (!editor)
        return false;
    m_editor = editor;
    m_editorIndex = index;
    editor->installEventFilter(m_delegate);
    m_delegate->setEditorData(editor, index);
    m_delegate->updateEditorGeometry(editor, option, index);
    editor->show();
    editor->setFocus();
    // A key that started editing replaces the editor's text: a composite editor gets it in its
    // inner line, a plain line edit gets it itself.
    if (!typed.isEmpty()) {
        if (auto *line = editor->findChild<QLineEdit *>(); line && !qobject_cast<QLineEdit *>(editor))
            line->setText(typed);
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(typed);
    }
    return true;
}

void GridCardView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_editor)
        return;
    // Cleared before the editor is hidden, so the focusChanged handler, which hiding may trigger,
    // finds no editor and does not post it again.
    m_editor = nullptr;
    m_editorIndex = QPersistentModelIndex();
    // Focus that went elsewhere (a button, another widget) stays there.
    QWidget *focus = QApplication::focusWidget();
    // Worked out before hiding, since hiding the editor moves focus away.
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    editor->removeEventFilter(m_delegate);
    editor->hide();
    // Deleted later because this runs inside a signal the editor's delegate is still emitting.
    editor->deleteLater();
    if (hadFocus)
        setFocus();
    // A submit hint with enter-moves-next set moves on to the next row, as Enter does outside an
    // editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_enterNext)
        moveCurrentRow(1);
    viewport()->update();
}

void GridCardView::moveCurrentRow(int step)
{
    const QList<GridColumn *> rows = visibleRows();
    // Stepping past the last row goes to the first row of the next card, and before the first row
    // to the last row of the previous card; at the first or last card the move is dropped.
    int index = rows.indexOf(m_currentRow) + step;
    int card = m_currentCard;
    if (index >= rows.size() && card + 1 < m_model->rowCount()) {
        index = 0;
        ++card;
    } else if (index < 0 && card > 0) {
        index = int(rows.size()) - 1;
        --card;
    }
    if (index >= 0 && index < rows.size())
        setCurrent(card, rows[index]);
}

void GridCardView::keyPressEvent(QKeyEvent *event)
{
    // Without a current cell, keys go to the scroll area.
    if (m_currentCard < 0 || !m_currentRow)
        return QAbstractScrollArea::keyPressEvent(event);
    const int key = event->key();
    // A row's button key fires its first button (index 0) before any other key handling.
    if (!m_currentRow->buttons().isEmpty() && m_currentRow->isButtonKey(event->keyCombination())) {
        emit buttonClicked(m_currentRow, 0);
        return;
    }
    switch (key) {
    case Qt::Key_Up: moveCurrentRow(-1); return;
    case Qt::Key_Down: moveCurrentRow(1); return;
    // Page keys move one card up or down and keep the same row.
    case Qt::Key_PageUp: setCurrent(qMax(0, m_currentCard - 1), m_currentRow); return;
    case Qt::Key_PageDown: setCurrent(qMin(m_model->rowCount() - 1, m_currentCard + 1), m_currentRow); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterNext)
            moveCurrentRow(1);
        else
            editCurrent();
        return;
    case Qt::Key_F2: editCurrent(); return;
    case Qt::Key_Space:
        if (m_currentRow->editorKind() == GridColumn::EditorKind::CheckBox) {
            m_delegate->editorEvent(event, m_model, optionFor(m_currentCard, m_currentRow),
                                    modelIndex(m_currentCard, m_currentRow));
            return;
        }
        break;
    default: break;
    }
    const QString text = event->text();
    // A printable key without Ctrl or Alt opens the editor with that text, so typing starts
    // editing.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        editCurrent(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void GridCardView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu lists every row, hidden or not; toggling an entry sets that row's visibility, which
    // repaints through its changed signal.
    QMenu menu(this);
    menu.setTitle(gridText(QStringLiteral("Rows")));
    menu.addSection(gridText(QStringLiteral("Rows")));
    for (GridColumn *row : std::as_const(m_order)) {
        QAction *action = menu.addAction(row->caption());
        action->setCheckable(true);
        action->setChecked(row->isVisible());
        connect(action, &QAction::toggled, row, &GridColumn::setVisible);
    }
    menu.exec(event->globalPos());
}

void GridCardView::storeLayout(QSettings &settings, const QString &key) const
{
    settings.beginGroup(key);
    // The group's old keys are removed first, so values left by an earlier layout do not remain.
    settings.remove(QString());
    QStringList order, hidden;
    for (GridColumn *row : m_order) {
        order << row->fieldName();
        if (!row->isVisible())
            hidden << row->fieldName();
    }
    settings.setValue(QStringLiteral("Rows"), order);
    settings.setValue(QStringLiteral("Hidden"), hidden);
    settings.setValue(QStringLiteral("CaptionWidth"), m_captionWidth);
    settings.endGroup();
}

void GridCardView::restoreLayout(QSettings &settings, const QString &key)
{
    settings.beginGroup(key);
    const QStringList order = settings.value(QStringLiteral("Rows")).toStringList();
    const QStringList hidden = settings.value(QStringLiteral("Hidden")).toStringList();
    const int captionWidth = settings.value(QStringLiteral("CaptionWidth"), m_captionWidth).toInt();
    settings.endGroup();
    // When nothing is stored the current layout stays as it is.
    if (order.isEmpty())
        return;
    int position = 0;
    // Stored fields are moved to the front in their stored order and unknown names are skipped;
    // rows not stored keep their relative order after them.
    for (const QString &field : order) {
        if (GridColumn *r = row(field))
            moveRow(r, position++);
    }
    // Every row not listed as hidden is shown, so a row added since the layout was stored appears.
    for (GridColumn *r : std::as_const(m_order))
        r->setVisible(!hidden.contains(r->fieldName()));
    setCaptionWidth(captionWidth);
}

} // namespace widgets
