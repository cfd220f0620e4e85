#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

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
    // The key that presses the first button (F4 unless a window says otherwise).
    int buttonKey() const { return m_buttonKey; }
    void setButtonKey(int key) { m_buttonKey = key; }

    bool headerFilter() const { return m_headerFilter; }
    void setHeaderFilter(bool on) { m_headerFilter = on; }
    SummaryKind summary() const { return m_summary; }
    void setSummary(SummaryKind kind);
    int bandIndex() const { return m_bandIndex; }
    void setBandIndex(int band) { m_bandIndex = band; }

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
    int m_buttonKey = Qt::Key_F4;
    bool m_headerFilter = true;
    SummaryKind m_summary = SummaryKind::None;
    int m_bandIndex = -1;
};

} // namespace widgets
