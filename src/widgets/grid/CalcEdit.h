#pragma once

#include <QLineEdit>
#include <QVariant>

namespace widgets {

// A number editor that also takes a sum ("1500+250") and offers a calculator pad.
class CalcEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);

    // The typed number or the sum's result; an empty text is null, an invalid one too.
    QVariant value() const;
    void setValue(const QVariant &value);
    void showCalculator();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace widgets
