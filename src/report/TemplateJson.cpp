#include "report/TemplateJson.h"

#include "report/ReportError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace report {

namespace {

constexpr std::array kObjectKinds{
    std::pair{ReportObject::Kind::Text, "text"},           std::pair{ReportObject::Kind::Line, "line"},
    std::pair{ReportObject::Kind::Rectangle, "rectangle"}, std::pair{ReportObject::Kind::Picture, "picture"},
    std::pair{ReportObject::Kind::Barcode, "barcode"},     std::pair{ReportObject::Kind::CheckBox, "checkbox"},
};
constexpr std::array kBandKinds{
    std::pair{Band::Kind::ReportTitle, "reportTitle"},     std::pair{Band::Kind::PageHeader, "pageHeader"},
    std::pair{Band::Kind::GroupHeader, "groupHeader"},     std::pair{Band::Kind::MasterData, "masterData"},
    std::pair{Band::Kind::GroupFooter, "groupFooter"},     std::pair{Band::Kind::PageFooter, "pageFooter"},
    std::pair{Band::Kind::ReportSummary, "reportSummary"}, std::pair{Band::Kind::Child, "child"},
};
constexpr std::array kHAligns{std::pair{ReportObject::HAlign::Left, "left"},
                              std::pair{ReportObject::HAlign::Center, "center"},
                              std::pair{ReportObject::HAlign::Right, "right"}};
constexpr std::array kVAligns{std::pair{ReportObject::VAlign::Top, "top"},
                              std::pair{ReportObject::VAlign::Middle, "middle"},
                              std::pair{ReportObject::VAlign::Bottom, "bottom"}};
constexpr std::array kFormatKinds{std::pair{DisplayFormat::Kind::None, "none"},
                                  std::pair{DisplayFormat::Kind::Number, "number"},
                                  std::pair{DisplayFormat::Kind::DateTime, "dateTime"}};

template<typename Table, typename Enum>
QString nameOf(const Table &table, Enum value)
{
    for (const auto &[v, n] : table) {
        if (v == value)
            return QString::fromLatin1(n);
    }
    return {};
}

template<typename Table>
auto valueOf(const Table &table, const QString &name, const QString &where)
{
    for (const auto &[v, n] : table) {
        if (name == QLatin1String(n))
            return v;
    }
    throw ReportError(QStringLiteral("%1: unknown value \"%2\"").arg(where, name));
}

// Writes a member only when it differs from the default object's.
class Writer
{
public:
    explicit Writer(QJsonObject &out) : m_out(out) {}
    template<typename T>
    void put(const char *key, const T &value, const T &fallback)
    {
        if (!(value == fallback))
            m_out.insert(QLatin1String(key), toJson(value));
    }

private:
    static QJsonValue toJson(const QString &v) { return v; }
    static QJsonValue toJson(double v) { return v; }
    static QJsonValue toJson(int v) { return v; }
    static QJsonValue toJson(bool v) { return v; }
    static QJsonValue toJson(const QColor &v) { return v.isValid() ? v.name(QColor::HexArgb) : QString(); }
    static QJsonValue toJson(const QByteArray &v) { return QString::fromLatin1(v.toBase64()); }
    QJsonObject &m_out;
};

QColor colorOf(const QJsonValue &v, const QColor &fallback)
{
    if (!v.isString())
        return fallback;
    const QString s = v.toString();
    return s.isEmpty() ? QColor() : QColor::fromString(s);
}

QJsonObject writeFormat(const DisplayFormat &f)
{
    const DisplayFormat d;
    QJsonObject o;
    Writer w(o);
    if (f.kind != d.kind)
        o.insert(QStringLiteral("kind"), nameOf(kFormatKinds, f.kind));
    w.put("decimals", f.decimals, d.decimals);
    w.put("decimalSeparator", f.decimalSeparator, d.decimalSeparator);
    w.put("thousandSeparator", f.thousandSeparator, d.thousandSeparator);
    w.put("pattern", f.pattern, d.pattern);
    return o;
}

DisplayFormat readFormat(const QJsonObject &o, const QString &where)
{
    DisplayFormat f;
    if (o.contains(QStringLiteral("kind")))
        f.kind = valueOf(kFormatKinds, o.value(QStringLiteral("kind")).toString(), where);
    f.decimals = o.value(QStringLiteral("decimals")).toInt(f.decimals);
    f.decimalSeparator = o.value(QStringLiteral("decimalSeparator")).toString(f.decimalSeparator);
    f.thousandSeparator = o.value(QStringLiteral("thousandSeparator")).toString(f.thousandSeparator);
    f.pattern = o.value(QStringLiteral("pattern")).toString(f.pattern);
    return f;
}

QJsonObject writeObject(const ReportObject &obj)
{
    const ReportObject d;
    QJsonObject o;
    o.insert(QStringLiteral("kind"), nameOf(kObjectKinds, obj.kind));
    Writer w(o);
    w.put("name", obj.name, d.name);
    w.put("x", obj.xMm, d.xMm);
    w.put("y", obj.yMm, d.yMm);
    w.put("width", obj.widthMm, d.widthMm);
    w.put("height", obj.heightMm, d.heightMm);
    w.put("text", obj.text, d.text);
    if (!(obj.displayFormat == d.displayFormat))
        o.insert(QStringLiteral("format"), writeFormat(obj.displayFormat));
    w.put("font", obj.fontFamily, d.fontFamily);
    w.put("fontSize", obj.fontSizePt, d.fontSizePt);
    w.put("bold", obj.bold, d.bold);
    w.put("italic", obj.italic, d.italic);
    w.put("underline", obj.underline, d.underline);
    w.put("textColor", obj.textColor, d.textColor);
    if (obj.hAlign != d.hAlign)
        o.insert(QStringLiteral("hAlign"), nameOf(kHAligns, obj.hAlign));
    if (obj.vAlign != d.vAlign)
        o.insert(QStringLiteral("vAlign"), nameOf(kVAligns, obj.vAlign));
    w.put("wordWrap", obj.wordWrap, d.wordWrap);
    w.put("stretch", obj.stretch, d.stretch);
    w.put("frameSides", obj.frameSides, d.frameSides);
    w.put("frameWidth", obj.frameWidthMm, d.frameWidthMm);
    w.put("frameColor", obj.frameColor, d.frameColor);
    w.put("fillColor", obj.fillColor, d.fillColor);
    w.put("lineWidth", obj.lineWidthMm, d.lineWidthMm);
    w.put("picture", obj.picture, d.picture);
    w.put("symbology", obj.barcodeSymbology, d.barcodeSymbology);
    w.put("barcodeText", obj.barcodeShowText, d.barcodeShowText);
    return o;
}

ReportObject readObject(const QJsonObject &o, const QString &bandName)
{
    ReportObject obj;
    obj.name = o.value(QStringLiteral("name")).toString();
    const QString where = QStringLiteral("object \"%1\" in band \"%2\"").arg(obj.name, bandName);
    obj.kind = valueOf(kObjectKinds, o.value(QStringLiteral("kind")).toString(), where);
    obj.xMm = o.value(QStringLiteral("x")).toDouble(obj.xMm);
    obj.yMm = o.value(QStringLiteral("y")).toDouble(obj.yMm);
    obj.widthMm = o.value(QStringLiteral("width")).toDouble(obj.widthMm);
    obj.heightMm = o.value(QStringLiteral("height")).toDouble(obj.heightMm);
    obj.text = o.value(QStringLiteral("text")).toString();
    obj.displayFormat = readFormat(o.value(QStringLiteral("format")).toObject(), where);
    obj.fontFamily = o.value(QStringLiteral("font")).toString(obj.fontFamily);
    obj.fontSizePt = o.value(QStringLiteral("fontSize")).toDouble(obj.fontSizePt);
    obj.bold = o.value(QStringLiteral("bold")).toBool(obj.bold);
    obj.italic = o.value(QStringLiteral("italic")).toBool(obj.italic);
    obj.underline = o.value(QStringLiteral("underline")).toBool(obj.underline);
    obj.textColor = colorOf(o.value(QStringLiteral("textColor")), obj.textColor);
    if (o.contains(QStringLiteral("hAlign")))
        obj.hAlign = valueOf(kHAligns, o.value(QStringLiteral("hAlign")).toString(), where);
    if (o.contains(QStringLiteral("vAlign")))
        obj.vAlign = valueOf(kVAligns, o.value(QStringLiteral("vAlign")).toString(), where);
    obj.wordWrap = o.value(QStringLiteral("wordWrap")).toBool(obj.wordWrap);
    obj.stretch = o.value(QStringLiteral("stretch")).toBool(obj.stretch);
    obj.frameSides = o.value(QStringLiteral("frameSides")).toInt(obj.frameSides);
    obj.frameWidthMm = o.value(QStringLiteral("frameWidth")).toDouble(obj.frameWidthMm);
    obj.frameColor = colorOf(o.value(QStringLiteral("frameColor")), obj.frameColor);
    obj.fillColor = colorOf(o.value(QStringLiteral("fillColor")), obj.fillColor);
    obj.lineWidthMm = o.value(QStringLiteral("lineWidth")).toDouble(obj.lineWidthMm);
    obj.picture = QByteArray::fromBase64(o.value(QStringLiteral("picture")).toString().toLatin1());
    obj.barcodeSymbology = o.value(QStringLiteral("symbology")).toInt(obj.barcodeSymbology);
    obj.barcodeShowText = o.value(QStringLiteral("barcodeText")).toBool(obj.barcodeShowText);
    return obj;
}

QJsonObject writeBand(const Band &band)
{
    const Band d;
    QJsonObject o;
    o.insert(QStringLiteral("kind"), nameOf(kBandKinds, band.kind));
    Writer w(o);
    w.put("name", band.name, d.name);
    w.put("height", band.heightMm, d.heightMm);
    w.put("condition", band.condition, d.condition);
    w.put("group", band.group, d.group);
    w.put("child", band.child, d.child);
    w.put("startNewPage", band.startNewPage, d.startNewPage);
    w.put("reprintOnNewPage", band.reprintOnNewPage, d.reprintOnNewPage);
    QJsonArray objects;
    for (const ReportObject &obj : band.objects)
        objects.append(writeObject(obj));
    if (!objects.isEmpty())
        o.insert(QStringLiteral("objects"), objects);
    return o;
}

Band readBand(const QJsonObject &o)
{
    Band band;
    band.name = o.value(QStringLiteral("name")).toString();
    band.kind =
        valueOf(kBandKinds, o.value(QStringLiteral("kind")).toString(), QStringLiteral("band \"%1\"").arg(band.name));
    band.heightMm = o.value(QStringLiteral("height")).toDouble(band.heightMm);
    band.condition = o.value(QStringLiteral("condition")).toString();
    band.group = o.value(QStringLiteral("group")).toString();
    band.child = o.value(QStringLiteral("child")).toString();
    band.startNewPage = o.value(QStringLiteral("startNewPage")).toBool();
    band.reprintOnNewPage = o.value(QStringLiteral("reprintOnNewPage")).toBool();
    for (const QJsonValue &v : o.value(QStringLiteral("objects")).toArray())
        band.objects.append(readObject(v.toObject(), band.name));
    return band;
}

QString lineAndColumn(const QByteArray &text, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text.at(i) == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

QByteArray TemplateJson::write(const ReportTemplate &tmpl)
{
    QJsonObject root;
    root.insert(QStringLiteral("velmorReport"), kFormatVersion);
    root.insert(QStringLiteral("name"), tmpl.name);
    const PageSettings d;
    const PageSettings &p = tmpl.page;
    QJsonObject page;
    Writer w(page);
    w.put("paperWidth", p.paperWidthMm, d.paperWidthMm);
    w.put("paperHeight", p.paperHeightMm, d.paperHeightMm);
    w.put("landscape", p.orientation == PageSettings::Orientation::Landscape, false);
    w.put("leftMargin", p.leftMarginMm, d.leftMarginMm);
    w.put("topMargin", p.topMarginMm, d.topMarginMm);
    w.put("rightMargin", p.rightMarginMm, d.rightMarginMm);
    w.put("bottomMargin", p.bottomMarginMm, d.bottomMarginMm);
    root.insert(QStringLiteral("page"), page);
    QJsonArray bands;
    for (const Band &band : tmpl.bands)
        bands.append(writeBand(band));
    root.insert(QStringLiteral("bands"), bands);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ReportTemplate TemplateJson::read(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("The template does not parse at %1: %2")
                              .arg(lineAndColumn(text, error.offset), error.errorString()));
    const QJsonObject root = doc.object();
    const QJsonValue version = root.value(QStringLiteral("velmorReport"));
    if (!doc.isObject() || !version.isDouble())
        throw ReportError(QStringLiteral("The text is not a report template."));
    if (version.toInt() > kFormatVersion)
        throw ReportError(QStringLiteral("The template has format version %1; this program reads up to %2.")
                              .arg(version.toInt())
                              .arg(kFormatVersion));
    ReportTemplate tmpl;
    tmpl.name = root.value(QStringLiteral("name")).toString();
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    PageSettings &p = tmpl.page;
    p.paperWidthMm = page.value(QStringLiteral("paperWidth")).toDouble(p.paperWidthMm);
    p.paperHeightMm = page.value(QStringLiteral("paperHeight")).toDouble(p.paperHeightMm);
    if (page.value(QStringLiteral("landscape")).toBool())
        p.orientation = PageSettings::Orientation::Landscape;
    p.leftMarginMm = page.value(QStringLiteral("leftMargin")).toDouble(p.leftMarginMm);
    p.topMarginMm = page.value(QStringLiteral("topMargin")).toDouble(p.topMarginMm);
    p.rightMarginMm = page.value(QStringLiteral("rightMargin")).toDouble(p.rightMarginMm);
    p.bottomMarginMm = page.value(QStringLiteral("bottomMargin")).toDouble(p.bottomMarginMm);
    for (const QJsonValue &v : root.value(QStringLiteral("bands")).toArray())
        tmpl.bands.append(readBand(v.toObject()));
    return tmpl;
}

} // namespace report
