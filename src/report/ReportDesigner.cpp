/*
 * The modal designer keeps the one working copy of the template in m_tmpl; the canvas is given a
 * pointer to it and the property panel is rebuilt from it. Every change is recorded on the undo
 * stack as a whole-template before/after snapshot, either through edit for toolbar and panel
 * changes or through push when the canvas reports its own finished edit. Undo and redo call
 * restore, which replaces m_tmpl and refreshes the canvas and the panel. The public operations
 * throw, and the toolbar slots turn the error into a warning box.
 */
#include "report/ReportDesigner.h"

#include "report/DataTree.h"
#include "report/DesignCanvas.h"
#include "report/PageSetupDialog.h"
#include "report/PreparingProgress.h"
#include "report/PreviewWindow.h"
#include "report/PropertyPanel.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportSettings.h"
#include "report/ReportSettingsDialog.h"
#include "report/TemplateSnapshotCommand.h"
#include "report/TemplateStorage.h"

#include "core/files/TemplateFileName.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace report {

namespace {

// Bands keep this order from top to bottom of the designer, as they print.
int kindOrder(Band::Kind kind)
{
    // Every enumerator has its own rank. addBand inserts a new band before the first band with a
    // higher rank.
    switch (kind) {
    case Band::Kind::ReportTitle: return 0;
    case Band::Kind::PageHeader: return 1;
    case Band::Kind::GroupHeader: return 2;
    case Band::Kind::MasterData: return 3;
    case Band::Kind::GroupFooter: return 4;
    case Band::Kind::ReportSummary: return 5;
    case Band::Kind::Child: return 6;
    case Band::Kind::PageFooter: return 7;
    }
    // This is reached only by a value outside the listed kinds, which then sorts below every known
    // band.
    return 8;
}

// The names serve both as the Band menu labels and as the prefixes addBand passes to uniqueName.
// The static list is built once, on the first call.
const QList<std::pair<QString, Band::Kind>> &bandKinds()
{
    static const QList<std::pair<QString, Band::Kind>> kKinds{
        {QStringLiteral("ReportTitle"), Band::Kind::ReportTitle},
        {QStringLiteral("PageHeader"), Band::Kind::PageHeader},
        {QStringLiteral("GroupHeader"), Band::Kind::GroupHeader},
        {QStringLiteral("MasterData"), Band::Kind::MasterData},
        {QStringLiteral("GroupFooter"), Band::Kind::GroupFooter},
        {QStringLiteral("ReportSummary"), Band::Kind::ReportSummary},
        {QStringLiteral("Child"), Band::Kind::Child},
        {QStringLiteral("PageFooter"), Band::Kind::PageFooter},
    };
    return kKinds;
}

} // namespace

