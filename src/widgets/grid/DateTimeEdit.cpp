#include "widgets/grid/DateTimeEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

namespace widgets {

namespace {
// Times are kept on this day with one hidden millisecond, so the day's very start can
// stand for null while midnight stays a time of its own.
const QDate kTimeDay(2000, 1, 1);
QDateTime timeValue(const QTime &at)
{
    return QDateTime(kTimeDay, QTime(at.hour(), at.minute(), at.second(), 1));
}
} // namespace

DateTimeEdit::DateTimeEdit(Kind kind, QWidget *parent) : QDateTimeEdit(parent), m_kind(kind)
{
    if (kind == Kind::Date) {
        setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        setCalendarPopup(true);
        // The first day no record carries stands for null.
        setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
    } else {
        setDisplayFormat(QStringLiteral("hh:mm:ss"));
        setDateTimeRange(QDateTime(kTimeDay, QTime(0, 0)), QDateTime(kTimeDay, QTime(23, 59, 59, 999)));
    }
    setSpecialValueText(QStringLiteral(" "));
}

QVariant DateTimeEdit::value() const
{
    if (isNull())
        return {};
    if (m_kind == Kind::Date)
        return date();
    const QTime at = time();
    return QTime(at.hour(), at.minute(), at.second());
}

void DateTimeEdit::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setDateTime(minimumDateTime());
        return;
    }
    if (m_kind == Kind::Date) {
        const QDate day = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        setDateTime(day.isValid() ? QDateTime(day, QTime(0, 0)) : minimumDateTime());
    } else {
        const QTime at = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        setDateTime(at.isValid() ? timeValue(at) : minimumDateTime());
    }
}

void DateTimeEdit::focusInEvent(QFocusEvent *event)
{
    // Typing starts over the first section, whichever way the editor was entered.
    QDateTimeEdit::focusInEvent(event);
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
}

void DateTimeEdit::showCalendar()
{
    if (m_kind != Kind::Date)
        return;
    // An empty cell's calendar opens on today.
    if (isNull())
        setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The calendar opens from its arrow, as under the mouse.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
        setDateTime(minimumDateTime());
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        // Typing into an empty cell starts from today, or from midnight, section by section.
        setDateTime(m_kind == Kind::Date ? QDateTime(QDate::currentDate(), QTime(0, 0)) : timeValue(QTime(0, 0)));
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace widgets
