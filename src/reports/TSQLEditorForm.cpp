/*
 * A modal dialog that edits the statement of the current report group. The editable script sits on
 * the left, and a read-only panel on the right lists the markers the statement may use.
 * SetTemplate must run before the dialog is shown: it supplies the group list and fills the marker
 * panel from the condition rows. showEvent loads the script from the group's current row. done
 * asks whether to save a modified script and keeps the dialog open when storing fails.
 */
#include "reports/TSQLEditorForm.h"

#include "db/DataSet.h"
#include "widgets/SqlSyntaxHighlighter.h"
#include "widgets/kit/Guard.h"
#include "widgets/messages/MessageWindows.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kScriptField = QStringLiteral("SQL04_SQL_SCRIPT");

// Both panes use the system fixed-width font without line wrapping and get SQL highlighting. The
// highlighter is created with the document as its parent, so it lives as long as the document
// does.
QPlainTextEdit *makeEditor(QWidget *parent)
{
    auto *editor = new QPlainTextEdit(parent);
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    new widgets::SqlSyntaxHighlighter(editor->document());
    return editor;
}

// The fixed lines, then per operator row "[c]/*...*/ |" and per value row "[c]<c>/*...*/ |",
// c counting the field rows met so far.
QStringList markerLines(db::DataSet *rows)
{
    // These three lines are always listed: the table placeholder, the WHERE marker "[||]" and the
    // ORDER BY marker "<||>".
    QStringList lines{QStringLiteral(" SELECT * FROM ? "), QStringLiteral(" WHERE  [||]"),
                      QStringLiteral(" ORDER BY  <||>")};
    // With no condition rows, or with rows that are not open, the panel shows only the three fixed
    // lines.
    if (!rows || !rows->isActive())
        return lines;
    static const QStringList kValueKinds{QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("D"),
                                         QStringLiteral("T")};
    int counter = 0;
    for (int row = 0; row < rows->recordCount(); ++row) {
        const QString kind = rows->valueAt(row, rows->fieldIndex(QStringLiteral("SQL06_DATA_TIPI"))).toString();
        const QString shown = rows->valueAt(row, rows->fieldIndex(QStringLiteral("SQL06_TRK_DATA"))).toString();
        const QString number = QString::number(counter);
        if (kind == QLatin1String("X"))
            ++counter;
        else if (kind == QLatin1String("O"))
            lines << QLatin1Char('[') + number + QStringLiteral("]/*") + shown + QStringLiteral("*/ |");
        else if (kValueKinds.contains(kind))
            lines << QLatin1Char('[') + number + QStringLiteral("]<") + number + QStringLiteral(">/*") + shown +
                    QStringLiteral("*/ |");
    }
    return lines;
}

} // namespace

const QString TSQLEditorForm::kSaveQuestion = QStringLiteral(" Kaydetmet İstermisiniz ");
const QString TSQLEditorForm::kClearQuestion = QStringLiteral("SQL'li Sıfırlamak istermisiniz? ");

TSQLEditorForm::TSQLEditorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSQLEditorForm"));
    setWindowTitle(QStringLiteral("SQL Writer"));
    resize(900, 560);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_script = makeEditor(splitter);
    m_script->setObjectName(QStringLiteral("ScriptEditor"));
    m_markers = makeEditor(splitter);
    m_markers->setObjectName(QStringLiteral("MarkerPanel"));
    m_markers->setReadOnly(true);
    splitter->addWidget(m_script);
    splitter->addWidget(m_markers);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    // The only standard button is Close, which rejects the dialog. Closing by that button, by Esc
    // or by the window frame therefore passes through done.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_clear = buttons->addButton(QStringLiteral("SQL Clear"), QDialogButtonBox::ResetRole);
    m_clear->setObjectName(QStringLiteral("SqlClearButton"));
    connect(m_clear, &QPushButton::clicked, this, &TSQLEditorForm::clearScript);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
}

void TSQLEditorForm::SetTemplate(db::DataSet *conditionRows, db::DataSet &groups)
{
    // Only a pointer to the group list is kept, so the group list must outlive the dialog.
    m_groups = &groups;
    m_markers->setPlainText(markerLines(conditionRows).join(QLatin1Char('\n')));
}

void TSQLEditorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The script is read at every show and is left as it was when no group row is available.
    // Clearing the modified flag afterwards means the loaded text does not count as an edit.
    if (m_groups && m_groups->isActive() && !m_groups->isEmpty())
        m_script->setPlainText(m_groups->value(kScriptField).toString());
    m_script->document()->setModified(false);
    m_script->setFocus();
}

void TSQLEditorForm::done(int result)
{
    // A modified script prompts a question. "No" closes the dialog and discards the edits; "yes"
    // closes it only when the save succeeds.
    if (m_script->document()->isModified() && widgets::AskYesNoMsg(kSaveQuestion) && !saveScript())
        return;
    QDialog::done(result);
}

void TSQLEditorForm::clearScript()
{
    if (!widgets::AskYesNoMsg(kClearQuestion))
        return;
    // An edit, not a new text: it can be undone and counts as a change when closing.
    QTextCursor all(m_script->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
}

bool TSQLEditorForm::saveScript()
{
    // Without a group list there is nowhere to store the script, so closing goes ahead.
    if (!m_groups)
        return true;
    // A statement that cannot be stored keeps the editor open with the text as typed.
    return widgets::kit::Guard::run(this, {m_groups}, [this] {
        m_groups->edit();
        m_groups->setValue(kScriptField, m_script->toPlainText());
        m_groups->post();
    });
}

} // namespace reports
