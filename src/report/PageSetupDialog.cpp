/*
 * Edits a PageSettings through a form of spin boxes and two combo boxes. setSettings fills the
 * fields and selects the paper entry whose size matches. settings reads the fields back into a new
 * PageSettings. Picking a paper from the list copies its fixed size into width and height.
 */
#include "report/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace report {

namespace {

struct Paper
{
    const char *name;
    double width;
    double height;
};

// Sheets and the rolls of ticket printers; "Custom" keeps what is typed.
constexpr Paper kPapers[] = {
    {"A4", 210, 297},        {"A5", 148, 210},        {"A3", 297, 420}, {"Letter", 215.9, 279.4},
    {"Roll 80 mm", 80, 200}, {"Roll 57 mm", 57, 150}, {"Custom", 0, 0},
};

// Creates an unparented box for 0 to max millimetres with one decimal; the form layout later
// reparents it to the dialog.
QDoubleSpinBox *millimetres(double max)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0, max);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_paper(new QComboBox)
    , m_width(millimetres(2000))
    , m_height(millimetres(2000))
    , m_orientation(new QComboBox)
    , m_left(millimetres(200))
    , m_top(millimetres(200))
    , m_right(millimetres(200))
    , m_bottom(millimetres(200))
{
    setWindowTitle(tr("Page Setup"));
    for (const Paper &paper : kPapers)
        m_paper->addItem(QString::fromLatin1(paper.name));
    m_orientation->addItems({tr("Portrait"), tr("Landscape")});
    // The paper sides cannot go below 10 mm, while margins may be 0.
    m_width->setMinimum(10);
    m_height->setMinimum(10);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Paper"), m_paper);
    form->addRow(tr("Width"), m_width);
    form->addRow(tr("Height"), m_height);
    form->addRow(tr("Orientation"), m_orientation);
    form->addRow(tr("Left margin"), m_left);
    form->addRow(tr("Top margin"), m_top);
    form->addRow(tr("Right margin"), m_right);
    form->addRow(tr("Bottom margin"), m_bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This runs before the activated connection exists, and activated fires only on a user's
    // choice, so loading cannot overwrite the given size.
    setSettings(settings);
    connect(m_paper, &QComboBox::activated, this, &PageSetupDialog::applyPaper);
}

void PageSetupDialog::applyPaper(int index)
{
    // index is a row of the combo box, which holds kPapers in the same order.
    const Paper &paper = kPapers[index];
    // Custom has a zero size and leaves the typed values alone.
    if (paper.width <= 0)
        return;
    m_width->setValue(paper.width);
    m_height->setValue(paper.height);
}

void PageSetupDialog::setSettings(const PageSettings &settings)
{
    m_width->setValue(settings.paperWidthMm);
    m_height->setValue(settings.paperHeightMm);
    m_orientation->setCurrentIndex(settings.orientation == PageSettings::Orientation::Landscape ? 1 : 0);
    m_left->setValue(settings.leftMarginMm);
    m_top->setValue(settings.topMarginMm);
    m_right->setValue(settings.rightMarginMm);
    m_bottom->setValue(settings.bottomMarginMm);
    // Starts on Custom, the last entry; a match found below replaces it.
    m_paper->setCurrentIndex(static_cast<int>(std::size(kPapers)) - 1);
    for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
        // Sizes are compared in their stored order, so 297×210 paper matches no entry and stays
        // Custom; orientation is held apart.
        if (qFuzzyCompare(kPapers[i].width, settings.paperWidthMm) &&
            qFuzzyCompare(kPapers[i].height, settings.paperHeightMm))
            m_paper->setCurrentIndex(i);
    }
}

PageSettings PageSetupDialog::settings() const
{
    PageSettings s;
    s.paperWidthMm = m_width->value();
    s.paperHeightMm = m_height->value();
    // Index 1 is Landscape, as added in the constructor; any other index is Portrait.
    s.orientation =
        m_orientation->currentIndex() == 1 ? PageSettings::Orientation::Landscape : PageSettings::Orientation::Portrait;
    s.leftMarginMm = m_left->value();
    s.topMarginMm = m_top->value();
    s.rightMarginMm = m_right->value();
    s.bottomMarginMm = m_bottom->value();
    return s;
}

} // namespace report
