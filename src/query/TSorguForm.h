#pragma once

#include "core/query/WhereTexts.h"
#include "core/sql/TableNameLister.h"
#include "db/DataSet.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;

namespace context {
class AppContext;
}

namespace widgets {
class DataGrid;
class GridTableView;
} // namespace widgets

namespace query {

class ConditionForm;

// The condition builder of the report runner: a condition built step by step from the
// caption dictionary of the script's tables, or a saved template of the report group filled
// in. On Ok the runner reads the condition texts and puts them into its script.
//
//   query::TSorguForm sorgu(context);
//   sorgu.SetGrupCode(groupKey);
//   sorgu.SetMasterMode(context.isMaster());
//   sorgu.SetSQLName(sorgu.GetTableNamesInSQL(script));
//   if (sorgu.exec() == QDialog::Accepted)
//       script = sorgu.ReplaceParameters(sorgu.ReplaceMarkerInSQL(script));
class TSorguForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSorguForm(context::AppContext &context, QWidget *parent = nullptr);
    ~TSorguForm() override;

    void SetGrupCode(int grupCode);
    void SetMasterMode(bool masterMode);
    // Offers the dictionary fields of these tables (the inside of an IN list, as
    // GetTableNamesInSQL gives it) and loads the group's templates.
    void SetSQLName(const QString &tableList);

    // The SQL condition and its readable form: each piece followed by one blank.
    QString GetEngWhereFields() const;
    QString GetTrkWhereFields() const;
    QString ReplaceMarkerInSQL(const QString &script) const;
    QString ReplaceParameters(const QString &text) const;
    // Empty, after a short warning, when the script does not parse.
    QString GetTableNamesInSQL(const QString &script) const;
    // Rebuilds a result grid's columns, one per field, captioned from the dictionary and
    // ordered as the condition names its fields.
    void SerCxGrid(widgets::DataGrid &grid);
    // The condition rows of the current template.
    db::DataSet &SecilenMemData() { return m_secilenMemData; }

    int exec() override;
    void reject() override;

private:
    // Step builder, on "Нов Филтир".
    void BeginSQL();
    void NextBuildStep();
    void fieldStep();
    void operatorStep();
    void valueStep();
    void connectorStep();
    void valueLookup();
    void fillChoiceLists();
    void showInitialState();
    void setStepControls();
    void lookUpValue(const QString &table, const QString &field, const std::function<void(const QString &)> &take);

    // Templates, on "Филтри".
    void templateChanged();
    void newTemplate();
    bool askDeleteTemplate();
    void filtersOk();
    void NewConditionClick();
    void SaveValuesClick();
    void ApplyRowsClick();

    // The generated form of the current template.
    void CreateEditComponents();
    void ClearEditComponents();
    void UpdateControlsToSQL();
    void BuildWhereTexts();
    void editorLookup(int recNo);
    QList<core::query::ConditionRow> conditionRows();

    void addRow(const core::query::ConditionRow &row, const QVariant &fieldKey = QVariant());
    void appendRow(const QString &kind, const QString &inputType, const QVariant &fieldKey, const QString &data,
                   const QString &text);
    void showConditionText();
    bool guarded(const std::function<void()> &action);
    void buildWindow();
    QWidget *buildNewFilterTab();
    QWidget *buildFiltersTab();
    QWidget *buildFieldsTab();

    context::AppContext &m_context;
    int m_grupCode = 1;
    bool m_masterMode = false;
    QString m_lastDataTipe;
    int m_countCh = 0;
    QStringList m_selectedFieldNames;
    core::query::WhereTexts m_texts;
    mutable core::sql::TableNameLister m_queryParser;

    db::DataSet m_sorguTable;
    db::DataSet m_headerQuery;
    db::DataSet m_secilenMemData;
    db::DataSet m_operators;
    db::DataSet m_connectors;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_newFilterTab = nullptr;
    QWidget *m_filtersTab = nullptr;
    QWidget *m_fieldsTab = nullptr;
    QPlainTextEdit *m_trkMemo = nullptr;
    widgets::DataGrid *m_fieldGrid = nullptr;
    widgets::DataGrid *m_operatorGrid = nullptr;
    widgets::DataGrid *m_connectorGrid = nullptr;
    QLineEdit *m_natEdit = nullptr;
    QToolButton *m_natOk = nullptr;
    QToolButton *m_natLookup = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_newFilterOk = nullptr;
    widgets::DataGrid *m_templateGrid = nullptr;
    QScrollArea *m_formArea = nullptr;
    ConditionForm *m_form = nullptr;
    QPushButton *m_newConditionButton = nullptr;
    QPushButton *m_saveValuesButton = nullptr;
    QPushButton *m_filtersOk = nullptr;
    widgets::DataGrid *m_rowsGrid = nullptr;
    QPushButton *m_applyRowsButton = nullptr;
    int m_lastTab = -1;
};

} // namespace query
