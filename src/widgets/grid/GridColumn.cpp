/*
 * Holds the settings a grid reads for one field when it paints, edits, sorts and summarizes it,
 * and turns a stored value into the text a cell shows. Each setter in this file stores its value
 * and emits changed(), so listeners can repaint or relayout. setCheckValues, setItems and
 * setImageItems also switch the editor kind, and setButtons does too unless the column is a label.
 * displayText tests for an empty value first, then the password mask, then a look-up function,
 * then the editor kind, and only then formats by the value's type.
 */
#include "widgets/grid/GridColumn.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace widgets {

QString GridColumn::Button::text() const
{
    // Caption buttons show their own caption and the other kinds show a fixed symbol; a value
    // outside the enum gets an empty string.
    switch (kind) {
    case ButtonKind::Ellipsis: return QStringLiteral("…");
    case ButtonKind::Minus: return QStringLiteral("-");
    case ButtonKind::Question: return QStringLiteral("?");
    case ButtonKind::Plus: return QStringLiteral("+");
    case ButtonKind::Caption: return caption;
    }
    return {};
}

GridColumn::GridColumn(const QString &fieldName, QObject *parent) : QObject(parent), m_fieldName(fieldName)
{}

void GridColumn::setCaption(const QString &caption)
{
    // A null string is stored as an empty, non-null one, so hasCaption() then reports true and
    // caption() returns "" instead of the field name.
    m_caption = caption.isNull() ? QStringLiteral("") : caption;
    emit changed();
}

void GridColumn::setWidth(int width)
{
    m_width = width;
    emit changed();
}

void GridColumn::setVisible(bool visible)
{
    m_visible = visible;
    emit changed();
}

void GridColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    emit changed();
}

void GridColumn::setEditorKind(EditorKind kind)
{
    m_editorKind = kind;
    emit changed();
}

void GridColumn::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    emit changed();
}

void GridColumn::setCheckValues(const QVariant &checked, const QVariant &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_editorKind = EditorKind::CheckBox;
    emit changed();
}

void GridColumn::setItems(const QStringList &items, bool typingAllowed)
{
    m_items = items;
    m_itemsEditable = typingAllowed;
    m_editorKind = EditorKind::ComboBox;
    emit changed();
}

void GridColumn::setEmptyText(const QString &text)
{
    m_emptyText = text;
    emit changed();
}

void GridColumn::setImageItems(const QList<ImageItem> &items)
{
    m_imageItems = items;
    m_editorKind = EditorKind::ImageCombo;
    emit changed();
}

void GridColumn::setButtons(const QList<Button> &buttons)
{
    m_buttons = buttons;
    // A label column keeps its kind, so it stays read-only while holding the buttons.
    if (m_editorKind != EditorKind::Label)
        m_editorKind = EditorKind::ButtonEdit;
    emit changed();
}

void GridColumn::setSummary(SummaryKind kind)
{
    m_summary = kind;
    emit changed();
}

bool GridColumn::keyMatches(QKeyCombination pressed, QKeyCombination wanted)
{
    // Both sides drop the keypad flag and have Enter mapped to Return before they are compared, so
    // keypad Enter with Ctrl matches a wanted Ctrl+Return. A wanted Key_unknown never matches.
    const auto plain = [](QKeyCombination key) {
        return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier,
                               key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key());
    };
    return wanted.key() != Qt::Key_unknown && plain(pressed) == plain(wanted);
}

void GridColumn::setLookup(std::function<QString(const QVariant &)> text)
{
    m_lookup = std::move(text);
    emit changed();
}

bool GridColumn::sortsByDisplayText() const
{
    // An explicit choice wins; otherwise only look-up and image drop-down columns sort by their
    // shown text.
    if (m_sortByDisplayText)
        return *m_sortByDisplayText;
    return isLookup() || m_editorKind == EditorKind::ImageCombo;
}

void GridColumn::setSortByDisplayText(bool on)
{
    m_sortByDisplayText = on;
    emit changed();
}

void GridColumn::setUpperCase(bool on)
{
    m_upperCase = on;
    emit changed();
}

void GridColumn::setPassword(bool on)
{
    m_password = on;
    emit changed();
}

void GridColumn::setFocusable(bool on)
{
    m_focusable = on;
    emit changed();
}

void GridColumn::setGroupable(bool on)
{
    m_groupable = on;
    emit changed();
}

void GridColumn::setSortable(bool on)
{
    m_sortable = on;
    emit changed();
}

void GridColumn::setMergeEqualCells(bool on)
{
    m_mergeEqual = on;
    emit changed();
}

QString GridColumn::displayText(const QVariant &value) const
{
    // Invalid, null and empty-string values all show the empty text, on password columns as well,
    // so an unset password shows no mask.
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return m_emptyText;
    if (m_password)
        return passwordMask();
    // A look-up function takes precedence over the editor kind and the type formatting below.
    if (m_lookup)
        return m_lookup(value);
    switch (m_editorKind) {
    // Check box cells show no text here; the delegate draws the indicator.
    case EditorKind::CheckBox: return {};
    case EditorKind::ImageCombo:
        for (const auto &item : m_imageItems) {
            // Items match by their string forms, so a stored int 2 matches an item whose value is
            // "2". With no match the value falls through to type formatting.
            if (item.value.toString() == value.toString())
                return item.text;
        }
        break;
    default: break;
    }
    switch (value.typeId()) {
    // Dates, date-times and times use fixed zero-padded patterns, whatever the locale.
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    // Doubles keep up to 15 significant digits and use the default locale's decimal separator.
    case QMetaType::Double: return QLocale().toString(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

} // namespace widgets
