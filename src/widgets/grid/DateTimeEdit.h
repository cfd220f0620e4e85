#pragma once

#include <QDateTimeEdit>
#include <QVariant>

namespace widgets {

// The date or time editor of a grid cell. A null value shows as an empty text and stays
// null unless the user types or picks one; Delete or Backspace over the whole text
// clears it back to null. F4 or Alt+Down open a date's calendar.
class DateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    enum class Kind { Date, Time };

    explicit DateTimeEdit(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isNull() const { return dateTime() == minimumDateTime(); }
    // A QDate or a QTime; an invalid variant when null.
    QVariant value() const;
    void setValue(const QVariant &value);
    // The date picker; F4 or Alt+Down open it too.
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    Kind m_kind;
};

} // namespace widgets
