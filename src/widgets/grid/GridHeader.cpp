/*
 * Extends a horizontal header with optional strips stacked top to bottom. They are band captions
 * over groups of columns, the column captions (optionally word-wrapped to a taller height, with a
 * filter arrow), a filter row of operator buttons and line edits, and a new-row line edit.
 * sizeHint adds up the strips' heights. relayout requests new geometry, tells the parent view to
 * update its geometries and repositions the child widgets through layoutRows. Filter editors and
 * operator buttons are made on demand and stored by logical index. Mouse handling emits signals
 * for band clicks, filter arrows and captions dragged out of the header, and puts the section
 * order back after such a drag.
 */
#include "widgets/grid/GridHeader.h"

#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTexts.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolButton>

namespace widgets {

using core::filter::FilterOperator;

namespace {

// Width reserved at a caption's right end for the filter arrow, both when painting and when
// wrapping captions.
constexpr int kArrowWidth = 14;

// A short mark of each operator for the narrow drop-down button.
QString operatorMark(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("\u2260");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessEqual: return QStringLiteral("\u2264");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterEqual: return QStringLiteral("\u2265");
    case FilterOperator::Like: return QStringLiteral("%");
    case FilterOperator::NotLike: return QStringLiteral("!%");
    case FilterOperator::BeginsWith: return QStringLiteral("a*");
    case FilterOperator::NotBeginsWith: return QStringLiteral("!a*");
    case FilterOperator::EndsWith: return QStringLiteral("*a");
    case FilterOperator::NotEndsWith: return QStringLiteral("!*a");
    case FilterOperator::Contains: return QStringLiteral("*a*");
    case FilterOperator::NotContains: return QStringLiteral("!*a*");
    case FilterOperator::Between: return QStringLiteral("[..]");
    case FilterOperator::NotBetween: return QStringLiteral("![..]");
    case FilterOperator::In: return QStringLiteral("{;}");
    case FilterOperator::NotIn: return QStringLiteral("!{;}");
    case FilterOperator::Blank: return QStringLiteral("\u2205");
    case FilterOperator::NotBlank: return QStringLiteral("!\u2205");
    case FilterOperator::Yesterday: return QStringLiteral("-1d");
    case FilterOperator::Today: return QStringLiteral("0d");
    case FilterOperator::Tomorrow: return QStringLiteral("+1d");
    case FilterOperator::LastWeek: return QStringLiteral("-1w");
    case FilterOperator::LastMonth: return QStringLiteral("-1m");
    case FilterOperator::LastYear: return QStringLiteral("-1y");
    case FilterOperator::ThisWeek: return QStringLiteral("0w");
    case FilterOperator::ThisMonth: return QStringLiteral("0m");
    case FilterOperator::ThisYear: return QStringLiteral("0y");
    case FilterOperator::NextWeek: return QStringLiteral("+1w");
    case FilterOperator::NextMonth: return QStringLiteral("+1m");
    case FilterOperator::NextYear: return QStringLiteral("+1y");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

const QList<FilterOperator> &GridHeader::filterRowOperators()
{
    // In the order of the grid texts: the relative dates stand before blank and not blank.
    static const QList<FilterOperator> operators = [] {
        // Walks the operators in enum order. On reaching Blank it first inserts the block from
        // Yesterday to NextYear, and date operators are skipped where they fall, so they appear
        // only in that block.
        QList<FilterOperator> list;
        for (int i = 0; i < core::filter::kFilterOperatorCount; ++i) {
            if (FilterOperator(i) == FilterOperator::Blank)
                for (int d = int(FilterOperator::Yesterday); d <= int(FilterOperator::NextYear); ++d)
                    list.append(FilterOperator(d));
            if (!core::filter::isDateOperator(FilterOperator(i)))
                list.append(FilterOperator(i));
        }
        return list;
    }();
    // Built once, on the first call, and shared by every operator menu.
    return operators;
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The new-row edit belongs to the header rather than its viewport, and its focus, key and
    // mouse events reach eventFilter.
    m_newRowEdit = new QLineEdit(this);
    m_newRowEdit->setPlaceholderText(gridText(QStringLiteral("Click here to add a new row")));
    m_newRowEdit->installEventFilter(this);
    m_newRowEdit->hide();
    // A resize can change wrapped caption heights, so it triggers a full relayout; moves and count
    // changes only reposition the row widgets.
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::relayout);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::layoutRows);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::layoutRows);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::layoutRows);
}

