#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"
#include "report/ReportTemplate.h"
#include "report/ScriptFunctionRegistry.h"

#include <memory>

class QPlainTextEdit;

namespace report {
class DataSource;
class ReportDesigner;
class ReportWindowFunctions;
} // namespace report

namespace widgets {
class DataGrid;
class GridColumn;
} // namespace widgets

namespace reports {

class ConditionWindows;

// "Report 1.1": the catalogue of report groups with their templates. Users run a group's
// statement with a condition and preview the rows through a template; masters and power
// users also keep the groups and templates, edit the statements and design the templates.
class TReportorForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    // The buttons of a template's name cell.
    enum class TemplateButton { Preview = 0, Design = 1, RunQuery = 2, Filter = 3 };

    static const QString kNoReport;
    static const QString kEmptySql;
    static const QString kEmptyFilter;
    static const QString kUnnamed;

    explicit TReportorForm(context::AppContext &context, QWidget *parent = nullptr);
    ~TReportorForm() override;

    QSize sizeHint() const override { return {1000, 650}; }

    bool adminMode() const { return m_adminMode; }
    // The buttons the name cell shows, in their order.
    const QList<TemplateButton> &templateButtons() const { return m_buttons; }
    // What the template button does, for the template under the cursor.
    void pressTemplateButton(TemplateButton button);
    // The template the engine holds: the one loaded or designed last in this window.
    const report::ReportTemplate &engineTemplate() const { return m_engineTemplate; }

    db::DataSet SQL_HeaderQuery;
    db::DataSet ReportQuery;
    db::DataSet VeriKaynagi;
    db::DataSet BulQuery;
    widgets::DataGrid *SQLcxGrid;
    widgets::DataGrid *ReportcxGrid;
    widgets::DataGrid *OutcxGrid;
    QPlainTextEdit *cxMemo1;
    QString TableNamesStr;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addGroupColumns();
    void addTemplateColumns();
    void buildResultPane();
    void setMode(bool admin);
    void groupMoved();

    void templateButtonClicked(widgets::GridColumn *column, int index);
    void runTemplateButton(TemplateButton button);
    void runQuery();
    void runFilter();
    void openResult(const QString &statement);
    void showRun(const QString &readableCondition);
    void showStatement();
    void openScriptEditor();

    void preview();
    void design();
    void saveFromDesigner(const QByteArray &stored, const report::ReportTemplate &tmpl);
    std::unique_ptr<report::DataSource> resultSource();
    QString groupScript() const;

    bool m_adminMode = false;
    QList<TemplateButton> m_buttons;
    QVariant m_shownGroup;
    report::ReportTemplate m_engineTemplate;
    std::unique_ptr<ConditionWindows> m_conditions;
    std::unique_ptr<report::ReportWindowFunctions> m_answers;
    report::ScriptFunctionRegistry m_functions;
    std::unique_ptr<report::ReportDesigner> m_designer;
};

} // namespace reports
