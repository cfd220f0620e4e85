/*
 * Wraps a FilterControl in a dialog. OK and Cancel close it, Apply emits applied with the current
 * criteria while the dialog stays open, and Open and Save As move criteria through files. Saving
 * writes the bytes of criteria().save(). Loading parses them with FilterCriteria::load and
 * replaces the control's tree only when both opening and parsing succeed.
 */
#include "widgets/grid/FilterBuilderDialog.h"

#include "widgets/grid/GridTexts.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

// "Filters (*.flt)|*.flt" names the file filter the old way; a file dialog wants the part
// before the bar.
QString fileFilter()
{
    // section keeps field 0 of a split at '|', so "Filters (*.flt)|*.flt" gives "Filters (*.flt)";
    // a translation without a bar is used whole.
    return gridText(QStringLiteral("Filters (*.flt)|*.flt")).section(QLatin1Char('|'), 0, 0);
}

} // namespace

FilterBuilderDialog::FilterBuilderDialog(const FilterControl::FieldList &fields, QWidget *parent)
    : QDialog(parent)
    , m_control(new FilterControl(fields, this))
{
    setWindowTitle(gridText(QStringLiteral("Filter builder")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(gridText(QStringLiteral("Show rows where:")), this));
    layout->addWidget(m_control);
    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const char *key) {
        auto *button = new QPushButton(gridText(QString::fromLatin1(key)), this);
        // The untranslated key becomes the object name, so a button can be found by it whatever
        // the language.
        button->setObjectName(QString::fromLatin1(key));
        buttons->addWidget(button);
        return button;
    };
    QPushButton *open = addButton("&Open...");
    open->setToolTip(gridText(QStringLiteral("Open an existing filter")));
    QPushButton *save = addButton("&Save As...");
    save->setToolTip(gridText(QStringLiteral("Save the active filter to file")));
    buttons->addStretch();
    QPushButton *ok = addButton("OK");
    QPushButton *cancel = addButton("Cancel");
    QPushButton *apply = addButton("&Apply");
    layout->addLayout(buttons);
    // As the default button, OK is pressed by Enter in the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] { emit applied(criteria()); });
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, gridText(QStringLiteral("Open an existing filter")),
                                                          QString(), fileFilter());
        // QFileDialog returns an empty path when the operator cancels, and then nothing is loaded.
        if (!path.isEmpty())
            loadFromFile(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, gridText(QStringLiteral("Save the active filter to file")),
                                         gridText(QStringLiteral("untitled.flt")), fileFilter());
        if (!path.isEmpty())
            saveToFile(path);
    });
    resize(560, 320);
}

bool FilterBuilderDialog::saveToFile(const QString &path) const
{
    QFile file(path);
    // Both the open and the write must succeed. WriteOnly truncates an existing file, and the file
    // closes when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(criteria().save()) >= 0;
}

bool FilterBuilderDialog::loadFromFile(const QString &path)
{
    QFile file(path);
    core::filter::FilterCriteria loaded;
    // setCriteria runs only after the load succeeds, so a failed read or parse leaves the
    // control's current criteria as they were.
    if (!file.open(QIODevice::ReadOnly) || !loaded.load(file.readAll()))
        return false;
    setCriteria(loaded);
    return true;
}

} // namespace widgets