void GridHeader::setBands(const QStringList &captions)
{
    m_bands = captions;
    relayout();
}

void GridHeader::setBandsVisible(bool on)
{
    m_bandsVisible = on;
    relayout();
}

void GridHeader::setCaptionsVisible(bool on)
{
    m_captionsVisible = on;
    relayout();
}

void GridHeader::setAutoHeight(bool on)
{
    m_autoHeight = on;
    relayout();
}

void GridHeader::setFilterArrows(bool on)
{
    m_filterArrows = on;
    viewport()->update();
}

void GridHeader::setFilteredColumns(const QSet<int> &columns)
{
    m_filtered = columns;
    viewport()->update();
}

void GridHeader::setFilterRowVisible(bool on)
{
    m_filterRow = on;
    relayout();
}

void GridHeader::setFilterRowPrompt(const QString &prompt)
{
    m_filterPrompt = prompt;
    // Slots for editors not yet made hold null and are skipped; editors made later take the prompt
    // when created.
    for (QLineEdit *edit : std::as_const(m_filterEdits)) {
        if (edit)
            edit->setPlaceholderText(prompt);
    }
}

QLineEdit *GridHeader::filterEditor(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex >= count())
        return nullptr;
    // The list is padded with nulls up to the index, so lookups by logical index stay in range.
    while (m_filterEdits.size() <= logicalIndex)
        m_filterEdits.append(nullptr);
    if (!m_filterEdits[logicalIndex]) {
        auto *edit = new QLineEdit(viewport());
        edit->setPlaceholderText(m_filterPrompt);
        edit->setFrame(true);
        // textEdited reports only the user's typing, so setFilterRowText does not emit
        // filterRowEdited.
        connect(edit, &QLineEdit::textEdited, this,
                [this, logicalIndex](const QString &text) { emit filterRowEdited(logicalIndex, text); });
        m_filterEdits[logicalIndex] = edit;
        // Making the operator button together with the editor gives every editor a button, and
        // layoutRows relies on this when it sizes the button without a null check.
        filterOperatorButton(logicalIndex);
    }
    return m_filterEdits[logicalIndex];
}

QToolButton *GridHeader::filterOperatorButton(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex >= count())
        return nullptr;
    while (m_filterOperators.size() <= logicalIndex)
        m_filterOperators.append(nullptr);
    if (!m_filterOperators[logicalIndex]) {
        auto *button = new QToolButton(viewport());
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        // Actions in a QActionGroup are exclusive by default, so only one operator is checked at a
        // time.
        auto *group = new QActionGroup(menu);
        for (FilterOperator op : filterRowOperators()) {
            const QString key = core::filter::operatorText(op);
            QAction *action = menu->addAction(gridText(key));
            action->setObjectName(key);
            // The operator is stored as an int in the action's data; showOperator and the
            // aboutToShow handler read it back from there.
            action->setData(int(op));
            action->setCheckable(true);
            group->addAction(action);
            // The button is updated before filterRowOperatorChosen is emitted, so receivers
            // already see the new mark.
            connect(action, &QAction::triggered, this, [this, logicalIndex, op] {
                setFilterRowOperator(logicalIndex, op);
                emit filterRowOperatorChosen(logicalIndex, op);
            });
        }
        // Relative dates are offered only where the column holds dates.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, logicalIndex] {
            const bool dates = isDateColumn(logicalIndex);
            for (QAction *action : menu->actions())
                action->setVisible(dates || !core::filter::isDateOperator(FilterOperator(action->data().toInt())));
        });
        button->setMenu(menu);
        button->hide();
        // A new button starts on Like.
        showOperator(button, FilterOperator::Like);
        m_filterOperators[logicalIndex] = button;
    }
    return m_filterOperators[logicalIndex];
}

