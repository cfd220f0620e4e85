#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace db {
class DataSet;
}

namespace reports {

// "SQL Writer": edits a report group's statement, beside the markers a statement may use,
// numbered after the conditions of the query window's current template.
class TSQLEditorForm : public QDialog
{
    Q_OBJECT
public:
    static const QString kSaveQuestion;
    static const QString kClearQuestion;

    explicit TSQLEditorForm(QWidget *parent = nullptr);

    // Called before showing: the condition rows of the query window's current template,
    // which number the markers (null when there are none), and the group list whose
    // current row holds the statement.
    void SetTemplate(db::DataSet *conditionRows, db::DataSet &groups);

    QPlainTextEdit *scriptEditor() const { return m_script; }
    QPlainTextEdit *markerPanel() const { return m_markers; }
    QPushButton *clearButton() const { return m_clear; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearScript();
    bool saveScript();

    db::DataSet *m_groups = nullptr;
    QPlainTextEdit *m_script;
    QPlainTextEdit *m_markers;
    QPushButton *m_clear;
};

} // namespace reports
