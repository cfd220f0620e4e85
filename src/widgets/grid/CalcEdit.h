#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace widgets {

// A number editor that also takes a sum ("1500+250", "=" computes it) and offers a
// calculator pad from its "=" button, F4 or Alt+Down. While the pad is open, keys typed
// go on into the editor; Enter or "=" computes and closes the pad.
class CalcEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);

    // The typed number or the sum's result; an empty text is null, an invalid one too.
    QVariant value() const;
    void setValue(const QVariant &value);
    void showCalculator();
    QFrame *calculator() const { return m_pad; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void padKey(const QString &key);
    void compute();

    QPointer<QFrame> m_pad;
};

} // namespace widgets
