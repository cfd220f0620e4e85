#pragma once

#include "report/ReportTemplate.h"

#include <QWidget>

namespace report {

// The designer's page: bands stacked under their title strips, objects drawn as they will
// print, a millimetre grid; select, move and resize with mouse or keyboard, and drop
// fields or script functions dragged from the data tree.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripPx = 18;
    static constexpr double kSnapMm = 1.0;

    explicit DesignCanvas(QWidget *parent = nullptr);

    // The template stays owned by the designer; the canvas edits it in place and reports
    // every finished edit with the state before it.
    void setTemplate(ReportTemplate *tmpl);
    void refresh();

    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    void select(int band, int object);

    double pixelsPerMm() const;
    QRectF bandRect(int band) const;
    QRectF objectRect(int band, int object) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();
    void editFinished(const QString &label, const ReportTemplate &before, const QString &mergeKey);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize };

    double bandTop(int band) const;
    int bandAt(const QPointF &pos) const;
    int objectAt(int band, const QPointF &pos) const;
    QRectF handleRect() const;
    ReportObject *selected();
    void edit(const QString &label, const std::function<void(ReportTemplate &)> &change, const QString &mergeKey = {});
    static double snap(double mm);

    ReportTemplate *m_tmpl = nullptr;
    int m_band = -1;
    int m_object = -1;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_pressRectMm;
    ReportTemplate m_beforeDrag;
    bool m_dragged = false;
};

} // namespace report
