/*
 * Fills a form with editors for the selected band or object of a template. Every user edit becomes
 * a closure handed to the m_edit callback, with a description and a key made of band index, object
 * index and property. The panel keeps no copy of the template: the closures change whichever
 * ReportTemplate the callback passes them, addressing it by the indices selected when the edit was
 * made. Each widget gets its initial value before its signal is connected, so building the form
 * emits no edits. showSelection rebuilds the whole form.
 */
#include "report/PropertyPanel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace report {

namespace {

// The range is set before the value, since the default maximum of 99.99 would clamp larger sizes;
// the upper bound is 2000 mm.
QDoubleSpinBox *mmBox(double value, double min = 0)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(min, 2000);
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

// zint symbologies offered for tickets.
const QList<std::pair<QString, int>> kSymbologies{
    {QStringLiteral("Code 128"), 20}, {QStringLiteral("Code 39"), 8},      {QStringLiteral("EAN-13"), 13},
    {QStringLiteral("QR Code"), 58},  {QStringLiteral("Data Matrix"), 71}, {QStringLiteral("Interleaved 2 of 5"), 3},
};

QLineEdit *colorEdit(const QColor &color, const QString &objectName)
{
    // An invalid colour, meaning none, shows as empty text.
    auto *edit = new QLineEdit(color.isValid() ? color.name() : QString());
    edit->setObjectName(objectName);
    edit->setPlaceholderText(QObject::tr("none, or #rrggbb"));
    return edit;
}

} // namespace

