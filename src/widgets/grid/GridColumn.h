#pragma once

#include <QIcon>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace widgets {

// One column of a table view or one row of a card view, bound to a data set field by
// name, with its caption, width, editor and summary.
class GridColumn : public QObject
{
    Q_OBJECT
public:
    enum class EditorKind { Text, Calc, Date, Time, CheckBox, ComboBox, ImageCombo, Label, ButtonEdit };
    enum class SummaryKind { None, Sum, Min, Max, Count, Average };
    enum class ButtonKind { Ellipsis, Minus, Question, Plus, Caption };
    struct Button
    {
        ButtonKind kind = ButtonKind::Ellipsis;
        QString caption;
        QIcon icon;
        QString text() const;
    };
    struct ImageItem
    {
        QVariant value;
        QIcon icon;
        QString text;
    };

    explicit GridColumn(const QString &fieldName, QObject *parent = nullptr);

    QString fieldName() const { return m_fieldName; }
    // Without a caption of its own a column shows its field's name.
    QString caption() const { return m_caption.isNull() ? m_fieldName : m_caption; }
    bool hasCaption() const { return !m_caption.isNull(); }
    void setCaption(const QString &caption);

    int width() const { return m_width; }
    void setWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    EditorKind editorKind() const { return m_editorKind; }
    void setEditorKind(EditorKind kind);
    // Label columns and read-only columns never open an editor.
    bool isReadOnly() const { return m_readOnly || m_editorKind == EditorKind::Label; }
    void setReadOnly(bool readOnly);

    QVariant checkedValue() const { return m_checked; }
    QVariant uncheckedValue() const { return m_unchecked; }
    void setCheckValues(const QVariant &checked, const QVariant &unchecked);

    QStringList items() const { return m_items; }
    bool itemsEditable() const { return m_itemsEditable; }
    void setItems(const QStringList &items, bool typingAllowed);
    // The text an empty value shows as; a drop-down offering it stores no value for it.
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);

    QList<ImageItem> imageItems() const { return m_imageItems; }
    void setImageItems(const QList<ImageItem> &items);

    QList<Button> buttons() const { return m_buttons; }
    void setButtons(const QList<Button> &buttons);
    // The key, with its modifiers, that presses the first button (F4 unless a window says
    // otherwise), as Ctrl+Enter.
    QKeyCombination buttonKey() const { return m_buttonKey; }
    void setButtonKey(QKeyCombination key) { m_buttonKey = key; }
    bool isButtonKey(QKeyCombination pressed) const { return keyMatches(pressed, m_buttonKey); }
    // The keypad's Enter counts as Enter.
    static bool keyMatches(QKeyCombination pressed, QKeyCombination wanted);

    bool headerFilter() const { return m_headerFilter; }
    void setHeaderFilter(bool on) { m_headerFilter = on; }
    SummaryKind summary() const { return m_summary; }
    void setSummary(SummaryKind kind);
    int bandIndex() const { return m_bandIndex; }
    void setBandIndex(int band) { m_bandIndex = band; }

    // A look-up column shows, for its value (a key, say), the text this gives.
    void setLookup(std::function<QString(const QVariant &)> text);
    bool isLookup() const { return bool(m_lookup); }
    // Look-up and drop-down columns sort by the text they show unless told otherwise.
    bool sortsByDisplayText() const;
    void setSortByDisplayText(bool on);

    // Typed text is taken in upper case.
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on);
    // The cell shows a mask in place of the value, and its editor hides what is typed.
    bool isPassword() const { return m_password; }
    void setPassword(bool on);
    static QString passwordMask() { return QStringLiteral("********"); }
    // A column that cannot take the focus: Enter, Tab and clicks pass over it.
    bool isFocusable() const { return m_focusable; }
    void setFocusable(bool on);
    bool isGroupable() const { return m_groupable; }
    void setGroupable(bool on);
    bool isSortable() const { return m_sortable; }
    void setSortable(bool on);
    // Equal values in adjacent rows are painted as one cell.
    bool mergesEqualCells() const { return m_mergeEqual; }
    void setMergeEqualCells(bool on);

    // The text shown for a value: check box and image items map it, dates use the locale.
    QString displayText(const QVariant &value) const;

signals:
    void changed();

private:
    QString m_fieldName;
    QString m_caption;
    int m_width = 0;
    bool m_visible = true;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    EditorKind m_editorKind = EditorKind::Text;
    bool m_readOnly = false;
    QVariant m_checked = true;
    QVariant m_unchecked = false;
    QStringList m_items;
    bool m_itemsEditable = true;
    QString m_emptyText;
    QList<ImageItem> m_imageItems;
    QList<Button> m_buttons;
    QKeyCombination m_buttonKey = Qt::Key_F4;
    bool m_headerFilter = true;
    SummaryKind m_summary = SummaryKind::None;
    int m_bandIndex = -1;
    std::function<QString(const QVariant &)> m_lookup;
    std::optional<bool> m_sortByDisplayText;
    bool m_upperCase = false;
    bool m_password = false;
    bool m_focusable = true;
    bool m_groupable = true;
    bool m_sortable = true;
    bool m_mergeEqual = false;
};

} // namespace widgets
