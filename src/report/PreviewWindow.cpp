/*
 * Builds the preview dialog around one PreparedReport: a PageView in a scroll area beside an
 * outline tree, with a toolbar for print, export, page setup, zoom, navigation and find. The
 * current page index and the last find hit are the shared state. showPage pushes them into the
 * view and the spin box, while goToPage, find and applyPageSettings change them and then call
 * showPage. Page setup calls the Reprepare callback with new settings and replaces the whole
 * report.
 */
#include "report/PreviewWindow.h"

#include "report/ExportFormat.h"
#include "report/PageSetupDialog.h"
#include "report/PageView.h"
#include "report/PreparingProgress.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Outline items carry their target page index and its vertical position in millimetres under these
// two roles.
constexpr int kPageRole = Qt::UserRole;
constexpr int kYRole = Qt::UserRole + 1;

} // namespace

PreviewWindow::PreviewWindow(PreparedReport report, Reprepare reprepare, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_reprepare(std::move(reprepare))
    , m_view(new PageView)
    , m_scroll(new QScrollArea)
    , m_outline(new QTreeWidget)
    , m_pageBox(new QSpinBox)
    , m_pageCount(new QLabel)
    , m_zoomBox(new QComboBox)
    , m_findEdit(new QLineEdit)
{
    setWindowTitle(m_report.tmpl && !m_report.tmpl->name.isEmpty() ? m_report.tmpl->name : tr("Preview"));
    // Adds minimise and maximise buttons, which a dialog lacks by default.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    // This only works after buildToolBar, which parents the bar to this dialog.
    layout->setMenuBar(findChild<QToolBar *>());
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_outline->setHeaderHidden(true);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_outline);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    connect(m_outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        goToPage(item->data(0, kPageRole).toInt());
        // The page is set first, then the scroll: the entry's millimetre position becomes pixels
        // at the current zoom.
        const double y = item->data(0, kYRole).toDouble() * m_view->pixelsPerMm();
        m_scroll->verticalScrollBar()->setValue(static_cast<int>(y));
    });
    fillOutline();
    resize(1000, 800);
    showPage();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->addAction(tr("Print"), this, &PreviewWindow::print);
    auto *exportButton = new QToolButton;
    exportButton->setText(tr("Export"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(exportButton);
    for (const QString &format : ExportFormat::names())
        exportMenu->addAction(format.toUpper(), this, [this, format] { exportAs(format); });
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    QAction *setup = bar->addAction(tr("Page Setup"), this, &PreviewWindow::pageSetup);
    // Without a Reprepare callback the report cannot be rerun on other settings.
    setup->setEnabled(static_cast<bool>(m_reprepare));
    bar->addSeparator();
    for (const int percent : {25, 50, 75, 100, 150, 200, 300, 400})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    m_zoomBox->addItem(tr("Page width"), 0.0);
    m_zoomBox->setCurrentIndex(3);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double zoom = m_zoomBox->itemData(index).toDouble();
        if (zoom > 0)
            m_view->setZoom(zoom);
        else
            fitWidth();
    });
    bar->addWidget(m_zoomBox);
    // Steps of 1.25 leave the list's values: a factor such as 1.25 matches no entry, so setZoom
    // then shows none in the box.
    bar->addAction(tr("Zoom In"), this, [this] { setZoom(zoom() * 1.25); });
    bar->addAction(tr("Zoom Out"), this, [this] { setZoom(zoom() / 1.25); });
    bar->addSeparator();
    bar->addAction(tr("First"), this, [this] { goToPage(0); });
    bar->addAction(tr("Previous"), this, [this] { goToPage(m_page - 1); });
    // The range is at least 1, so an empty report still has a valid range.
    m_pageBox->setRange(1, std::max<int>(1, m_report.pages.size()));
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page - 1); });
    bar->addWidget(m_pageBox);
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_report.pages.size()));
    bar->addWidget(m_pageCount);
    bar->addAction(tr("Next"), this, [this] { goToPage(m_page + 1); });
    bar->addAction(tr("Last"), this, [this] { goToPage(static_cast<int>(m_report.pages.size()) - 1); });
    bar->addSeparator();
    m_findEdit->setPlaceholderText(tr("Find"));
    m_findEdit->setMaximumWidth(180);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] {
        // Pressing Enter again moves on to the next hit.
        if (!find(m_findEdit->text()))
            QMessageBox::information(this, windowTitle(), tr("\"%1\" was not found.").arg(m_findEdit->text()));
    });
    bar->addWidget(m_findEdit);
    bar->addAction(tr("Outline"), this, [this] { m_outline->setVisible(!m_outline->isVisible()); });
}