PropertyPanel::PropertyPanel(QWidget *parent) : QWidget(parent), m_form(new QFormLayout(this))
{
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

void PropertyPanel::clear()
{
    // removeRow also deletes the row's widgets, and with them the old editors and their
    // connections.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
}

void PropertyPanel::showSelection(const ReportTemplate *tmpl, int band, int object)
{
    clear();
    m_tmpl = tmpl;
    m_band = band;
    m_object = object;
    // An out-of-range band or object leaves the form empty. A negative object index selects the
    // band itself.
    if (!tmpl || band < 0 || band >= tmpl->bands.size())
        return;
    const Band &b = tmpl->bands.at(band);
    if (object < 0)
        buildBand(b);
    else if (object < b.objects.size())
        buildObject(b.objects.at(object));
}

void PropertyPanel::change(const QString &property, const std::function<void(ReportObject &)> &apply)
{
    // Without an edit callback, no editor changes anything.
    if (!m_edit)
        return;
    // The indices are copied now, so the closure targets the object selected when the edit was
    // made. Band 2, object 5 and "text" give the key prop:2:5:text and the description "Change
    // text".
    const int band = m_band;
    const int object = m_object;
    m_edit(tr("Change %1").arg(property), QStringLiteral("prop:%1:%2:%3").arg(band).arg(object).arg(property),
           [=](ReportTemplate &t) { apply(t.bands[band].objects[object]); });
}

void PropertyPanel::changeBand(const QString &property, const std::function<void(Band &)> &apply)
{
    if (!m_edit)
        return;
    // Works like change but addresses t.bands[band] only, and the key has no object part, e.g.
    // band:2:height.
    const int band = m_band;
    m_edit(tr("Change %1").arg(property), QStringLiteral("band:%1:%2").arg(band).arg(property),
           [=](ReportTemplate &t) { apply(t.bands[band]); });
}

void PropertyPanel::addFillRows(const QColor &fill, const QColor &gradient, ReportObject::GradientDirection direction,
                                const std::function<void(const QString &, const FillChange &)> &apply)
{
    // Each colour edit changes one FillState member through a pointer to member, so both colour
    // rows share this code.
    const auto connectColor = [this, apply](QLineEdit *edit, const QString &property, QColor FillState::*member) {
        connect(edit, &QLineEdit::editingFinished, this, [edit, property, member, apply] {
            // When editing finishes, empty text clears the colour. Text QColor cannot parse is
            // ignored: no edit is sent, and the box keeps showing that text.
            const QColor color = edit->text().isEmpty() ? QColor() : QColor::fromString(edit->text());
            if (edit->text().isEmpty() || color.isValid())
                apply(property, [member, color](FillState &state) { state.*member = color; });
        });
    };
    auto *fillEdit = colorEdit(fill, QStringLiteral("fill"));
    connectColor(fillEdit, QStringLiteral("fill"), &FillState::color);
    m_form->addRow(tr("Fill"), fillEdit);
    auto *gradientEdit = colorEdit(gradient, QStringLiteral("gradient"));
    gradientEdit->setToolTip(tr("With a fill: the fill fades into this colour"));
    connectColor(gradientEdit, QStringLiteral("gradient"), &FillState::gradient);
    m_form->addRow(tr("Gradient to"), gradientEdit);
    auto *directionBox = new QComboBox;
    directionBox->setObjectName(QStringLiteral("gradientDirection"));
    directionBox->addItems({tr("Top to bottom"), tr("Left to right")});
    directionBox->setCurrentIndex(static_cast<int>(direction));
    // The item order must follow GradientDirection, since the index is cast to it.
    connect(directionBox, &QComboBox::activated, this, [apply](int v) {
        apply(QStringLiteral("gradientDirection"),
              [v](FillState &state) { state.direction = static_cast<ReportObject::GradientDirection>(v); });
    });
    m_form->addRow(tr("Gradient"), directionBox);
}

void PropertyPanel::buildBand(const Band &band)
{
    auto *name = new QLineEdit(band.name);
    name->setObjectName(QStringLiteral("bandName"));
    // textEdited fires only on user typing, once per keystroke.
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString &v) { changeBand(QStringLiteral("name"), [v](Band &b) { b.name = v; }); });
    m_form->addRow(tr("Band"), name);
    auto *height = mmBox(band.heightMm, 1);
    height->setObjectName(QStringLiteral("bandHeight"));
    connect(height, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { changeBand(QStringLiteral("height"), [v](Band &b) { b.heightMm = v; }); });
    m_form->addRow(tr("Height"), height);
    if (band.kind == Band::Kind::GroupHeader) {
        auto *condition = new QLineEdit(band.condition);
        condition->setObjectName(QStringLiteral("condition"));
        connect(condition, &QLineEdit::textEdited, this, [this](const QString &v) {
            changeBand(QStringLiteral("condition"), [v](Band &b) { b.condition = v; });
        });
        m_form->addRow(tr("Condition"), condition);
        auto *reprint = new QCheckBox(tr("Repeat on each page"));
        reprint->setChecked(band.reprintOnNewPage);
        connect(reprint, &QCheckBox::toggled, this,
                [this](bool v) { changeBand(QStringLiteral("reprint"), [v](Band &b) { b.reprintOnNewPage = v; }); });
        m_form->addRow(QString(), reprint);
    }
    if (band.kind == Band::Kind::GroupFooter) {
        auto *group = new QComboBox;
        // Lists the names of the template's group headers; showSelection set m_tmpl before this
        // runs.
        for (const Band *header : m_tmpl->bandsOf(Band::Kind::GroupHeader))
            group->addItem(header->name);
        // Selects the header with this name. A name matching no header leaves the current item as
        // it is, and nothing is sent until the user picks one.
        group->setCurrentText(band.group);
        connect(group, &QComboBox::textActivated, this,
                [this](const QString &v) { changeBand(QStringLiteral("group"), [v](Band &b) { b.group = v; }); });
        m_form->addRow(tr("Group"), group);
    }
    auto *child = new QComboBox;
    // The empty first item stands for no child band.
    child->addItem(QString());
    for (const Band *candidate : m_tmpl->bandsOf(Band::Kind::Child))
        child->addItem(candidate->name);
    // An empty child name matches the empty first item.
    child->setCurrentText(band.child);
    connect(child, &QComboBox::textActivated, this,
            [this](const QString &v) { changeBand(QStringLiteral("child"), [v](Band &b) { b.child = v; }); });
    m_form->addRow(tr("Child band"), child);
    auto *newPage = new QCheckBox(tr("Start a new page"));
    newPage->setChecked(band.startNewPage);
    connect(newPage, &QCheckBox::toggled, this,
            [this](bool v) { changeBand(QStringLiteral("newPage"), [v](Band &b) { b.startNewPage = v; }); });
    m_form->addRow(QString(), newPage);
    addFillRows(band.fillColor, band.gradientColor, band.gradientDirection,
                [this](const QString &property, const FillChange &changeFill) {
                    changeBand(property, [changeFill](Band &b) {
                        // Copies the band's three fill values into a FillState, applies the one
                        // change and writes all three back, so addFillRows works the same for
                        // bands and objects.
                        FillState state{b.fillColor, b.gradientColor, b.gradientDirection};
                        changeFill(state);
                        b.fillColor = state.color;
                        b.gradientColor = state.gradient;
                        b.gradientDirection = state.direction;
                    });
                });
}

