#pragma once

#include "report/DataSource.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"
#include "report/ScriptFunctionRegistry.h"

#include <QDialog>

#include <functional>
#include <memory>

class QUndoStack;

namespace report {

class DataTree;
class DesignCanvas;
class PropertyPanel;

// The modal template designer. One instance can serve every window: each caller sets the
// template, the fields of "XSorgu", its script functions, where "save" stores the template
// and where preview data comes from, then shows it.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // Receives the stored form (gzip) and the template; throws to refuse. Nothing is called
    // when the template cannot be written out, so a stored template is never replaced by a
    // broken one.
    using SaveHandler = std::function<void(const QByteArray &stored, const ReportTemplate &tmpl)>;
    using DataProvider = std::function<std::unique_ptr<DataSource>()>;
    // Asks for the password of an encrypted template file; an empty answer gives up.
    using PasswordPrompt = std::function<QString(const QString &question)>;

    explicit ReportDesigner(QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // The page of the engine's settings (A4, 10 mm margins unless changed), a title, a
    // master data band and a page footer.
    static ReportTemplate newTemplate();

    void setTemplate(const ReportTemplate &tmpl);
    const ReportTemplate &currentTemplate() const { return m_tmpl; }
    void setFieldNames(const QStringList &fieldNames);
    void setScriptFunctions(const ScriptFunctionRegistry *functions);
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    void setDataProvider(DataProvider provider) { m_data = std::move(provider); }
    void setPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }

    DesignCanvas *canvas() const { return m_canvas; }
    PropertyPanel *properties() const { return m_properties; }
    DataTree *dataTree() const { return m_tree; }
    QUndoStack *undoStack() const { return m_undo; }

    void addBand(Band::Kind kind);
    void addObject(ReportObject::Kind kind);
    void applyPageSettings(const PageSettings &settings);

    // These throw ReportError; the toolbar's slots show the message.
    void save();
    void saveAs(const QString &path);
    void open(const QString &path);
    PreparedReport preparePreview() const;

public Q_SLOTS:
    void saveClicked();
    void saveAsClicked();
    void openClicked();
    void previewClicked();
    void pageSetupClicked();
    void settingsClicked();

private:
    void buildToolBar();
    void edit(const QString &label, const QString &mergeKey, const std::function<void(ReportTemplate &)> &change);
    void push(const QString &label, const ReportTemplate &before, const QString &mergeKey);
    void restore(const ReportTemplate &tmpl);
    void showSelection();
    void warn(const QString &message);

    ReportTemplate m_tmpl;
    QStringList m_fieldNames;
    const ScriptFunctionRegistry *m_functions = nullptr;
    SaveHandler m_save;
    DataProvider m_data;
    PasswordPrompt m_passwordPrompt;
    DesignCanvas *m_canvas;
    PropertyPanel *m_properties;
    DataTree *m_tree;
    QUndoStack *m_undo;
};

} // namespace report
