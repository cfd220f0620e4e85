#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace widgets {

// The station's live weight in large seven-segment digits, the text after the weight
// field (shown to master users only) and the receive counter. Digits that would not fit a
// narrow window are drawn smaller rather than cut off.
class WeightDisplay : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kFontFamily = QStringLiteral("digital-7");
    static constexpr int kWeightPixels = 64;
    static constexpr int kSmallestWeightPixels = 16;

    explicit WeightDisplay(QWidget *parent = nullptr);

    QString weightText() const;
    QLabel *weightLabel() const { return m_weightLabel; }
    QLabel *ignoreLabel() const { return m_ignoreLabel; }
    QLabel *reciveCountLabel() const { return m_reciveCountLabel; }

    // Makes "digital-7" reach the seven-segment face, or a monospace face without it.
    static void registerDigitalFont();

public slots:
    void setWeightText(const QString &text);
    void setIgnoreText(const QString &text);
    void setReciveCount(int count);
    void setMasterUser(bool master);
    // Red digits tell the operator the serial port did not open.
    void setPortFailed(bool failed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitWeight();

    QLabel *m_weightLabel;
    QLabel *m_ignoreLabel;
    QLabel *m_reciveCountLabel;
};

} // namespace widgets
