/*
 * Declares the page setup dialog: a PageSettings goes in through the constructor or setSettings
 * and comes back out of settings.
 */
#pragma once

#include "report/PageSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace report {

// Paper size, orientation and margins of a template, in millimetres.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSettings &settings, QWidget *parent = nullptr);

    PageSettings settings() const;
    void setSettings(const PageSettings &settings);

private:
    // Slot for the paper combo box's activated signal.
    void applyPaper(int index);

    // The widgets are owned by the dialog through its layout.
    QComboBox *m_paper;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_bottom;
};

} // namespace report
