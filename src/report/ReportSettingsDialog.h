#pragma once

#include "report/ReportSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace report {

// The engine's settings: the page new templates start with, and whether template files
// are compressed and encrypted.
class ReportSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportSettingsDialog(const ReportSettings &settings, QWidget *parent = nullptr);

    ReportSettings settings() const;

private:
    void showPage();

    PageSettings m_page;
    QLabel *m_pageText;
    QCheckBox *m_compress;
    QCheckBox *m_encrypt;
};

} // namespace report
