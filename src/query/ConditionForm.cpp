/*
 * Renders a template's conditions as absolutely positioned child widgets. TemplateForm::plan
 * chooses the kind, position and name of each widget. build drops the previous widgets, creates
 * the new ones and keeps them in a hash keyed by name. It also grows the minimum size to cover
 * them all. Editors report their changes to editorChanged, which ticks the condition's check box
 * unless a build is in progress. valueText, setValueText and ticked find controls through the
 * names TemplateForm derives from record numbers.
 */
#include "query/ConditionForm.h"

#include "core/query/WhereTexts.h"
#include "widgets/grid/ButtonEdit.h"
#include "widgets/grid/CalcEdit.h"
#include "widgets/grid/DateTimeEdit.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace query {

namespace {

using core::query::TemplateForm;
using Kind = TemplateForm::Kind;

// Copies the palette colour of role in group into WindowText. A label can then look disabled
// (grey) or like placeholder text while it stays enabled.
QLabel *label(const QString &text, QWidget *parent, QPalette::ColorRole role, QPalette::ColorGroup group)
{
    auto *l = new QLabel(text, parent);
    // Operators such as "<>" are text, not markup.
    l->setTextFormat(Qt::PlainText);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, palette.color(group, role));
    l->setPalette(palette);
    return l;
}

} // namespace

ConditionForm::ConditionForm(QWidget *parent) : QWidget(parent)
{}

int ConditionForm::GetSizeStr(const QString &text) const
{
    // Pixel width of text in this widget's font. build hands it to plan so that columns fit their
    // captions.
    return fontMetrics().horizontalAdvance(text);
}

void ConditionForm::clear()
{
    // The hash holds the only list of controls, so each one is deleted here explicitly rather than
    // left to the parent until it is destroyed.
    for (QWidget *control : std::as_const(m_controls))
        delete control;
    m_controls.clear();
    // Resets the minimum size so that an emptied form no longer keeps the size of the old layout.
    setMinimumSize(0, 0);
}

void ConditionForm::build(const QList<core::query::ConditionRow> &rows, bool showHints)
{
    clear();
    // Set for the whole build, so that text or values assigned while controls are created never
    // tick check boxes in editorChanged.
    m_building = true;
    // Every control takes the height of a default line edit, and plan lays rows out using this
    // height.
    const int lineHeight = QLineEdit().sizeHint().height();
    QRect used;
    for (const TemplateForm::Control &control : TemplateForm::plan(
             rows, [this](const QString &text) { return GetSizeStr(text); }, lineHeight, QDate::currentDate())) {
        QWidget *widget = makeControl(control, showHints);
        widget->setObjectName(control.name);
        widget->setGeometry(control.left, control.top, control.width, lineHeight);
        widget->show();
        m_controls.insert(control.name, widget);
        // Accumulates the union of all control rectangles, so its right and bottom edges mark the
        // area in use.
        used |= widget->geometry();
    }
    // Example: if the rightmost control ends at x = 299 and kMargin is 8, the minimum width
    // becomes 307.
    setMinimumSize(used.right() + TemplateForm::kMargin, used.bottom() + TemplateForm::kMargin);
    m_building = false;
}

