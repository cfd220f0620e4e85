#include "widgets/grid/CalcEdit.h"

#include "core/calc/Arithmetic.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace widgets {

CalcEdit::CalcEdit(QWidget *parent) : QLineEdit(parent)
{
    QAction *pad = addAction(QIcon(), QLineEdit::TrailingPosition);
    pad->setText(QStringLiteral("="));
    pad->setToolTip(QStringLiteral("="));
    connect(pad, &QAction::triggered, this, &CalcEdit::showCalculator);
}

QVariant CalcEdit::value() const
{
    if (text().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double result = core::calc::evaluateArithmetic(text(), &ok);
    return ok ? QVariant(result) : QVariant();
}

void CalcEdit::setValue(const QVariant &value)
{
    setText(value.isValid() && !value.isNull() ? QString::number(value.toDouble(), 'g', 15) : QString());
}

void CalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Equal) {
        const QVariant result = value();
        if (result.isValid())
            setValue(result);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::showCalculator()
{
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *layout = new QGridLayout(popup);
    layout->setSpacing(2);
    const char *const keys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ".", "C", "+", "="};
    int i = 0;
    for (const char *key : keys) {
        auto *button = new QPushButton(QString::fromLatin1(key), popup);
        button->setFixedSize(28, 24);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button, i / 4, i % 4);
        ++i;
        connect(button, &QPushButton::clicked, this, [this, popup, key = QString::fromLatin1(key)] {
            if (key == "C") {
                clear();
            } else if (key == "=") {
                const QVariant result = value();
                if (result.isValid())
                    setValue(result);
                popup->close();
            } else {
                insert(key);
            }
        });
    }
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

} // namespace widgets
