#include "widgets/grid/GridHeader.h"

#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTexts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace widgets {

namespace {
constexpr int kArrowWidth = 14;
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_newRowEdit = new QLineEdit(this);
    m_newRowEdit->setPlaceholderText(gridText(QStringLiteral("Click here to add a new row")));
    m_newRowEdit->installEventFilter(this);
    m_newRowEdit->hide();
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
    for (QLineEdit *edit : std::as_const(m_filterEdits)) {
        if (edit)
            edit->setPlaceholderText(prompt);
    }
}

QLineEdit *GridHeader::filterEditor(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex >= count())
        return nullptr;
    while (m_filterEdits.size() <= logicalIndex)
        m_filterEdits.append(nullptr);
    if (!m_filterEdits[logicalIndex]) {
        auto *edit = new QLineEdit(viewport());
        edit->setPlaceholderText(m_filterPrompt);
        edit->setFrame(true);
        connect(edit, &QLineEdit::textEdited, this, [this, logicalIndex](const QString &text) {
            emit filterRowEdited(logicalIndex, text);
        });
        m_filterEdits[logicalIndex] = edit;
    }
    return m_filterEdits[logicalIndex];
}

void GridHeader::setFilterRowText(int logicalIndex, const QString &text)
{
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
    return m_bandsVisible && !m_bands.isEmpty() ? fontMetrics().height() + 8 : 0;
}

int GridHeader::rowHeight() const
{
    return m_newRowEdit->sizeHint().height();
}

int GridHeader::captionHeight() const
{
    const int plain = QHeaderView::sizeHint().height();
    if (!m_autoHeight || !model())
        return plain;
    int height = plain;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const QString text = model()->headerData(i, Qt::Horizontal).toString();
        const int width = qMax(10, sectionSize(i) - 8 - (m_filterArrows ? kArrowWidth : 0));
        const QRect box = fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
        height = qMax(height, box.height() + 8);
    }
    return height;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(bandHeight() + captionHeight() + (m_filterRow ? rowHeight() : 0) + (m_newRow ? rowHeight() : 0));
    return size;
}

QRect GridHeader::filterArrowRect(int logicalIndex) const
{
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    return QRect(x + w - kArrowWidth - 2, bandHeight(), kArrowWidth, captionHeight());
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRect caption(rect.x(), bandHeight(), rect.width(), captionHeight());
    if (!m_autoHeight) {
        QHeaderView::paintSection(painter, caption, logicalIndex);
    } else {
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = caption;
        const QString text = opt.text;
        opt.text.clear();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        const QRect textRect = caption.adjusted(4, 2, -4 - (m_filterArrows ? kArrowWidth : 0), -2);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    }
    GridColumn *column = m_gridModel ? m_gridModel->column(logicalIndex) : nullptr;
    if (m_filterArrows && column && column->headerFilter()) {
        QStyleOption arrow;
        arrow.rect = filterArrowRect(logicalIndex).adjusted(2, captionHeight() / 2 - 5, -2, -(captionHeight() / 2 - 5));
        arrow.palette = palette();
        if (m_filtered.contains(logicalIndex))
            arrow.palette.setColor(QPalette::ButtonText, Qt::blue);
        arrow.state = QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
    }
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!bandHeight() || !m_gridModel)
        return;
    QPainter painter(viewport());
    for (int band = 0; band < m_bands.size(); ++band) {
        int left = INT_MAX, right = INT_MIN;
        for (int i = 0; i < count(); ++i) {
            GridColumn *column = m_gridModel->column(i);
            if (isSectionHidden(i) || !column || (column->bandIndex() != band && !(band == 0 && column->bandIndex() < 0)))
                continue;
            left = qMin(left, sectionViewportPosition(i));
            right = qMax(right, sectionViewportPosition(i) + sectionSize(i));
        }
        if (left >= right)
            continue;
        QStyleOptionHeader opt;
        opt.rect = QRect(left, 0, right - left, bandHeight());
        opt.text = m_bands[band];
        opt.textAlignment = Qt::AlignCenter;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

bool GridHeader::inCaptions(const QPoint &pos) const
{
    return pos.y() >= bandHeight() && pos.y() < bandHeight() + captionHeight();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    if (!inCaptions(event->position().toPoint()))
        return;
    const int logical = logicalIndexAt(event->position().toPoint());
    GridColumn *column = m_gridModel ? m_gridModel->column(logical) : nullptr;
    if (m_filterArrows && column && column->headerFilter() && event->button() == Qt::LeftButton
        && filterArrowRect(logical).contains(event->position().toPoint())) {
        emit filterButtonClicked(logical, mapToGlobal(QPoint(sectionViewportPosition(logical), height())));
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (inCaptions(event->position().toPoint()))
        QHeaderView::mouseDoubleClickEvent(event);
}

bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_newRowEdit) {
        if (event->type() == QEvent::FocusIn && m_newRowStart == NewRowStart::OnFocus) {
            emit newRowRequested(QString());
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                emit newRowRequested(text);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress && m_newRowStart == NewRowStart::OnFocus
                   && m_newRowEdit->hasFocus()) {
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
        QLineEdit *edit = m_filterRow ? filterEditor(i) : m_filterEdits.value(i);
        if (!edit)
            continue;
        edit->setVisible(m_filterRow && !isSectionHidden(i));
        edit->setGeometry(sectionViewportPosition(i), top, sectionSize(i), rowHeight());
    }
    m_newRowEdit->setVisible(m_newRow);
    m_newRowEdit->setGeometry(0, top + (m_filterRow ? rowHeight() : 0), width(), rowHeight());
    m_newRowEdit->raise();
}

} // namespace widgets