ReportDesigner::ReportDesigner(QWidget *parent)
    : QDialog(parent)
    , m_canvas(new DesignCanvas)
    , m_properties(new PropertyPanel)
    , m_tree(new DataTree)
    , m_undo(new QUndoStack(this))
{
    // The default asks in a masked input box. A cancelled dialog returns an empty string, which
    // saveAs treats as giving up. setPasswordPrompt can replace this prompt.
    m_passwordPrompt = [this](const QString &question) {
        return QInputDialog::getText(this, windowTitle(), question, QLineEdit::Password);
    };
    setWindowTitle(tr("Report Designer"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildToolBar ends with layout()->setMenuBar, so it must run after the QVBoxLayout has been
    // installed on the dialog.
    buildToolBar();
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    scroll->setBackgroundRole(QPalette::Dark);
    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(m_tree);
    auto *propertyScroll = new QScrollArea;
    propertyScroll->setWidget(m_properties);
    propertyScroll->setWidgetResizable(true);
    side->addWidget(propertyScroll);
    side->setSizes({350, 450});
    m_tree->setColumnWidth(0, 220);
    auto *splitter = new QSplitter;
    splitter->addWidget(scroll);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({820, 380});
    layout->addWidget(splitter);
    // Panel edits are routed through edit, so each one that really changes the template gets an
    // undo entry under the panel's label and merge key.
    m_properties->setEdit([this](const QString &label, const QString &key,
                                 const std::function<void(ReportTemplate &)> &change) { edit(label, key, change); });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::showSelection);
    // The canvas has already changed m_tmpl itself and only reports the earlier state. The
    // designer therefore records the step and rebuilds the panel without calling edit or
    // refreshing the canvas.
    connect(m_canvas, &DesignCanvas::editFinished, this,
            [this](const QString &label, const ReportTemplate &before, const QString &key) {
                push(label, before, key);
                showSelection();
            });
    resize(1200, 850);
    // setTemplate clears the undo stack, so the starting template cannot be undone.
    setTemplate(newTemplate());
}

ReportDesigner::~ReportDesigner() = default;

// The page comes from the stored settings at each call. Master data bands start 6 mm high and the
// other bands 10 mm.
ReportTemplate ReportDesigner::newTemplate()
{
    ReportTemplate tmpl;
    tmpl.name = tr("New report");
    tmpl.page = ReportSettings::load().newTemplatePage;
    for (const auto &[name, kind] : {std::pair{QStringLiteral("ReportTitle1"), Band::Kind::ReportTitle},
                                     std::pair{QStringLiteral("MasterData1"), Band::Kind::MasterData},
                                     std::pair{QStringLiteral("PageFooter1"), Band::Kind::PageFooter}}) {
        Band band;
        band.kind = kind;
        band.name = name;
        band.heightMm = kind == Band::Kind::MasterData ? 6 : 10;
        tmpl.bands.append(band);
    }
    return tmpl;
}

void ReportDesigner::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->addAction(tr("Open"), this, &ReportDesigner::openClicked);
    bar->addAction(tr("Save"), this, &ReportDesigner::saveClicked);
    bar->addAction(tr("Save As"), this, &ReportDesigner::saveAsClicked);
    bar->addSeparator();
    QAction *undo = m_undo->createUndoAction(this, tr("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, tr("Redo"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    auto *bandButton = new QToolButton;
    bandButton->setText(tr("Band"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bandButton);
    // The init-capture copies kind because a C++17 lambda cannot capture a structured binding
    // directly.
    for (const auto &[name, kind] : bandKinds())
        bandMenu->addAction(name, this, [this, kind = kind] { addBand(kind); });
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    const QList<std::pair<QString, ReportObject::Kind>> objects{
        {tr("Text"), ReportObject::Kind::Text},           {tr("Line"), ReportObject::Kind::Line},
        {tr("Rectangle"), ReportObject::Kind::Rectangle}, {tr("Picture"), ReportObject::Kind::Picture},
        {tr("Bar code"), ReportObject::Kind::Barcode},    {tr("Check box"), ReportObject::Kind::CheckBox},
        {tr("Rich text"), ReportObject::Kind::RichText},  {tr("Gradient"), ReportObject::Kind::Gradient},
        {tr("Cross table"), ReportObject::Kind::CrossTab}};
    for (const auto &[label, kind] : objects)
        bar->addAction(label, this, [this, kind = kind] { addObject(kind); });
    bar->addSeparator();
    bar->addAction(tr("Page Setup"), this, &ReportDesigner::pageSetupClicked);
    bar->addAction(tr("Settings"), this, &ReportDesigner::settingsClicked);
    bar->addAction(tr("Preview"), this, &ReportDesigner::previewClicked);

    // The editing aids go on a second row, so that neither row is cut off.
    auto *aids = new QToolBar(this);
    aids->addAction(tr("Copy"), m_canvas, &DesignCanvas::copySelection);
    aids->addAction(tr("Paste"), m_canvas, &DesignCanvas::paste);
    aids->addSeparator();
    const QList<std::pair<QString, DesignCanvas::Edge>> edges{{tr("Align Left"), DesignCanvas::Edge::Left},
                                                              {tr("Align Top"), DesignCanvas::Edge::Top},
                                                              {tr("Align Right"), DesignCanvas::Edge::Right},
                                                              {tr("Align Bottom"), DesignCanvas::Edge::Bottom}};
    for (const auto &[label, edge] : edges)
        aids->addAction(label, this, [this, edge = edge] { m_canvas->align(edge); });
    aids->addSeparator();
    QAction *snap = aids->addAction(tr("Snap to Grid"));
    snap->setObjectName(QStringLiteral("snapToGrid"));
    snap->setCheckable(true);
    snap->setChecked(m_canvas->snapToGrid());
    connect(snap, &QAction::toggled, m_canvas, &DesignCanvas::setSnapToGrid);
    aids->addSeparator();
    auto *zoomBox = new QComboBox;
    zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Each item stores the factor as its data (150 becomes 1.5), so findData can match the factor
    // the canvas reports.
    for (const int percent : {25, 50, 75, 100, 150, 200, 300, 400})
        zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    zoomBox->setCurrentIndex(zoomBox->findData(1.0));
    // activated fires only on a user's choice and not on setCurrentIndex, so the zoomChanged
    // handler below does not feed back into setZoom.
    connect(zoomBox, &QComboBox::activated, this,
            [this, zoomBox](int index) { m_canvas->setZoom(zoomBox->itemData(index).toDouble()); });
    // A factor that is not in the list is appended and selected. For example, 1.25 is added as
    // "125 %", and findData finds it the next time.
    connect(m_canvas, &DesignCanvas::zoomChanged, zoomBox, [zoomBox](double zoom) {
        const int index = zoomBox->findData(zoom);
        if (index < 0) {
            zoomBox->addItem(QStringLiteral("%1 %").arg(qRound(zoom * 100)), zoom);
            zoomBox->setCurrentIndex(zoomBox->count() - 1);
        } else {
            zoomBox->setCurrentIndex(index);
        }
    });
    aids->addWidget(new QLabel(tr(" Zoom ")));
    aids->addWidget(zoomBox);

    auto *bars = new QWidget;
    auto *rows = new QVBoxLayout(bars);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(bar);
    rows->addWidget(aids);
    // Both rows go into the layout's menu bar slot, above the splitter.
    layout()->setMenuBar(bars);
}

// m_tmpl is assigned in place, so the pointer the canvas holds stays valid across templates. The
// undo history is cleared because its snapshots belong to the previous template.
void ReportDesigner::setTemplate(const ReportTemplate &tmpl)
{
    m_tmpl = tmpl;
    m_undo->clear();
    m_canvas->setTemplate(&m_tmpl);
    showSelection();
}

void ReportDesigner::setFieldNames(const QStringList &fieldNames)
{
    m_fieldNames = fieldNames;
    m_tree->fill(m_fieldNames, m_functions);
}

void ReportDesigner::setScriptFunctions(const ScriptFunctionRegistry *functions)
{
    m_functions = functions;
    m_tree->fill(m_fieldNames, m_functions);
}

// The template is snapshotted, changed in place and compared. A change that leaves it equal adds
// no undo entry and triggers no refresh.
void ReportDesigner::edit(const QString &label, const QString &mergeKey,
                          const std::function<void(ReportTemplate &)> &change)
{
    const ReportTemplate before = m_tmpl;
    change(m_tmpl);
    if (m_tmpl == before)
        return;
    push(label, before, mergeKey);
    m_canvas->refresh();
}

// QUndoStack::push runs the command's redo at once. The command receives the current m_tmpl as its
// after state, and restore as the way to apply either snapshot.
void ReportDesigner::push(const QString &label, const ReportTemplate &before, const QString &mergeKey)
{
    m_undo->push(new TemplateSnapshotCommand(
        label, before, m_tmpl, [this](const ReportTemplate &state) { restore(state); }, mergeKey));
}

// Both views are rebuilt, because the restored template may no longer hold what the selection
// pointed at.
void ReportDesigner::restore(const ReportTemplate &tmpl)
{
    m_tmpl = tmpl;
    m_canvas->refresh();
    showSelection();
}

void ReportDesigner::showSelection()
{
    // adjustSize lets the scroll area take the size of the newly built editors.
    m_properties->showSelection(&m_tmpl, m_canvas->selectedBand(), m_canvas->selectedObject());
    m_properties->adjustSize();
}

// Every listed kind has a name, so the prefix is empty only for a kind outside bandKinds.
void ReportDesigner::addBand(Band::Kind kind)
{
    QString prefix;
    for (const auto &[name, k] : bandKinds()) {
        if (k == kind)
            prefix = name;
    }
    Band band;
    band.kind = kind;
    band.name = m_tmpl.uniqueName(prefix);
    band.heightMm = kind == Band::Kind::MasterData ? 6 : 10;
    if (kind == Band::Kind::GroupFooter) {
        // The loop overwrites the group each time, so a new footer belongs to the last group
        // header in band order. It is left empty if there is none.
        for (const Band *header : m_tmpl.bandsOf(Band::Kind::GroupHeader))
            band.group = header->name;
    }
    qsizetype at = m_tmpl.bands.size();
    // The insertion point is the first band with a higher rank; equal ranks stay above the new
    // band. With ReportTitle, MasterData and PageFooter, a GroupHeader lands at index 1, and a
    // second GroupHeader goes after the first.
    for (qsizetype i = 0; i < m_tmpl.bands.size(); ++i) {
        const int order = kindOrder(m_tmpl.bands.at(i).kind);
        // Group footers close inner groups first, so a new footer goes above the existing ones.
        if (order > kindOrder(kind) || (kind == Band::Kind::GroupFooter && order == kindOrder(kind))) {
            at = i;
            break;
        }
    }
    // Capturing by reference is fine because edit runs the change before returning. The new band
    // is then selected with no object.
    edit(tr("Add band"), {}, [&](ReportTemplate &t) { t.bands.insert(at, band); });
    m_canvas->select(static_cast<int>(at), -1);
}

void ReportDesigner::addObject(ReportObject::Kind kind)
{
    // With no band selected, the first MasterData band is used. If there is none, only a warning
    // is shown.
    int band = m_canvas->selectedBand();
    if (band < 0) {
        for (int i = 0; i < m_tmpl.bands.size() && band < 0; ++i) {
            if (m_tmpl.bands.at(i).kind == Band::Kind::MasterData)
                band = i;
        }
    }
    if (band < 0) {
        warn(tr("Add a band first."));
        return;
    }
    // value() gives an empty prefix for any kind missing here.
    static const QHash<ReportObject::Kind, QString> kPrefixes{
        {ReportObject::Kind::Text, QStringLiteral("Memo")},
        {ReportObject::Kind::Line, QStringLiteral("Line")},
        {ReportObject::Kind::Rectangle, QStringLiteral("Shape")},
        {ReportObject::Kind::Picture, QStringLiteral("Picture")},
        {ReportObject::Kind::Barcode, QStringLiteral("Barcode")},
        {ReportObject::Kind::CheckBox, QStringLiteral("CheckBox")},
        {ReportObject::Kind::RichText, QStringLiteral("Rich")},
        {ReportObject::Kind::Gradient, QStringLiteral("Gradient")},
        {ReportObject::Kind::CrossTab, QStringLiteral("Cross")}};
    ReportObject obj;
    obj.kind = kind;
    obj.name = m_tmpl.uniqueName(kPrefixes.value(kind));
    switch (kind) {
    case ReportObject::Kind::Line:
        obj.widthMm = 50;
        obj.heightMm = 0;
        break;
    case ReportObject::Kind::Barcode:
        obj.widthMm = 50;
        obj.heightMm = 15;
        obj.text = QStringLiteral("123456");
        break;
    case ReportObject::Kind::CheckBox:
        obj.widthMm = 5;
        obj.heightMm = 5;
        break;
    case ReportObject::Kind::Picture:
    case ReportObject::Kind::Rectangle:
        obj.widthMm = 30;
        // Heights are capped by the band's height, so the new object fits. In a 6 mm band, a
        // picture starts 6 mm high.
        obj.heightMm = std::min(20.0, m_tmpl.bands.at(band).heightMm);
        break;
    // Text objects keep ReportObject's default size and content.
    case ReportObject::Kind::Text: break;
    case ReportObject::Kind::RichText:
        obj.widthMm = 60;
        obj.heightMm = std::min(10.0, m_tmpl.bands.at(band).heightMm);
        obj.text = tr("<b>Rich</b> <i>text</i>");
        break;
    case ReportObject::Kind::Gradient:
        obj.widthMm = 60;
        obj.heightMm = std::min(10.0, m_tmpl.bands.at(band).heightMm);
        obj.fillColor = QColor(70, 130, 200);
        obj.gradientColor = Qt::white;
        break;
    case ReportObject::Kind::CrossTab:
        // Rows and columns start on the first fields; cells count rows until a value is set.
        obj.crossRows = m_fieldNames.isEmpty() ? QString() : QStringLiteral("XSorgu.") + m_fieldNames.value(0);
        obj.crossColumns = m_fieldNames.size() < 2 ? QString() : QStringLiteral("XSorgu.") + m_fieldNames.value(1);
        obj.crossFunction = Aggregate::Function::Count;
        // Sized to two cells each way.
        obj.widthMm = 2 * obj.crossCellWidthMm;
        obj.heightMm = 2 * obj.crossCellHeightMm;
        break;
    }
    // The band grows to fit a cross table but never shrinks.
    edit(tr("Add object"), {}, [&](ReportTemplate &t) {
        // A cross table's first cells should show whole in its band.
        if (kind == ReportObject::Kind::CrossTab)
            t.bands[band].heightMm = std::max(t.bands.at(band).heightMm, obj.heightMm);
        t.bands[band].objects.append(obj);
    });
    // The appended object is the band's last one, so it is selected.
    m_canvas->select(band, static_cast<int>(m_tmpl.bands.at(band).objects.size()) - 1);
}

void ReportDesigner::applyPageSettings(const PageSettings &settings)
{
    // Page changes are undoable, and settings equal to the current page leave no entry.
    edit(tr("Page setup"), {}, [&](ReportTemplate &t) { t.page = settings; });
}

// Compression is read from the settings at each save. If TemplateStorage::save throws, m_save is
// never called.
void ReportDesigner::save()
{
    if (!m_save)
        throw ReportError(tr("This template has no place to be saved; use Save As."));
    const QByteArray stored = TemplateStorage::save(m_tmpl, ReportSettings::load().compressFiles);
    m_save(stored, m_tmpl);
}

void ReportDesigner::saveAs(const QString &path)
{
    // The settings are loaded once, so the encryption and compression choices come from the same
    // state.
    const ReportSettings settings = ReportSettings::load();
    QString password;
    if (settings.encryptFiles) {
        password = m_passwordPrompt ? m_passwordPrompt(tr("Password for the encrypted file:")) : QString();
        if (password.isEmpty())
            throw ReportError(tr("No password was given; the file was not written."));
    }
    // When encryption is off, an empty password is passed.
    TemplateStorage::saveToFile(m_tmpl, path, settings.compressFiles, password);
}

void ReportDesigner::open(const QString &path)
{
    // loadFromFile calls the lambda only when it needs a password. setTemplate runs only after
    // loading succeeds, so a failed open leaves the current template and its undo history intact.
    setTemplate(TemplateStorage::loadFromFile(path, [this] {
        return m_passwordPrompt ? m_passwordPrompt(tr("Password of the encrypted file:")) : QString();
    }));
}

PreparedReport ReportDesigner::preparePreview() const
{
    // The provider is called afresh for each preview. A missing provider and a null result are
    // both refused.
    std::unique_ptr<DataSource> data = m_data ? m_data() : nullptr;
    if (!data)
        throw ReportError(tr("There are no data to preview with."));
    PreparingProgress progress(nullptr, tr("Preparing the report..."));
    ReportEngine engine(m_functions);
    // The engine gets the progress object's checkpoint.
    engine.setCheckpoint(progress.checkpoint());
    return engine.prepare(m_tmpl, *data);
}

void ReportDesigner::saveClicked()
{
    // Any std::exception is caught here, including one thrown by the save handler.
    try {
        save();
    } catch (const std::exception &e) {
        warn(QString::fromUtf8(e.what()));
    }
}

void ReportDesigner::saveAsClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), m_tmpl.name, tr("Report templates (*.fr4)"));
    if (path.isEmpty())
        return;
    // Only ReportError is caught here; other exceptions leave the slot.
    try {
        saveAs(core::files::withTemplateExtension(path));
    } catch (const ReportError &e) {
        warn(e.message());
    }
}

void ReportDesigner::openClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), QString(), tr("Report templates (*.fr4)"));
    if (path.isEmpty())
        return;
    try {
        open(path);
    } catch (const ReportError &e) {
        warn(e.message());
    }
}

void ReportDesigner::previewClicked()
{
    try {
        // The preview window is created only after preparation has succeeded.
        PreviewWindow preview(preparePreview(), {}, this);
        preview.exec();
    } catch (const std::exception &e) {
        warn(QString::fromUtf8(e.what()));
    }
}

void ReportDesigner::pageSetupClicked()
{
    PageSetupDialog dialog(m_tmpl.page, this);
    // A cancelled dialog changes nothing and adds no undo entry.
    if (dialog.exec() == QDialog::Accepted)
        applyPageSettings(dialog.settings());
}

void ReportDesigner::settingsClicked()
{
    ReportSettingsDialog dialog(ReportSettings::load(), this);
    // Settings are stored outside the undo history and are read again by later
    // ReportSettings::load calls, such as the next save.
    if (dialog.exec() == QDialog::Accepted)
        dialog.settings().save();
}

void ReportDesigner::warn(const QString &message)
{
    QMessageBox::warning(this, windowTitle(), message);
}

} // namespace report