QWidget *ConditionForm::makeControl(const TemplateForm::Control &control, bool showHints)
{
    const QString name = control.name;
    switch (control.kind) {
    case Kind::CheckBox: {
        auto *box = new QCheckBox(this);
        // NoFocus keeps the Tab order on the editors, and the boxes are still ticked by the mouse
        // or by editorChanged.
        box->setFocusPolicy(Qt::NoFocus);
        box->setChecked(control.checked);
        return box;
    }
    case Kind::NumberLabel: return label(control.text, this, QPalette::WindowText, QPalette::Disabled);
    case Kind::FieldLabel: {
        QLabel *field = label(control.text, this, QPalette::WindowText, QPalette::Active);
        if (showHints)
            field->setToolTip(control.hint);
        // The hint is stored as a property even when tooltips are off, so it stays readable for
        // every user.
        field->setProperty("hint", control.hint);
        return field;
    }
    case Kind::OperatorLabel: return label(control.text, this, QPalette::WindowText, QPalette::Active);
    case Kind::ConnectorLabel: return label(control.text, this, QPalette::PlaceholderText, QPalette::Active);
    case Kind::TextEditor: {
        // A single button plus the F4 key. Either one emits buttonClicked, which is forwarded as
        // lookupRequested with the row's record number.
        auto *edit = new widgets::ButtonEdit({widgets::GridColumn::Button{}}, Qt::Key_F4, this);
        edit->lineEdit()->setText(control.text);
        // name is captured by value, because the control outlives this call.
        connect(edit->lineEdit(), &QLineEdit::textChanged, this, [this, name] { editorChanged(name); });
        connect(edit, &widgets::ButtonEdit::buttonClicked, this,
                [this, recNo = control.recNo] { emit lookupRequested(recNo); });
        return edit;
    }
    case Kind::NumberEditor: {
        auto *edit = new widgets::CalcEdit(this);
        edit->setText(control.text);
        connect(edit, &QLineEdit::textChanged, this, [this, name] { editorChanged(name); });
        return edit;
    }
    case Kind::DateEditor:
    case Kind::TimeEditor: {
        const bool date = control.kind == Kind::DateEditor;
        auto *edit = new widgets::DateTimeEdit(
            date ? widgets::DateTimeEdit::Kind::Date : widgets::DateTimeEdit::Kind::Time, this);
        if (date)
            edit->setValue(QDate::fromString(control.text, core::query::kShortDateFormat));
        else
            edit->setValue(QTime::fromString(control.text, core::query::kTimeFormat));
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, name] { editorChanged(name); });
        return edit;
    }
    }
    // Reached only for a kind the switch does not list. build still receives a widget to position
    // and store.
    return new QWidget(this);
}

void ConditionForm::editorChanged(const QString &editorName)
{
    if (m_building)
        return;
    // Names from which no record number can be read are ignored.
    const std::optional<int> recNo = TemplateForm::recNoOf(editorName);
    if (!recNo)
        return;
    // The record is mapped to its field row first, because the check box carries the field row's
    // number rather than the editor's.
    if (auto *box = qobject_cast<QCheckBox *>(control(TemplateForm::checkBoxName(TemplateForm::fieldRowOf(*recNo)))))
        box->setChecked(true);
}

std::optional<QString> ConditionForm::valueText(int recNo) const
{
    QWidget *widget = control(TemplateForm::editorName(recNo));
    if (!widget)
        return std::nullopt;
    // Date and time editors are checked first, since their value is a QVariant. An invalid value
    // becomes an empty string, not nullopt.
    if (auto *edit = qobject_cast<widgets::DateTimeEdit *>(widget)) {
        const QVariant value = edit->value();
        if (edit->kind() == widgets::DateTimeEdit::Kind::Date)
            return value.isValid() ? value.toDate().toString(core::query::kShortDateFormat) : QString();
        return value.isValid() ? value.toTime().toString(core::query::kTimeFormat) : QString();
    }
    // ButtonEdit wraps its line edit, so its text is read through lineEdit(). A CalcEdit is caught
    // by the QLineEdit branch below.
    if (auto *edit = qobject_cast<widgets::ButtonEdit *>(widget))
        return edit->lineEdit()->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    // A row whose value is shown as a label returns the label's text.
    if (auto *text = qobject_cast<QLabel *>(widget))
        return text->text();
    return std::nullopt;
}

void ConditionForm::setValueText(int recNo, const QString &text)
{
    QWidget *widget = control(TemplateForm::editorName(recNo));
    // Only text and number editors take text here. Date and time editors, and rows without a
    // control, are left unchanged.
    if (auto *edit = qobject_cast<widgets::ButtonEdit *>(widget))
        edit->lineEdit()->setText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
}

std::optional<bool> ConditionForm::ticked(int recNo) const
{
    // nullopt tells a missing check box apart from an unticked one.
    if (auto *box = qobject_cast<QCheckBox *>(control(TemplateForm::checkBoxName(recNo))))
        return box->isChecked();
    return std::nullopt;
}

} // namespace query