void PropertyPanel::buildObject(const ReportObject &obj)
{
    auto *name = new QLineEdit(obj.name);
    name->setObjectName(QStringLiteral("name"));
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString &v) { change(QStringLiteral("name"), [v](ReportObject &o) { o.name = v; }); });
    m_form->addRow(tr("Name"), name);

    // Pointers to members let one loop build the four geometry boxes. The translated label is also
    // the property part of the key and, lowercased, the object name.
    const QList<std::pair<QString, double ReportObject::*>> geometry{{tr("Left"), &ReportObject::xMm},
                                                                     {tr("Top"), &ReportObject::yMm},
                                                                     {tr("Width"), &ReportObject::widthMm},
                                                                     {tr("Height"), &ReportObject::heightMm}};
    for (const auto &[label, member] : geometry) {
        // Geometry boxes allow 0, unlike band heights and cell sizes, which start at 1 mm.
        auto *box = mmBox(obj.*member);
        box->setObjectName(label.toLower());
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, label, member](double v) { change(label, [member, v](ReportObject &o) { o.*member = v; }); });
        m_form->addRow(label, box);
    }

    // These three kinds share one text field; for a check box it is labelled as the condition that
    // checks it.
    if (obj.kind == ReportObject::Kind::Text || obj.kind == ReportObject::Kind::Barcode ||
        obj.kind == ReportObject::Kind::CheckBox) {
        auto *text = new QLineEdit(obj.text);
        text->setObjectName(QStringLiteral("text"));
        text->setToolTip(tr("Expressions in [ ], e.g. [XSorgu.MAL02_NET]"));
        connect(text, &QLineEdit::textEdited, this,
                [this](const QString &v) { change(QStringLiteral("text"), [v](ReportObject &o) { o.text = v; }); });
        m_form->addRow(obj.kind == ReportObject::Kind::CheckBox ? tr("Checked when") : tr("Text"), text);
    }

    if (obj.kind == ReportObject::Kind::RichText) {
        auto *html = new QPlainTextEdit(obj.text);
        html->setObjectName(QStringLiteral("richText"));
        html->setToolTip(tr("HTML such as <b>bold</b>, <i>italic</i>, <font color=\"red\">colour</font>; "
                            "expressions in [ ]"));
        html->setMaximumHeight(90);
        // textChanged fires on every change, so each keystroke sends an edit. The text was set
        // before connecting, so building the form sends none.
        connect(html, &QPlainTextEdit::textChanged, this, [this, html] {
            const QString v = html->toPlainText();
            change(QStringLiteral("text"), [v](ReportObject &o) { o.text = v; });
        });
        m_form->addRow(tr("Rich text"), html);
    }

    if (obj.kind == ReportObject::Kind::CrossTab)
        buildCrossTable(obj);

    const bool hasFont = obj.kind == ReportObject::Kind::Text || obj.kind == ReportObject::Kind::RichText ||
        obj.kind == ReportObject::Kind::CrossTab;
    if (hasFont) {
        auto *font = new QFontComboBox;
        font->setCurrentFont(QFont(obj.fontFamily));
        connect(font, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
            const QString family = f.family();
            // Only the family is stored; size and styles have rows of their own.
            change(QStringLiteral("font"), [family](ReportObject &o) { o.fontFamily = family; });
        });
        m_form->addRow(tr("Font"), font);
        auto *size = new QDoubleSpinBox;
        size->setRange(4, 96);
        size->setValue(obj.fontSizePt);
        size->setSuffix(QStringLiteral(" pt"));
        connect(size, &QDoubleSpinBox::valueChanged, this,
                [this](double v) { change(QStringLiteral("fontSize"), [v](ReportObject &o) { o.fontSizePt = v; }); });
        m_form->addRow(tr("Size"), size);
        // The style checkboxes share one row widget, so the form shows them on a single line.
        auto *styles = new QWidget;
        auto *styleRow = new QHBoxLayout(styles);
        styleRow->setContentsMargins(0, 0, 0, 0);
        const QList<std::pair<QString, bool ReportObject::*>> flags{{tr("Bold"), &ReportObject::bold},
                                                                    {tr("Italic"), &ReportObject::italic},
                                                                    {tr("Underline"), &ReportObject::underline},
                                                                    {tr("Word wrap"), &ReportObject::wordWrap},
                                                                    {tr("Stretch"), &ReportObject::stretch}};
        // Uses the same pattern with pointers to bool members; each box's translated label is its
        // property name.
        for (const auto &[label, member] : flags) {
            auto *box = new QCheckBox(label);
            box->setChecked(obj.*member);
            connect(box, &QCheckBox::toggled, this,
                    [this, label, member](bool v) { change(label, [member, v](ReportObject &o) { o.*member = v; }); });
            styleRow->addWidget(box);
        }
        m_form->addRow(tr("Style"), styles);
    }
    if (obj.kind == ReportObject::Kind::Text) {
        auto *hAlign = new QComboBox;
        // The item orders here and below must follow HAlign, VAlign and DisplayFormat::Kind, since
        // each index is cast to its enum.
        hAlign->addItems({tr("Left"), tr("Center"), tr("Right")});
        hAlign->setCurrentIndex(static_cast<int>(obj.hAlign));
        connect(hAlign, &QComboBox::activated, this, [this](int v) {
            change(QStringLiteral("hAlign"), [v](ReportObject &o) { o.hAlign = static_cast<ReportObject::HAlign>(v); });
        });
        m_form->addRow(tr("Horizontal"), hAlign);
        auto *vAlign = new QComboBox;
        vAlign->addItems({tr("Top"), tr("Middle"), tr("Bottom")});
        vAlign->setCurrentIndex(static_cast<int>(obj.vAlign));
        connect(vAlign, &QComboBox::activated, this, [this](int v) {
            change(QStringLiteral("vAlign"), [v](ReportObject &o) { o.vAlign = static_cast<ReportObject::VAlign>(v); });
        });
        m_form->addRow(tr("Vertical"), vAlign);
    }
    // Text and cross tables share the display format rows: a kind, decimals for numbers and a
    // pattern for dates.
    if (obj.kind == ReportObject::Kind::Text || obj.kind == ReportObject::Kind::CrossTab) {
        auto *format = new QComboBox;
        format->addItems({tr("As it comes"), tr("Number"), tr("Date and time")});
        format->setCurrentIndex(static_cast<int>(obj.displayFormat.kind));
        connect(format, &QComboBox::activated, this, [this](int v) {
            change(QStringLiteral("format"),
                   [v](ReportObject &o) { o.displayFormat.kind = static_cast<DisplayFormat::Kind>(v); });
        });
        m_form->addRow(tr("Format"), format);
        auto *decimals = new QSpinBox;
        decimals->setRange(0, 6);
        decimals->setValue(obj.displayFormat.decimals);
        connect(decimals, &QSpinBox::valueChanged, this, [this](int v) {
            change(QStringLiteral("decimals"), [v](ReportObject &o) { o.displayFormat.decimals = v; });
        });
        m_form->addRow(tr("Decimals"), decimals);
        auto *pattern = new QLineEdit(obj.displayFormat.pattern);
        connect(pattern, &QLineEdit::textEdited, this, [this](const QString &v) {
            change(QStringLiteral("pattern"), [v](ReportObject &o) { o.displayFormat.pattern = v; });
        });
        m_form->addRow(tr("Date pattern"), pattern);
    }

    if (obj.kind == ReportObject::Kind::Barcode) {
        auto *symbology = new QComboBox;
        for (const auto &[label, value] : kSymbologies)
            symbology->addItem(label, value);
        // findData gives -1 for a symbology not in the list; std::max then shows the first item,
        // without sending an edit.
        symbology->setCurrentIndex(std::max(0, symbology->findData(obj.barcodeSymbology)));
        // The box is captured so the handler can read the value stored with the chosen item.
        connect(symbology, &QComboBox::activated, this, [this, symbology](int index) {
            const int value = symbology->itemData(index).toInt();
            change(QStringLiteral("symbology"), [value](ReportObject &o) { o.barcodeSymbology = value; });
        });
        m_form->addRow(tr("Symbology"), symbology);
    }

    if (obj.kind == ReportObject::Kind::Picture) {
        auto *load = new QPushButton(tr("Load picture..."));
        connect(load, &QPushButton::clicked, this, [this] {
            const QString path =
                QFileDialog::getOpenFileName(this, tr("Picture"), QString(), tr("Images (*.png *.jpg *.bmp)"));
            // A cancelled dialog gives an empty path and a null image, as does an unreadable file,
            // and then nothing changes.
            QImage image(path);
            if (image.isNull())
                return;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Whatever the source format, the picture is stored as PNG bytes.
            image.save(&buffer, "PNG");
            // The bytes are captured by value, so the edit carries its own copy.
            change(QStringLiteral("picture"), [png](ReportObject &o) { o.picture = png; });
        });
        m_form->addRow(tr("Picture"), load);
    }

    auto *frames = new QWidget;
    auto *frameRow = new QHBoxLayout(frames);
    frameRow->setContentsMargins(0, 0, 0, 0);
    // Translated one-letter labels for left, top, right and bottom, each paired with its frame
    // bit.
    const QList<std::pair<QString, int>> sides{{tr("L"), ReportObject::FrameLeft},
                                               {tr("T"), ReportObject::FrameTop},
                                               {tr("R"), ReportObject::FrameRight},
                                               {tr("B"), ReportObject::FrameBottom}};
    for (const auto &[label, side] : sides) {
        auto *box = new QCheckBox(label);
        // A side is checked when its bit is set in frameSides.
        box->setChecked(obj.frameSides & side);
        // Toggling one side sets or clears only its own bit and keeps the others.
        connect(box, &QCheckBox::toggled, this, [this, side](bool on) {
            change(QStringLiteral("frame"),
                   [side, on](ReportObject &o) { o.frameSides = on ? (o.frameSides | side) : (o.frameSides & ~side); });
        });
        frameRow->addWidget(box);
    }
    m_form->addRow(tr("Frame"), frames);
    // Lines get frame rows but no fill rows.
    if (obj.kind == ReportObject::Kind::Line)
        return;
    // Uses the same copy-in, change and copy-out as for bands, on the object's fill fields.
    addFillRows(obj.fillColor, obj.gradientColor, obj.gradientDirection,
                [this](const QString &property, const FillChange &changeFill) {
                    change(property, [changeFill](ReportObject &o) {
                        FillState state{o.fillColor, o.gradientColor, o.gradientDirection};
                        changeFill(state);
                        o.fillColor = state.color;
                        o.gradientColor = state.gradient;
                        o.gradientDirection = state.direction;
                    });
                });
}

