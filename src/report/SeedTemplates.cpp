/*
 * Builds two sample templates in code, a weighing ticket with one record per page and a grouped
 * invoice, and turns them into SQL INSERT statements. Each statement stores the template as
 * serialized by TemplateStorage, written as a hex literal. Small helpers make text, number, date
 * and line objects and bands, and every object is placed by hand in millimetres, with a running y
 * for rows that stack. Object names within a template are kept distinct with suffixes such as
 * Label, Caption or a row number.
 */
#include "report/SeedTemplates.h"

#include "report/TemplateStorage.h"

namespace report {

namespace {

// Every other text maker starts here. Size and weight default to 10 pt regular, and the kind is
// left at its default.
ReportObject text(const QString &name, double x, double y, double w, double h, const QString &content, double size = 10,
                  bool bold = false)
{
    ReportObject obj;
    obj.name = name;
    obj.xMm = x;
    obj.yMm = y;
    obj.widthMm = w;
    obj.heightMm = h;
    obj.text = content;
    obj.fontSizePt = size;
    obj.bold = bold;
    return obj;
}

// Right-aligned whole numbers at 11 pt, 6 mm high, used for weights; callers raise the decimals to
// 2 for prices and amounts.
ReportObject weight(const QString &name, double x, double y, double w, const QString &content, bool bold = false)
{
    ReportObject obj = text(name, x, y, w, 6, content, 11, bold);
    obj.hAlign = ReportObject::HAlign::Right;
    obj.displayFormat.kind = DisplayFormat::Kind::Number;
    obj.displayFormat.decimals = 0;
    return obj;
}

// Shows the value as a day-first date through the display format; where a time is wanted, the
// ticket puts it in a separate object.
ReportObject date(const QString &name, double x, double y, double w, const QString &content)
{
    ReportObject obj = text(name, x, y, w, 6, content);
    obj.displayFormat.kind = DisplayFormat::Kind::DateTime;
    obj.displayFormat.pattern = QStringLiteral("dd.MM.yyyy");
    return obj;
}

// A horizontal line from x 0 across the given width at height y; zero height keeps it flat.
ReportObject rule(const QString &name, double y, double width)
{
    ReportObject obj;
    obj.kind = ReportObject::Kind::Line;
    obj.name = name;
    obj.yMm = y;
    obj.widthMm = width;
    obj.heightMm = 0;
    return obj;
}

Band band(Band::Kind kind, const QString &name, double height, QList<ReportObject> objects)
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.heightMm = height;
    b.objects = std::move(objects);
    return b;
}

// The template goes in as upper-case hex inside x'...', key and group as plain numbers, and the
// name in single quotes. SQL01_F_TUS_NO stays NULL and SQL01_MASTERICIN is 'H'.
QString insert(int key, int group, const QString &name, const ReportTemplate &tmpl)
{
    return QStringLiteral("INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_REPORT_BIN, "
                          "SQL01_F_TUS_NO, SQL01_MASTERICIN)\n  VALUES (%1, %2, '%3',\nx'%4',\n  NULL, 'H');\n")
        .arg(key)
        .arg(group)
        .arg(name, QString::fromLatin1(TemplateStorage::save(tmpl).toHex().toUpper()));
}

} // namespace