bool GridHeader::isDateColumn(int logicalIndex) const
{
    const auto type = m_gridModel ? m_gridModel->fieldType(logicalIndex) : std::nullopt;
    // Without a grid model or a known field type the optional is empty, compares unequal to both
    // types, and the column counts as not holding dates.
    return type == db::ColumnType::Date || type == db::ColumnType::Timestamp;
}

void GridHeader::showOperator(QToolButton *button, FilterOperator op)
{
    // The short mark is the button's text and the translated operator name its tool tip.
    button->setText(operatorMark(op));
    button->setToolTip(gridText(core::filter::operatorText(op)));
    for (QAction *action : button->menu()->actions())
        action->setChecked(action->data().toInt() == int(op));
}

void GridHeader::setFilterRowOperator(int logicalIndex, FilterOperator op)
{
    QToolButton *button = filterOperatorButton(logicalIndex);
    if (!button)
        return;
    showOperator(button, op);
    // The new mark's width can change the button's size hint, so the row is laid out again.
    layoutRows();
}

void GridHeader::setFilterRowText(int logicalIndex, const QString &text)
{
    // Creates the editor if needed; an index outside the sections is ignored.
    if (QLineEdit *edit = filterEditor(logicalIndex))
        edit->setText(text);
}

void GridHeader::setNewRowVisible(bool on)
{
    m_newRow = on;
    relayout();
}

void GridHeader::setNewRowPrompt(const QString &prompt)
{
    m_newRowEdit->setPlaceholderText(prompt);
}

int GridHeader::bandHeight() const
{
    // Zero when bands are hidden or none are set, so the strips below move up.
    return m_bandsVisible && !m_bands.isEmpty() ? fontMetrics().height() + 8 : 0;
}

int GridHeader::rowHeight() const
{
    // The filter row and the new-row strip both use the new-row edit's preferred height.
    return m_newRowEdit->sizeHint().height();
}

int GridHeader::captionHeight() const
{
    if (!m_captionsVisible)
        return 0;
    // Without auto height, the captions keep the base header's height.
    const int plain = QHeaderView::sizeHint().height();
    if (!m_autoHeight || !model())
        return plain;
    int height = plain;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const QString text = model()->headerData(i, Qt::Horizontal).toString();
        // Each visible caption wraps into its section width less 8 pixels of padding and the
        // arrow's width, at least 10; a 100 pixel section with arrows wraps at 78. The strip is as
        // tall as the tallest wrapped caption plus 8, and never lower than the plain height.
        const int width = qMax(10, sectionSize(i) - 8 - (m_filterArrows ? kArrowWidth : 0));
        const QRect box = fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
        height = qMax(height, box.height() + 8);
    }
    return height;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The strips stack top to bottom: bands, captions, filter row, new row.
    size.setHeight(bandHeight() + captionHeight() + (m_filterRow ? rowHeight() : 0) + (m_newRow ? rowHeight() : 0));
    return size;
}

