#pragma once

#include "report/ReportTemplate.h"

#include <QWidget>

#include <functional>

class QFormLayout;

namespace report {

// The properties of the selected object or band as editors; every change goes through the
// designer's edit function so that it can be undone.
class PropertyPanel : public QWidget
{
    Q_OBJECT
public:
    using Edit = std::function<void(const QString &label, const QString &mergeKey,
                                    const std::function<void(ReportTemplate &)> &change)>;

    explicit PropertyPanel(QWidget *parent = nullptr);

    void setEdit(Edit edit) { m_edit = std::move(edit); }
    // Rebuilds the editors for the band and object (-1: the band itself; both -1: nothing).
    void showSelection(const ReportTemplate *tmpl, int band, int object);

private:
    // A fill as objects and bands have it, changed as one.
    struct FillState
    {
        QColor color;
        QColor gradient;
        ReportObject::GradientDirection direction;
    };
    using FillChange = std::function<void(FillState &)>;

    void addFillRows(const QColor &fill, const QColor &gradient, ReportObject::GradientDirection direction,
                     const std::function<void(const QString &property, const FillChange &)> &apply);
    void buildCrossTable(const ReportObject &obj);
    void clear();
    void buildBand(const Band &band);
    void buildObject(const ReportObject &obj);
    void change(const QString &property, const std::function<void(ReportObject &)> &apply);
    void changeBand(const QString &property, const std::function<void(Band &)> &apply);

    QFormLayout *m_form;
    Edit m_edit;
    const ReportTemplate *m_tmpl = nullptr;
    int m_band = -1;
    int m_object = -1;
};

} // namespace report