void PreviewWindow::fillOutline()
{
    m_outline->clear();
    QList<QTreeWidgetItem *> parents;
    for (const OutlineEntry &entry : std::as_const(m_report.outline)) {
        // Keeps the first entry.level ancestors, so an entry hangs under the last item one level
        // up. Levels 0, 1, 1, 0 give A with children B and C, then D at the top. A level that
        // skips ahead nests only one deeper.
        parents.resize(std::min<qsizetype>(parents.size(), entry.level));
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.text);
        item->setData(0, kPageRole, entry.page);
        item->setData(0, kYRole, entry.yMm);
        parents.append(item);
    }
    // The outline is hidden when there is nothing to show; the Outline button can still toggle it.
    m_outline->setVisible(!m_report.outline.isEmpty());
}

void PreviewWindow::showPage()
{
    m_view->setPage(m_report.pages.isEmpty() ? nullptr : &m_report.pages.at(m_page));
    if (m_hitPage == m_page && m_hitItem >= 0)
        m_view->setHighlight(m_report.pages.at(m_page).items.at(m_hitItem).rectMm);
    // Blocks valueChanged, which would call goToPage again.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setValue(m_page + 1);
}

void PreviewWindow::goToPage(int index)
{
    // With 5 pages, 7 becomes 4 and -1 becomes 0; with no pages the result is always 0.
    const int clamped = std::clamp(index, 0, std::max(0, static_cast<int>(m_report.pages.size()) - 1));
    // Refreshes anyway when the spin box shows another page.
    if (clamped == m_page && m_pageBox->value() == clamped + 1)
        return;
    m_page = clamped;
    showPage();
}

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

void PreviewWindow::setZoom(double zoom)
{
    m_view->setZoom(zoom);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_view->zoom()));
}

void PreviewWindow::fitWidth()
{
    if (m_report.pages.isEmpty())
        return;
    // Uses the viewport width less 8 pixels. At zoom 1 a page is widthMm times dpi over 25.4
    // pixels wide: 210 mm at 96 dpi is about 794, so an 800 pixel viewport gives 792 / 794, about
    // 0.998.
    const double available = m_scroll->viewport()->width() - 8;
    m_view->setZoom(available / (m_report.pages.at(m_page).sizeMm.width() * logicalDpiX() / 25.4));
}

bool PreviewWindow::find(const QString &text)
{
    if (text.isEmpty() || m_report.pages.isEmpty())
        return false;
    // Resumes after the last hit even if another page is now shown. Without a hit it starts at the
    // current page's first item.
    int page = m_hitPage >= 0 ? m_hitPage : m_page;
    int item = m_hitPage >= 0 ? m_hitItem + 1 : 0;
    const int pages = static_cast<int>(m_report.pages.size());
    // pages + 1 passes revisit the start page from item 0, which catches hits before the start.
    // With 3 pages and a hit at page index 2, item 5, it reads page 2 from item 6, then pages 0
    // and 1, then page 2 again.
    for (int visited = 0; visited <= pages; ++visited, ++page, item = 0) {
        const PreparedPage &candidate = m_report.pages.at(page % pages);
        for (; item < candidate.items.size(); ++item) {
            if (candidate.items.at(item).text.contains(text, Qt::CaseInsensitive)) {
                m_hitPage = page % pages;
                m_hitItem = item;
                m_page = m_hitPage;
                showPage();
                return true;
            }
        }
    }
    // A miss leaves the hit and the page as they were.
    return false;
}

void PreviewWindow::applyPageSettings(const PageSettings &settings)
{
    if (!m_reprepare)
        return;
    // If m_reprepare throws, the old report and all state stay as they were.
    m_report = m_reprepare(settings);
    // Old hit indices could point past the new pages' items.
    m_hitPage = -1;
    m_hitItem = -1;
    m_page = std::min(m_page, std::max(0, static_cast<int>(m_report.pages.size()) - 1));
    m_pageBox->setRange(1, std::max<int>(1, m_report.pages.size()));
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_report.pages.size()));
    fillOutline();
    showPage();
}

QStringList PreviewWindow::exportTo(const QString &format, const QString &path)
{
    // The dialog lives for the whole export; Cancel makes pageDone throw ReportError out of here.
    PreparingProgress progress(this, tr("Exporting..."));
    return ExportFormat::write(m_report, format, path, progress.pageDone());
}

void PreviewWindow::printTo(QPrinter &printer)
{
    ReportPrinter::print(m_report, printer);
}

void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // All pages are selected by default, and the dialog cannot go outside them.
    printer.setFromTo(1, static_cast<int>(m_report.pages.size()));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, static_cast<int>(m_report.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printTo(printer);
    } catch (const ReportError &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void PreviewWindow::pageSetup()
{
    if (!m_reprepare || !m_report.tmpl)
        return;
    // Starts from the template's current page settings.
    PageSetupDialog dialog(m_report.tmpl->page, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        applyPageSettings(dialog.settings());
    } catch (const ReportError &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void PreviewWindow::exportAs(const QString &format)
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export"), windowTitle(), ExportFormat::fileFilter(format));
    // The path is empty when the save dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        exportTo(format, path);
    } catch (const ReportError &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

} // namespace report
