/*
 * Extends a line edit with arithmetic. value evaluates the text through evaluateArithmetic, and
 * compute writes the result back. A popup frame of pad buttons feeds keys through padKey. The pad
 * is held in a QPointer and deletes itself on close, so m_pad falls back to null and
 * showCalculator can build a new one. The event filter sends keys typed on the pad on to the
 * editor.
 */
#include "widgets/grid/CalcEdit.h"

#include "core/calc/Arithmetic.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace widgets {

namespace {

// showCalculator places four keys per row: index i goes to row i/4, column i%4, so the seventeenth
// key, "=", sits alone at row 4, column 0.
const char *const kPadKeys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ".", "C", "+", "="};

// Draws the text centred and bold on a transparent 16×16 pixmap, which then serves as an action
// icon.
QIcon textIcon(const QString &text, const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

} // namespace

CalcEdit::CalcEdit(QWidget *parent) : QLineEdit(parent)
{
    QAction *pad =
        addAction(textIcon(QStringLiteral("="), palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    pad->setObjectName(QStringLiteral("calculator"));
    pad->setToolTip(QStringLiteral("="));
    connect(pad, &QAction::triggered, this, &CalcEdit::showCalculator);
}

QVariant CalcEdit::value() const
{
    if (text().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double result = core::calc::evaluateArithmetic(text(), &ok);
    // A failed evaluation returns an invalid variant, the same as an empty text.
    return ok ? QVariant(result) : QVariant();
}

void CalcEdit::setValue(const QVariant &value)
{
    // Format 'g' with 15 significant digits drops trailing zeros, so 1750.0 shows as 1750. Null
    // and invalid values clear the text.
    setText(value.isValid() && !value.isNull() ? QString::number(value.toDouble(), 'g', 15) : QString());
}

void CalcEdit::compute()
{
    const QVariant result = value();
    // Only a valid result replaces the text; a sum that does not evaluate stays as typed.
    if (result.isValid())
        setValue(result);
}

void CalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Equal) {
        compute();
        return;
    }
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalculator();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::padKey(const QString &key)
{
    if (key == QLatin1String("C")) {
        clear();
    } else if (key == QLatin1String("=")) {
        compute();
        // The QPointer turns null once the pad has been deleted, and closing deletes it through
        // WA_DeleteOnClose.
        if (m_pad)
            m_pad->close();
    } else {
        insert(key);
    }
}

bool CalcEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pad && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape is left to the popup's own handling.
        if (key->key() == Qt::Key_Escape)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Equal)
            padKey(QStringLiteral("="));
        else
            keyPressEvent(key);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void CalcEdit::showCalculator()
{
    // Only one pad exists at a time; m_pad stays set until the popup closes and deletes itself.
    if (m_pad)
        return;
    m_pad = new QFrame(this, Qt::Popup);
    m_pad->setObjectName(QStringLiteral("calculatorPad"));
    m_pad->setAttribute(Qt::WA_DeleteOnClose);
    m_pad->setFrameShape(QFrame::Box);
    m_pad->installEventFilter(this);
    auto *layout = new QGridLayout(m_pad);
    layout->setSpacing(2);
    int i = 0;
    for (const char *key : kPadKeys) {
        auto *button = new QPushButton(QString::fromLatin1(key), m_pad);
        button->setFixedSize(28, 24);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button, i / 4, i % 4);
        ++i;
        connect(button, &QPushButton::clicked, this, [this, key = QString::fromLatin1(key)] { padKey(key); });
    }
    // A Qt::Popup is a top-level window, so it is placed in screen coordinates just below the
    // editor's bottom-left corner.
    m_pad->move(mapToGlobal(QPoint(0, height())));
    m_pad->show();
}

} // namespace widgets
