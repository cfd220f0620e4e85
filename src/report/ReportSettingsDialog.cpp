/*
 * Edits a ReportSettings in a small form: the page for new templates is shown as one line of text
 * and changed through PageSetupDialog, while the two file options are check boxes. The page lives
 * in m_page, replaced only when the page dialog is accepted. settings() joins it with the check
 * boxes' current states; the caller decides from this dialog's result whether to use them.
 */
#include "report/ReportSettingsDialog.h"

#include "report/PageSetupDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace report {

ReportSettingsDialog::ReportSettingsDialog(const ReportSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_page(settings.newTemplatePage)
    , m_pageText(new QLabel)
    , m_compress(new QCheckBox(tr("Compress report files")))
    , m_encrypt(new QCheckBox(tr("Encrypt report files with a password")))
{
    setWindowTitle(tr("Report Settings"));
    auto *form = new QFormLayout(this);
    auto *pageRow = new QHBoxLayout;
    auto *pageButton = new QPushButton(tr("Change..."));
    pageButton->setObjectName(QStringLiteral("newTemplatePage"));
    pageRow->addWidget(m_pageText, 1);
    pageRow->addWidget(pageButton);
    form->addRow(tr("New templates"), pageRow);
    m_compress->setObjectName(QStringLiteral("compressFiles"));
    m_compress->setChecked(settings.compressFiles);
    m_encrypt->setObjectName(QStringLiteral("encryptFiles"));
    m_encrypt->setChecked(settings.encryptFiles);
    form->addRow(QString(), m_compress);
    form->addRow(QString(), m_encrypt);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The page setup starts from the page chosen so far; m_page and the label change only when it
    // is accepted.
    connect(pageButton, &QPushButton::clicked, this, [this] {
        PageSetupDialog dialog(m_page, this);
        if (dialog.exec() == QDialog::Accepted) {
            m_page = dialog.settings();
            showPage();
        }
    });
    // Fills the label once, since it is otherwise updated only after a page change.
    showPage();
}

ReportSettings ReportSettingsDialog::settings() const
{
    // Values follow the field order of ReportSettings: page, compress, encrypt.
    return {m_page, m_compress->isChecked(), m_encrypt->isChecked()};
}

void ReportSettingsDialog::showPage()
{
    const QSizeF size = m_page.pageSizeMm();
    // Reads e.g. 210 x 297 mm, margins 10 / 10 / 10 / 10 mm, margins in the order left, top,
    // right, bottom.
    m_pageText->setText(tr("%1 x %2 mm, margins %3 / %4 / %5 / %6 mm")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(m_page.leftMarginMm)
                            .arg(m_page.topMarginMm)
                            .arg(m_page.rightMarginMm)
                            .arg(m_page.bottomMarginMm));
}

} // namespace report