void PropertyPanel::buildCrossTable(const ReportObject &obj)
{
    // Unlike the geometry rows, these use a fixed key as both object name and property, so the key
    // does not depend on the language.
    const QList<std::tuple<QString, QString, QString ReportObject::*>> expressions{
        {tr("Rows"), QStringLiteral("crossRows"), &ReportObject::crossRows},
        {tr("Columns"), QStringLiteral("crossColumns"), &ReportObject::crossColumns},
        {tr("Value"), QStringLiteral("crossValue"), &ReportObject::crossValue}};
    for (const auto &[label, key, member] : expressions) {
        auto *edit = new QLineEdit(obj.*member);
        edit->setObjectName(key);
        edit->setPlaceholderText(tr("e.g. XSorgu.MAL02_NET"));
        // Each edit sends the whole new expression text, once per keystroke.
        connect(edit, &QLineEdit::textEdited, this, [this, key, member](const QString &v) {
            change(key, [member, v](ReportObject &o) { o.*member = v; });
        });
        m_form->addRow(label, edit);
    }
    auto *function = new QComboBox;
    function->setObjectName(QStringLiteral("crossFunction"));
    // The item order must follow Aggregate::Function, since the index is cast to it.
    function->addItems({tr("Sum"), tr("Count"), tr("Minimum"), tr("Maximum"), tr("Average")});
    function->setCurrentIndex(static_cast<int>(obj.crossFunction));
    connect(function, &QComboBox::activated, this, [this](int v) {
        change(QStringLiteral("crossFunction"),
               [v](ReportObject &o) { o.crossFunction = static_cast<Aggregate::Function>(v); });
    });
    m_form->addRow(tr("Cells"), function);
    // Cell sizes start at 1 mm and use the translated label as their property name.
    const QList<std::pair<QString, double ReportObject::*>> sizes{
        {tr("Cell width"), &ReportObject::crossCellWidthMm}, {tr("Cell height"), &ReportObject::crossCellHeightMm}};
    for (const auto &[label, member] : sizes) {
        auto *box = mmBox(obj.*member, 1);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, label, member](double v) { change(label, [member, v](ReportObject &o) { o.*member = v; }); });
        m_form->addRow(label, box);
    }
}

} // namespace report
