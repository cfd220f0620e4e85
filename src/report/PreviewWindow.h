#pragma once

#include "report/PreparedReport.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTreeWidget;

namespace report {

class PageView;

// The modal preview: pages at 100 % in a normal (not maximised) window, zoom, page
// navigation, find, the outline of groups, page setup, print through the printer dialog
// and export.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // Runs the template again on other page settings; without it page setup is disabled.
    using Reprepare = std::function<PreparedReport(const PageSettings &)>;

    explicit PreviewWindow(PreparedReport report, Reprepare reprepare = {}, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const PreparedReport &report() const { return m_report; }
    int pageIndex() const { return m_page; }
    void goToPage(int index);
    double zoom() const;
    void setZoom(double zoom);
    // Searches forward from the last hit, wrapping once; case-insensitive.
    bool find(const QString &text);
    void applyPageSettings(const PageSettings &settings);
    QTreeWidget *outline() const { return m_outline; }

    // Throws ReportError.
    QStringList exportTo(const QString &format, const QString &path);
    void printTo(QPrinter &printer);

public Q_SLOTS:
    void print();
    void pageSetup();
    void exportAs(const QString &format);

private:
    void buildToolBar();
    void fillOutline();
    void showPage();
    void fitWidth();

    PreparedReport m_report;
    Reprepare m_reprepare;
    int m_page = 0;
    int m_hitPage = -1;
    int m_hitItem = -1;
    PageView *m_view;
    QScrollArea *m_scroll;
    QTreeWidget *m_outline;
    QSpinBox *m_pageBox;
    QLabel *m_pageCount;
    QComboBox *m_zoomBox;
    QLineEdit *m_findEdit;
};

} // namespace report
