/*
 * Computes a template form's layout without creating widgets. plan first measures the widest field
 * caption and text value, then walks the rows once, placing controls left to right and starting a
 * new line after each connector. Each control is named by a prefix plus its row's record number,
 * and recNoOf reads that number back, so a control can be traced to its row and fieldRowOf can
 * find an editor's field row.
 */
#include "core/query/TemplateForm.h"

#include "core/query/WhereTexts.h"

#include <QRegularExpression>

#include <algorithm>

namespace core::query {

std::optional<int> TemplateForm::recNoOf(const QString &name)
{
    // For example, XE7 gives 7, while CB and XE7a give none.
    static const QRegularExpression form(QStringLiteral("^(CB|XX|XF|XE)([0-9]+)$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(2).toInt();
}

QList<TemplateForm::Control> TemplateForm::plan(const QList<ConditionRow> &rows,
                                                const std::function<int(const QString &)> &textWidth, int lineHeight,
                                                const QDate &today)
{
    // Both widths start at 120. Field captions add 5 pixels, and only text values widen the
    // editors.
    int labelWidth = kMinimumWidth;
    int editorWidth = kMinimumWidth;
    for (const ConditionRow &row : rows) {
        if (row.isKind(ConditionRow::kField))
            labelWidth = std::max(labelWidth, textWidth(row.SQL06_TRK_DATA) + 5);
        else if (row.isKind(ConditionRow::kText))
            editorWidth = std::max(editorWidth, textWidth(row.SQL06_TRK_DATA));
    }

    QList<Control> controls;
    int left = kMargin;
    int top = kMargin;
    int conditions = 0;
    // Appends a control at the current left, then moves left past its width plus the 2-pixel gap.
    // Labels sit kLabelDrop lower than editors. It returns the appended control so the caller can
    // set checked or hint.
    const auto place = [&](Kind kind, const QString &name, int recNo, int width, const QString &text, bool label) {
        controls.append({kind, name, recNo, left, label ? top + kLabelDrop : top, width, text});
        left += width + kControlGap;
        return &controls.last();
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ConditionRow &row = rows.at(i);
        const int n = int(i) + 1;
        if (row.isKind(ConditionRow::kField)) {
            // Only a field on the very first row starts ticked. conditions is a running count
            // shown as "1 ", "2 " and so on.
            place(Kind::CheckBox, checkBoxName(n), n, kCheckBoxWidth, QString(), false)->checked = i == 0;
            place(Kind::NumberLabel, numberName(n), n, kNumberWidth, QString::number(++conditions) + QLatin1Char(' '),
                  true);
            place(Kind::FieldLabel, fieldLabelName(n), n, labelWidth, row.SQL06_TRK_DATA, true)->hint = row.SQL06_DATA;
        } else if (row.isKind(ConditionRow::kText)) {
            place(Kind::TextEditor, editorName(n), n, editorWidth, row.SQL06_TRK_DATA, false);
        } else if (row.isKind(ConditionRow::kNumber)) {
            place(Kind::NumberEditor, editorName(n), n, editorWidth, row.SQL06_TRK_DATA, false);
        } else if (row.isKind(ConditionRow::kDate)) {
            // An empty date shows today in dd.MM.yyyy.
            const QString text = row.SQL06_TRK_DATA.isEmpty() ? today.toString(kShortDateFormat) : row.SQL06_TRK_DATA;
            place(Kind::DateEditor, editorName(n), n, editorWidth, text, false);
        } else if (row.isKind(ConditionRow::kTime)) {
            place(Kind::TimeEditor, editorName(n), n, editorWidth, row.SQL06_TRK_DATA, false);
        } else if (row.isKind(ConditionRow::kOperator)) {
            // Operators and connectors take the editor name XE n of their own row.
            place(Kind::OperatorLabel, editorName(n), n, kLabelWidth, row.SQL06_TRK_DATA, true);
        } else if (row.isKind(ConditionRow::kConnector)) {
            // left already includes the 2-pixel gap, so adding 3 makes the gap before a connector
            // 5.
            left += kConnectorGap - kControlGap;
            place(Kind::ConnectorLabel, editorName(n), n, kLabelWidth, row.SQL06_TRK_DATA, true);
            // Starts a new line: top grows by 4 + lineHeight + 10 (34 for a 20-pixel line), and
            // left returns to the margin.
            top += kLabelDrop + lineHeight + kLineGap;
            left = kMargin;
        }
    }
    return controls;
}

} // namespace core::query