ReportTemplate SeedTemplates::weighingTicket()
{
    ReportTemplate tmpl;
    tmpl.name = QStringLiteral("Weighing Ticket");
    // 148 by 210 mm is A5; kWidth keeps every object within 128 mm.
    tmpl.page.paperWidthMm = 148;
    tmpl.page.paperHeightMm = 210;
    constexpr double kWidth = 128;

    // Every record is a ticket of its own, heading included.
    Band data = band(Band::Kind::MasterData, QStringLiteral("Record"), 150, {});
    ReportObject heading =
        text(QStringLiteral("Heading"), 0, 0, kWidth, 9, QStringLiteral("WEIGHING TICKET"), 16, true);
    heading.hAlign = ReportObject::HAlign::Center;
    ReportObject number =
        text(QStringLiteral("Number"), 80, 11, 48, 6, QStringLiteral("No: [XSorgu.MAL02_KEY]"), 11, true);
    number.hAlign = ReportObject::HAlign::Right;
    // Top block: the heading across the full width at y 0, the station on the left and the
    // right-aligned number at 11 mm, then a rule at 19 mm.
    data.objects = {heading,
                    text(QStringLiteral("Station"), 0, 11, 80, 6, QStringLiteral("Station: [XSorgu.GEN02_NAME]")),
                    number, rule(QStringLiteral("TitleRule"), 19, kWidth)};
    // Each pair is an object name and its field text; the loop below adds a caption object named
    // with a Label suffix.
    const QList<std::pair<QString, QString>> parties{
        {QStringLiteral("Vehicle"), QStringLiteral("[XSorgu.GEN03_CAR_NO]  [XSorgu.GEN03_REMORA]")},
        {QStringLiteral("Driver"), QStringLiteral("[XSorgu.GEN04_NAME] [XSorgu.GEN04_LAST_NAME]")},
        {QStringLiteral("Company"), QStringLiteral("[XSorgu.CAR01_NAME]")},
        {QStringLiteral("Address"), QStringLiteral("[XSorgu.CAR02_ADRES] [XSorgu.CAR02_CITY]")},
        {QStringLiteral("Material"), QStringLiteral("[XSorgu.MAL01_KOD] [XSorgu.MAL01_NAME]")},
        {QStringLiteral("Store"), QStringLiteral("[XSorgu.GEN05_NAME]")},
    };
    // Six rows 7 mm apart from y 22 leave y at 64. Values are bold and marked stretch, and start
    // 30 mm in, after the captions.
    double y = 22;
    for (const auto &[label, value] : parties) {
        data.objects.append(text(label + QStringLiteral("Label"), 0, y, 30, 6, label + QLatin1Char(':')));
        ReportObject v = text(label, 30, y, kWidth - 30, 6, value, 10, true);
        v.stretch = true;
        data.objects.append(v);
        y += 7;
    }
    // 3 mm above and below the rule, so the rule lands at 67 and the weighings start at 70.
    y += 3;
    data.objects.append(rule(QStringLiteral("PartiesRule"), y, kWidth));
    y += 3;
    // Each tuple is a caption and its weight, date and time fields. The second weighing has no
    // date or time, so its row shows only the weight and unit.
    const QList<std::tuple<QString, QString, QString, QString>> weighings{
        {QStringLiteral("First weighing"), QStringLiteral("MAL02_WEIGHING1"), QStringLiteral("MAL02_CR_DATE"),
         QStringLiteral("MAL02_CR_TIME")},
        {QStringLiteral("Second weighing"), QStringLiteral("MAL02_WEIGHING2"), QString(), QString()},
        {QStringLiteral("Gross"), QStringLiteral("MAL02_BRUT_WEIGHT"), QStringLiteral("MAL02_BRUT_WEIGHT_DATE"),
         QStringLiteral("MAL02_BRUT_WEIGHT_TIME")},
        {QStringLiteral("Tare"), QStringLiteral("MAL02_TARA"), QStringLiteral("MAL02_TARA_DATE"),
         QStringLiteral("MAL02_TARA_TIME")},
    };
    int n = 0;
    // Rows sit at 70, 77, 84 and 91 mm and are numbered 1 to 4 in object names. The columns are
    // caption 0–36, weight 36–66, unit 67–75, date 78–103 and time 103–128.
    for (const auto &[label, field, day, time] : weighings) {
        const QString id = QString::number(++n);
        data.objects.append(text(QStringLiteral("WeighingLabel") + id, 0, y, 36, 6, label + QLatin1Char(':')));
        data.objects.append(
            weight(QStringLiteral("Weighing") + id, 36, y, 30, QStringLiteral("[XSorgu.%1]").arg(field)));
        data.objects.append(text(QStringLiteral("Unit") + id, 67, y, 8, 6, QStringLiteral("kg")));
        if (!day.isEmpty()) {
            data.objects.append(date(QStringLiteral("Date") + id, 78, y, 25, QStringLiteral("[XSorgu.%1]").arg(day)));
            data.objects.append(
                text(QStringLiteral("Time") + id, 103, y, 25, 6, QStringLiteral("[XSorgu.%1]").arg(time)));
        }
        y += 7;
    }
    // With y at 98, the net row starts at 99 and is 8 mm high, 2 mm taller than a weighing row, in
    // 13 pt bold. The value gets a full frame and its unit sits at 100.
    ReportObject netLabel = text(QStringLiteral("NetLabel"), 0, y + 1, 36, 8, QStringLiteral("NET:"), 13, true);
    ReportObject net = weight(QStringLiteral("Net"), 36, y + 1, 30, QStringLiteral("[XSorgu.MAL02_NET_WEIGHT]"), true);
    net.fontSizePt = 13;
    net.heightMm = 8;
    net.frameSides = ReportObject::FrameAll;
    data.objects << netLabel << net << text(QStringLiteral("NetUnit"), 67, y + 2, 8, 6, QStringLiteral("kg"));
    // The note starts at 112 across the full width and is marked stretch.
    y += 14;
    data.objects.append(text(QStringLiteral("Note"), 0, y, kWidth, 6, QStringLiteral("[XSorgu.MAL02_NOT]")));
    data.objects.last().stretch = true;
    // The record key's barcode sits at 122, 60 by 18 mm, with the operator and signature lines to
    // its right at 128 and 136.
    y += 10;
    ReportObject code;
    code.kind = ReportObject::Kind::Barcode;
    code.name = QStringLiteral("KeyBarcode");
    code.xMm = 0;
    code.yMm = y;
    code.widthMm = 60;
    code.heightMm = 18;
    code.text = QStringLiteral("[XSorgu.MAL02_KEY]");
    data.objects.append(code);
    data.objects.append(text(QStringLiteral("User"), 68, y + 6, 60, 6,
                             QStringLiteral("Operator: [XSorgu.SYS01_ADI] [XSorgu.SYS01_SOYADI]")));
    data.objects.append(
        text(QStringLiteral("Signature"), 68, y + 14, 60, 6, QStringLiteral("Signature: ____________")));
    // 122 + 22 gives 144 mm, 2 mm below the signature line's bottom at 142; this replaces the 150
    // given when the band was made.
    data.heightMm = y + 22;
    data.startNewPage = true;

    tmpl.bands = {data};
    return tmpl;
}

