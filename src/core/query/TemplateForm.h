#pragma once

#include "core/query/ConditionRow.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace core::query {

// The small form a saved template shows as: per condition a check box, its number and the
// field's name, then the operator and the value editor, a connector ending the line.
// Controls are named after the record number n of their row (counting from 1).
class TemplateForm
{
public:
    enum class Kind {
        CheckBox,
        NumberLabel,
        FieldLabel,
        TextEditor,
        NumberEditor,
        DateEditor,
        TimeEditor,
        OperatorLabel,
        ConnectorLabel
    };

    struct Control
    {
        Kind kind;
        QString name;
        int recNo = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        QString text{};
        // The field expression, on field labels.
        QString hint{};
        bool checked = false;
    };

    static constexpr int kMargin = 5;
    static constexpr int kMinimumWidth = 120;
    static constexpr int kCheckBoxWidth = 20;
    static constexpr int kNumberWidth = 20;
    static constexpr int kLabelWidth = 40;
    static constexpr int kLabelDrop = 4;
    static constexpr int kLineGap = 10;
    static constexpr int kConnectorGap = 5;
    static constexpr int kControlGap = 2;

    static QString checkBoxName(int recNo) { return QStringLiteral("CB%1").arg(recNo); }
    static QString numberName(int recNo) { return QStringLiteral("XX%1").arg(recNo); }
    static QString fieldLabelName(int recNo) { return QStringLiteral("XF%1").arg(recNo); }
    static QString editorName(int recNo) { return QStringLiteral("XE%1").arg(recNo); }
    // The record number in a control's name, or none when the name has no such form.
    static std::optional<int> recNoOf(const QString &name);
    // A value editor's condition: the field row two rows before it.
    static int fieldRowOf(int editorRecNo) { return editorRecNo - 2; }

    // The controls of the rows, placed left to right from the top left corner. textWidth
    // measures a text in the form's font; lineHeight is the height of one line of editors.
    // An empty date value shows today.
    static QList<Control> plan(const QList<ConditionRow> &rows, const std::function<int(const QString &)> &textWidth,
                               int lineHeight, const QDate &today);
};

} // namespace core::query