QRect GridHeader::filterArrowRect(int logicalIndex) const
{
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    // The arrow sits 2 pixels in from the section's right edge and spans the whole caption strip.
    return QRect(x + w - kArrowWidth - 2, bandHeight(), kArrowWidth, captionHeight());
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!m_captionsVisible)
        return;
    // Captions are drawn in their own strip below the bands, whatever rect is passed in, so the
    // strips above and below stay free.
    const QRect caption(rect.x(), bandHeight(), rect.width(), captionHeight());
    if (!m_autoHeight) {
        QHeaderView::paintSection(painter, caption, logicalIndex);
    } else {
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = caption;
        const QString text = opt.text;
        // The style draws the header frame without text, and the text is then drawn wrapped by
        // hand, leaving room for the arrow.
        opt.text.clear();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        const QRect textRect = caption.adjusted(4, 2, -4 - (m_filterArrows ? kArrowWidth : 0), -2);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    }
    GridColumn *column = m_gridModel ? m_gridModel->column(logicalIndex) : nullptr;
    if (m_filterArrows && column && column->headerFilter()) {
        QStyleOption arrow;
        // The arrow shrinks to about 10 pixels tall around the strip's middle: in a 30 pixel
        // strip, 10 is cut from both the top and the bottom.
        arrow.rect = filterArrowRect(logicalIndex).adjusted(2, captionHeight() / 2 - 5, -2, -(captionHeight() / 2 - 5));
        arrow.palette = palette();
        // Filtered columns draw their arrow in blue.
        if (m_filtered.contains(logicalIndex))
            arrow.palette.setColor(QPalette::ButtonText, Qt::blue);
        arrow.state = QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
    }
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    // Bands are painted after the base class, into the top strip that paintSection leaves empty.
    QHeaderView::paintEvent(event);
    if (!bandHeight() || !m_gridModel)
        return;
    QPainter painter(viewport());
    for (int band = 0; band < m_bands.size(); ++band) {
        // Only the part in sight: a band wider than the view keeps its caption in the middle
        // of what the user sees rather than somewhere off screen.
        const QRect rect = bandRect(band).intersected(QRect(0, 0, viewport()->width(), bandHeight()));
        if (rect.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.rect = rect;
        opt.text = m_bands[band];
        opt.textAlignment = Qt::AlignCenter;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

QRect GridHeader::bandRect(int band) const
{
    if (!bandHeight() || !m_gridModel || band < 0 || band >= m_bands.size())
        return {};
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < count(); ++i) {
        GridColumn *column = m_gridModel->column(i);
        // Columns with a negative band index count as band 0; hidden sections and sections of
        // other bands are skipped.
        if (isSectionHidden(i) || !column || (column->bandIndex() != band && !(band == 0 && column->bandIndex() < 0)))
            continue;
        left = qMin(left, sectionViewportPosition(i));
        right = qMax(right, sectionViewportPosition(i) + sectionSize(i));
    }
    // A band spans from its leftmost to its rightmost section, taking in any other sections moved
    // between them. With no visible section, left stays INT_MAX and an empty rect is returned.
    return left < right ? QRect(left, 0, right - left, bandHeight()) : QRect();
}

bool GridHeader::inCaptions(const QPoint &pos) const
{
    return pos.y() >= bandHeight() && pos.y() < bandHeight() + captionHeight();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A left press in the band strip reports the band under it and goes no further.
    if (event->button() == Qt::LeftButton && pos.y() < bandHeight()) {
        for (int band = 0; band < m_bands.size(); ++band) {
            if (bandRect(band).contains(pos)) {
                emit bandClicked(band);
                return;
            }
        }
    }
    // Presses outside the caption strip, including band-strip presses that miss every band, never
    // reach the base header.
    if (!inCaptions(pos))
        return;
    const int logical = logicalIndexAt(event->position().toPoint());
    GridColumn *column = m_gridModel ? m_gridModel->column(logical) : nullptr;
    if (m_filterArrows && column && column->headerFilter() && event->button() == Qt::LeftButton &&
        filterArrowRect(logical).contains(event->position().toPoint())) {
        // The point handed out is the section's left edge at the header's bottom, in global
        // coordinates, a place where a filter popup can open.
        emit filterButtonClicked(logical, mapToGlobal(QPoint(sectionViewportPosition(logical), height())));
        return;
    }
    // A caption press can start a drag-out only when m_groupDrag is set and the press is not on a
    // resize grip. The visual index is kept so the section can be put back.
    const bool dragsCaption = m_groupDrag && event->button() == Qt::LeftButton && logical >= 0 &&
        !onResizeHandle(logical, event->position().toPoint());
    m_pressedSection = dragsCaption ? logical : -1;
    m_pressedVisual = dragsCaption ? visualIndex(logical) : -1;
    m_draggingOut = false;
    QHeaderView::mousePressEvent(event);
}

bool GridHeader::onResizeHandle(int logicalIndex, const QPoint &pos) const
{
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(logicalIndex);
    const int right = left + sectionSize(logicalIndex);
    // The grip counts at a section's right edge, and at its left edge unless the section is first
    // in visual order.
    return (visualIndex(logicalIndex) > 0 && pos.x() < left + grip) || pos.x() > right - grip;
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Once the pointer leaves the viewport with a caption pressed, the drag stays out. Later
    // moves, even back inside, only emit sectionDraggedOut and no longer reach the base header.
    if (m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton) &&
        (m_draggingOut || !viewport()->rect().contains(pos))) {
        m_draggingOut = true;
        emit sectionDraggedOut(m_pressedSection, viewport()->mapToGlobal(pos));
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const int section = m_pressedSection;
    const int visual = m_pressedVisual;
    const bool out = m_draggingOut;
    // State is cleared before anything else is called, so the next press starts fresh.
    m_pressedSection = m_pressedVisual = -1;
    m_draggingOut = false;
    if (!out) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // The header ends its own drag away from every caption, so nothing is clicked, and
    // a move it made on the way out is taken back.
    const QPointF away(-100000, -100000);
    // A synthetic release far outside every section ends the base header's press without counting
    // as a click on a caption.
    QMouseEvent release(QEvent::MouseButtonRelease, away, viewport()->mapToGlobal(away), event->button(),
                        event->buttons(), event->modifiers());
    QHeaderView::mouseReleaseEvent(&release);
    // If the base header reordered sections while the pointer was still inside, the section is
    // moved back to the visual position where it was pressed.
    if (visualIndex(section) != visual)
        moveSection(visualIndex(section), visual);
    emit sectionDroppedOut(section, event->globalPosition().toPoint());
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks outside the caption strip are dropped.
    if (inCaptions(event->position().toPoint()))
        QHeaderView::mouseDoubleClickEvent(event);
}

bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_newRowEdit) {
        // With NewRowStart::OnFocus, gaining focus asks for a new row with no text.
        if (event->type() == QEvent::FocusIn && m_newRowStart == NewRowStart::OnFocus) {
            emit newRowRequested(QString());
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // A printable key asks for a new row carrying that character and is swallowed, so the
            // edit itself never shows it.
            if (!text.isEmpty() && text.at(0).isPrint()) {
                emit newRowRequested(text);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress && m_newRowStart == NewRowStart::OnFocus &&
                   m_newRowEdit->hasFocus()) {
            emit newRowRequested(QString());
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

void GridHeader::resizeEvent(QResizeEvent *event)
{
    QHeaderView::resizeEvent(event);
    layoutRows();
}

void GridHeader::relayout()
{
    updateGeometry();
    if (parentWidget())
        QMetaObject::invokeMethod(parentWidget(), "updateGeometries", Qt::QueuedConnection);
    layoutRows();
    viewport()->update();
}

void GridHeader::layoutRows()
{
    const int top = bandHeight() + captionHeight();
    for (int i = 0; i < count(); ++i) {
        // With the filter row on, an editor is made for every section. With it off, only existing
        // editors are fetched so they can be hidden, and value() yields null past the list's end.
        QLineEdit *edit = m_filterRow ? filterEditor(i) : m_filterEdits.value(i);
        QToolButton *button = m_filterOperators.value(i);
        if (!edit) {
            if (button)
                button->hide();
            continue;
        }
        // A password column is not filtered: its stored values are hashes, and a password
        // typed into a filter cell would stand on the screen in the clear.
        const GridColumn *column = m_gridModel ? m_gridModel->column(i) : nullptr;
        const bool shown = m_filterRow && !isSectionHidden(i) && !(column && column->isPassword());
        // The operator button is as wide as its size hint, at least the row height and at most
        // half the section. A 30 pixel hint, 24 pixel rows and a 50 pixel section give 25, and the
        // edit takes the other 25.
        const int buttonWidth = qMin(qMax(button->sizeHint().width(), rowHeight()), sectionSize(i) / 2);
        button->setVisible(shown);
        button->setGeometry(sectionViewportPosition(i), top, buttonWidth, rowHeight());
        edit->setVisible(shown);
        edit->setGeometry(sectionViewportPosition(i) + buttonWidth, top, sectionSize(i) - buttonWidth, rowHeight());
    }
    m_newRowEdit->setVisible(m_newRow);
    // The new-row edit spans the full header width below the filter row, if one is shown, and is
    // raised above the viewport and its filter widgets.
    m_newRowEdit->setGeometry(0, top + (m_filterRow ? rowHeight() : 0), width(), rowHeight());
    m_newRowEdit->raise();
}

} // namespace widgets