ReportTemplate SeedTemplates::invoice()
{
    ReportTemplate tmpl;
    // The invoice keeps the default page settings; kWidth 190 is the right edge of the Amount
    // column.
    tmpl.name = QStringLiteral("Invoice");
    constexpr double kWidth = 190;

    // A 62 mm group header holds the invoice head at the top and the column captions at 52 mm.
    Band header = band(Band::Kind::GroupHeader, QStringLiteral("InvoiceHeader"), 62, {});
    // The condition is the invoice key expression, and the totals footer below names this band as
    // its group.
    header.condition = QStringLiteral("XSorgu.INV01_KEY");
    header.startNewPage = true;
    header.reprintOnNewPage = true;
    ReportObject heading = text(QStringLiteral("Heading"), 0, 0, 90, 10, QStringLiteral("INVOICE"), 18, true);
    ReportObject number =
        text(QStringLiteral("Number"), 110, 0, 80, 7, QStringLiteral("No: [XSorgu.INV01_NO]"), 12, true);
    number.hAlign = ReportObject::HAlign::Right;
    ReportObject issued = date(QStringLiteral("Date"), 110, 8, 80, QStringLiteral("Date: [XSorgu.INV01_CR_DATE]"));
    issued.hAlign = ReportObject::HAlign::Right;
    issued.displayFormat.kind = DisplayFormat::Kind::DateTime;
    ReportObject company =
        text(QStringLiteral("Company"), 0, 16, 120, 7, QStringLiteral("[XSorgu.CAR01_NAME]"), 12, true);
    company.stretch = true;
    ReportObject address =
        text(QStringLiteral("Address"), 0, 24, 120, 12, QStringLiteral("[XSorgu.CAR02_ADRES]\n[XSorgu.CAR02_CITY]"));
    ReportObject tax = text(QStringLiteral("TaxNumber"), 0, 37, 120, 6,
                            QStringLiteral("Tax office: [XSorgu.CAR01_VD]  No: [XSorgu.CAR01_VD_NO]"));
    header.objects = {heading, number, issued, company, address, tax};
    // Each tuple is base name, x, width and caption, matching the line objects column for column:
    // 0+70, 70+30, 100+30, 130+25 and 155+35, ending at 190.
    const QList<std::tuple<QString, double, double, QString>> columns{
        {QStringLiteral("Material"), 0, 70, QStringLiteral("Material")},
        {QStringLiteral("Gross"), 70, 30, QStringLiteral("Gross kg")},
        {QStringLiteral("NetWeight"), 100, 30, QStringLiteral("Net kg")},
        {QStringLiteral("Price"), 130, 25, QStringLiteral("Price")},
        {QStringLiteral("Amount"), 155, 35, QStringLiteral("Amount")},
    };
    for (const auto &[name, x, w, caption] : columns) {
        // The Caption suffix keeps these names apart from the line objects with the same base
        // name. The numeric captions are right-aligned like their values; only Material at x 0
        // stays left.
        ReportObject c = text(name + QStringLiteral("Caption"), x, 52, w, 7, caption, 10, true);
        c.frameSides = ReportObject::FrameBottom;
        c.fillColor = QColor(230, 230, 230);
        if (x > 0)
            c.hAlign = ReportObject::HAlign::Right;
        header.objects.append(c);
    }

    // Each record gets one 7 mm row, with its objects at y 0 under the caption columns.
    Band lines = band(Band::Kind::MasterData, QStringLiteral("Lines"), 7, {});
    lines.objects.append(
        text(QStringLiteral("Material"), 0, 0, 70, 6, QStringLiteral("[XSorgu.MAL01_KOD] [XSorgu.MAL01_NAME]")));
    lines.objects.append(weight(QStringLiteral("Gross"), 70, 0, 30, QStringLiteral("[XSorgu.INV02_BRUT_WEIGHT]")));
    lines.objects.append(weight(QStringLiteral("NetWeight"), 100, 0, 30, QStringLiteral("[XSorgu.INV02_NET_WEIGHT]")));
    ReportObject price = weight(QStringLiteral("Price"), 130, 0, 25, QStringLiteral("[XSorgu.INV02_PRICE]"));
    price.displayFormat.decimals = 2;
    ReportObject amount =
        weight(QStringLiteral("Amount"), 155, 0, 35, QStringLiteral("[XSorgu.INV02_NET_WEIGHT * XSorgu.INV02_PRICE]"));
    amount.displayFormat.decimals = 2;
    lines.objects << price << amount;
    // weight() sets 11 pt, so every line object is brought to 10 pt together, Material included.
    for (ReportObject &obj : lines.objects)
        obj.fontSizePt = 10;

    Band totals = band(Band::Kind::GroupFooter, QStringLiteral("InvoiceTotals"), 24, {});
    // Links the footer to the header by band name, "InvoiceHeader".
    totals.group = header.name;
    totals.objects.append(rule(QStringLiteral("TotalsRule"), 1, kWidth));
    totals.objects.append(text(QStringLiteral("TotalLabel"), 0, 3, 70, 7, QStringLiteral("Total"), 11, true));
    // TotalNet sits under the NetWeight column. TotalAmount spans 145 to 190, ending at the Amount
    // column's right edge, and is framed with 2 decimals.
    totals.objects.append(
        weight(QStringLiteral("TotalNet"), 100, 3, 30, QStringLiteral("[SUM(XSorgu.INV02_NET_WEIGHT)]"), true));
    ReportObject totalAmount = weight(QStringLiteral("TotalAmount"), 145, 3, 45,
                                      QStringLiteral("[SUM(XSorgu.INV02_NET_WEIGHT * XSorgu.INV02_PRICE)]"), true);
    totalAmount.displayFormat.decimals = 2;
    totalAmount.frameSides = ReportObject::FrameAll;
    totals.objects.append(totalAmount);
    // The issuer line sits at 14 mm, below the totals and inside the 24 mm band.
    totals.objects.append(text(QStringLiteral("Issuer"), 0, 14, 120, 6,
                               QStringLiteral("Issued by: [XSorgu.SYS01_ADI] [XSorgu.SYS01_SOYADI]")));

    Band footer = band(Band::Kind::PageFooter, QStringLiteral("Footer"), 8, {});
    // Page footer with the page number right-aligned in the right-hand 80 mm, in 8 pt.
    ReportObject page =
        text(QStringLiteral("PageNumber"), 110, 1, 80, 6, QStringLiteral("Page [Page] of [TotalPages]"), 8);
    page.hAlign = ReportObject::HAlign::Right;
    footer.objects.append(page);

    tmpl.bands = {header, lines, totals, footer};
    return tmpl;
}

QString SeedTemplates::insertStatements()
{
    // Both templates are built afresh here and their statements joined, the ticket's first.
    return insert(kTicketKey, 31, QStringLiteral("Weighing Ticket"), weighingTicket()) +
        insert(kInvoiceKey, 39, QStringLiteral("Invoice"), invoice());
}

} // namespace report
