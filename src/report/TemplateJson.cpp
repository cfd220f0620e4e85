/*
 * Converts report templates to and from JSON text through one table of Field entries per struct,
 * each giving a key, a getter and a checking setter. writeFields walks a table and emits only the
 * values that differ from a default-constructed struct, unless the field is marked always.
 * readFields starts from that default and sets each key that is present, refusing a wrong type or
 * an out-of-range value with a ReportError that names where the value sits. Nested structs and
 * lists recurse into their own tables and build that location text as they go. write adds the
 * version key; read checks parsing, the version and band child cycles around readFields.
 */
#include "report/TemplateJson.h"

#include "report/ReportError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace report {

namespace {

// Each table pairs an enum value with the name it is written as; choice searches it in both
// directions, and the first matching pair wins.
constexpr std::array kObjectKinds{
    std::pair{ReportObject::Kind::Text, "text"},           std::pair{ReportObject::Kind::Line, "line"},
    std::pair{ReportObject::Kind::Rectangle, "rectangle"}, std::pair{ReportObject::Kind::Picture, "picture"},
    std::pair{ReportObject::Kind::Barcode, "barcode"},     std::pair{ReportObject::Kind::CheckBox, "checkbox"},
    std::pair{ReportObject::Kind::RichText, "richText"},   std::pair{ReportObject::Kind::Gradient, "gradient"},
    std::pair{ReportObject::Kind::CrossTab, "crossTab"},
};
constexpr std::array kGradientDirections{std::pair{ReportObject::GradientDirection::Vertical, "vertical"},
                                         std::pair{ReportObject::GradientDirection::Horizontal, "horizontal"}};
constexpr std::array kFunctions{
    std::pair{Aggregate::Function::Sum, "sum"}, std::pair{Aggregate::Function::Count, "count"},
    std::pair{Aggregate::Function::Min, "min"}, std::pair{Aggregate::Function::Max, "max"},
    std::pair{Aggregate::Function::Avg, "avg"},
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
// Orientation is written as a JSON boolean under the key landscape, not as a name.
constexpr std::array kOrientations{std::pair{PageSettings::Orientation::Portrait, false},
                                   std::pair{PageSettings::Orientation::Landscape, true}};

// Sizes in millimetres. A page of several metres is already no paper any printer takes;
// the limits keep a damaged template from asking the painter for endless pages or memory.
constexpr double kMaxLengthMm = 5000;
// The lower bound for paper sides and the upper bounds for number formats apply when a file is
// read.
constexpr double kMinPaperMm = 10;
constexpr int kMaxDecimals = 20;
constexpr int kMaxSeparatorLength = 8;
constexpr int kMaxPatternLength = 200;

// Example: where "page", key "paperWidth" and problem "must be a number" give the message: page:
// "paperWidth" must be a number.
[[noreturn]] void refuse(const QString &where, const char *key, const QString &problem)
{
    throw ReportError(QStringLiteral("%1: \"%2\" %3").arg(where, QLatin1String(key), problem));
}

// Example: 6000 checked against -5000 to 5000 gives "is 6000; it must lie between -5000 and 5000";
// the shortest formatting prints 0.1 without a tail of digits.
QString outOfRange(double value, double min, double max)
{
    const auto text = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    return QStringLiteral("is %1; it must lie between %2 and %3").arg(text(value), text(min), text(max));
}

// One member of a template struct in the JSON text: its key, how it is written and how it
// is read back and checked. Reading and writing both go through the same table.
template<typename S>
struct Field
{
    const char *key;
    // get turns the member into JSON. set checks the JSON value, stores it or throws ReportError,
    // and uses where to name the enclosing struct in messages.
    std::function<QJsonValue(const S &)> get;
    std::function<void(S &, const QJsonValue &, const QString &where)> set;
    // Written even when it equals the default.
    bool always = false;
};

template<typename S>
using Fields = std::vector<Field<S>>;

template<typename S>
QJsonObject writeFields(const S &value, const Fields<S> &fields)
{
    // Defaults come from a value-initialised struct, so a field is left out when it equals what
    // readFields would leave there anyway, and the missing key reads back as the same value.
    const S fallback{};
    QJsonObject o;
    for (const Field<S> &field : fields) {
        const QJsonValue v = field.get(value);
        // Fields marked always, such as an object's kind, appear even when they hold the default.
        if (field.always || v != field.get(fallback))
            o.insert(QLatin1String(field.key), v);
    }
    return o;
}

template<typename S>
S readFields(const QJsonObject &o, const Fields<S> &fields, const QString &where)
{
    // A key missing from the object keeps its default, and a key not in the table is ignored, so
    // no setter ever sees an unknown key.
    S value{};
    for (const Field<S> &field : fields) {
        const QJsonValue v = o.value(QLatin1String(field.key));
        if (!v.isUndefined())
            field.set(value, v, where);
    }
    return value;
}

template<typename S>
Field<S> number(const char *key, double S::*member, double min, double max)
{
    return {key, [member](const S &s) { return QJsonValue(s.*member); },
            [=](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isDouble())
                    refuse(where, key, QStringLiteral("must be a number"));
                const double d = v.toDouble();
                // The test is written negated so that a NaN, which fails both comparisons, is
                // refused too.
                if (!(d >= min && d <= max))
                    refuse(where, key, outOfRange(d, min, max));
                s.*member = d;
            }};
}

template<typename S>
Field<S> whole(const char *key, int S::*member, int min, int max)
{
    return {key, [member](const S &s) { return QJsonValue(s.*member); },
            [=](S &s, const QJsonValue &v, const QString &where) {
                // Example: 3 and 3.0 are accepted and 2.5 is refused; a non-number reads as 0 here
                // but is still refused by the isDouble test.
                const double d = v.toDouble();
                if (!v.isDouble() || d != std::floor(d))
                    refuse(where, key, QStringLiteral("must be a whole number"));
                if (!(d >= min && d <= max))
                    refuse(where, key, outOfRange(d, min, max));
                // The range check above keeps the cast within int.
                s.*member = static_cast<int>(d);
            }};
}

template<typename S>
Field<S> text(const char *key, QString S::*member, qsizetype maxLength = -1, bool always = false)
{
    return {key, [member](const S &s) { return QJsonValue(s.*member); },
            [=](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isString())
                    refuse(where, key, QStringLiteral("must be a text"));
                // A negative maxLength means no limit.
                if (maxLength >= 0 && v.toString().size() > maxLength)
                    refuse(where, key, QStringLiteral("is longer than %1 characters").arg(maxLength));
                s.*member = v.toString();
            },
            always};
}

template<typename S>
Field<S> flag(const char *key, bool S::*member)
{
    return {key, [member](const S &s) { return QJsonValue(s.*member); },
            [=](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isBool())
                    refuse(where, key, QStringLiteral("must be true or false"));
                s.*member = v.toBool();
            }};
}

// A colour as #AARRGGBB; the empty text is no colour.
template<typename S>
Field<S> color(const char *key, QColor S::*member)
{
    return {key,
            [member](const S &s) {
                const QColor &c = s.*member;
                // An invalid colour is written as an empty string; HexArgb keeps the alpha, so
                // opaque red is written #ffff0000.
                return QJsonValue(c.isValid() ? c.name(QColor::HexArgb) : QString());
            },
            [=](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isString())
                    refuse(where, key, QStringLiteral("must be a colour text"));
                // Only the empty string maps to an invalid colour; any other text that QColor
                // cannot parse is refused.
                const QColor c = v.toString().isEmpty() ? QColor() : QColor::fromString(v.toString());
                if (!v.toString().isEmpty() && !c.isValid())
                    refuse(where, key, QStringLiteral("is not a colour: \"%1\"").arg(v.toString()));
                s.*member = c;
            }};
}

template<typename S>
Field<S> bytes(const char *key, QByteArray S::*member)
{
    return {key, [member](const S &s) { return QJsonValue(QString::fromLatin1((s.*member).toBase64())); },
            [=](S &s, const QJsonValue &v, const QString &where) {
                // Decoding runs before the type test; a non-string gives an empty text here and is
                // then refused by the isString test.
                const auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1());
                if (!v.isString() || !decoded)
                    refuse(where, key, QStringLiteral("must be base64 text"));
                s.*member = *decoded;
            }};
}

// An enumeration written by the names (or flags) of its table.
template<typename S, typename Enum, typename Table>
Field<S> choice(const char *key, Enum S::*member, const Table &table, bool always = false)
{
    // The table is captured by reference; every table is a namespace-level constant, so it
    // outlives the Field.
    return {key,
            [member, &table](const S &s) {
                for (const auto &[value, name] : table) {
                    if (value == s.*member)
                        return QJsonValue(name);
                }
                return QJsonValue();
            },
            [=, &table](S &s, const QJsonValue &v, const QString &where) {
                for (const auto &[value, name] : table) {
                    // Comparing QJsonValues means a name only matches a value of the same JSON
                    // type, so the orientation table accepts only true or false.
                    if (v == QJsonValue(name)) {
                        s.*member = value;
                        return;
                    }
                }
                throw ReportError(QStringLiteral("%1: unknown value \"%2\" for \"%3\"")
                                      .arg(where, v.toVariant().toString(), QLatin1String(key)));
            },
            always};
}

// `what` names the nested struct in messages; empty: it is named as its owner.
template<typename S, typename Sub>
Field<S> nested(const char *key, Sub S::*member, const Fields<Sub> &fields, const QString &what, bool always = false)
{
    // fields is captured by reference; callers pass function-local static tables, which last for
    // the whole program.
    return {key, [member, &fields](const S &s) { return QJsonValue(writeFields(s.*member, fields)); },
            [=, &fields](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isObject())
                    refuse(where, key, QStringLiteral("must be an object"));
                // When what is empty, messages for the nested struct carry the owner's location,
                // as the format inside an object does.
                s.*member = readFields(v.toObject(), fields, what.isEmpty() ? where : what);
            },
            always};
}

// A list of structs; `whereOf` names an element for messages, from its name and the owner's.
template<typename S, typename Sub>
Field<S> list(const char *key, QList<Sub> S::*member, const Fields<Sub> &fields,
              std::function<QString(const QJsonObject &, const QString &owner)> whereOf, bool always = false)
{
    return {key,
            [member, &fields](const S &s) {
                QJsonArray a;
                for (const Sub &element : s.*member)
                    a.append(writeFields(element, fields));
                return QJsonValue(a);
            },
            [=, &fields](S &s, const QJsonValue &v, const QString &where) {
                if (!v.isArray())
                    refuse(where, key, QStringLiteral("must be a list"));
                const QJsonArray a = v.toArray();
                QList<Sub> elements;
                for (qsizetype i = 0; i < a.size(); ++i) {
                    // In the message, entries are numbered from 1.
                    if (!a.at(i).isObject())
                        refuse(where, key,
                               QStringLiteral("holds an entry (number %1) that is not an object").arg(i + 1));
                    const QJsonObject o = a.at(i).toObject();
                    // whereOf builds each element's location from its name key before the element
                    // is read, for example object "Total" in band "Footer".
                    elements.append(readFields(o, fields, whereOf(o, where)));
                }
                s.*member = elements;
            },
            always};
}

QString nameIn(const QJsonObject &o)
{
    // A missing or non-text name gives an empty string, so the location still forms, as object ""
    // in its band.
    return o.value(QStringLiteral("name")).toString();
}

const Fields<DisplayFormat> &formatFields()
{
    // The table is built once on first use; objectFields captures it by reference for its format
    // field, so it must stay static.
    static const Fields<DisplayFormat> kFields = {
        choice("kind", &DisplayFormat::kind, kFormatKinds),
        whole("decimals", &DisplayFormat::decimals, 0, kMaxDecimals),
        text("decimalSeparator", &DisplayFormat::decimalSeparator, kMaxSeparatorLength),
        text("thousandSeparator", &DisplayFormat::thousandSeparator, kMaxSeparatorLength),
        text("pattern", &DisplayFormat::pattern, kMaxPatternLength),
    };
    return kFields;
}

const Fields<ReportObject> &objectFields()
{
    using O = ReportObject;
    // On read, the setters run in this order; the key order of the output is set by QJsonObject,
    // which keeps its keys sorted.
    static const Fields<O> kFields = {
        choice("kind", &O::kind, kObjectKinds, true),
        text("name", &O::name),
        number("x", &O::xMm, -kMaxLengthMm, kMaxLengthMm),
        number("y", &O::yMm, -kMaxLengthMm, kMaxLengthMm),
        number("width", &O::widthMm, 0, kMaxLengthMm),
        number("height", &O::heightMm, 0, kMaxLengthMm),
        text("text", &O::text),
        nested("format", &O::displayFormat, formatFields(), QString()),
        text("font", &O::fontFamily, 200),
        number("fontSize", &O::fontSizePt, 1, 500),
        flag("bold", &O::bold),
        flag("italic", &O::italic),
        flag("underline", &O::underline),
        color("textColor", &O::textColor),
        choice("hAlign", &O::hAlign, kHAligns),
        choice("vAlign", &O::vAlign, kVAligns),
        flag("wordWrap", &O::wordWrap),
        flag("stretch", &O::stretch),
        whole("frameSides", &O::frameSides, 0, O::FrameAll),
        number("frameWidth", &O::frameWidthMm, 0, 100),
        color("frameColor", &O::frameColor),
        color("fillColor", &O::fillColor),
        color("gradientColor", &O::gradientColor),
        choice("gradientDirection", &O::gradientDirection, kGradientDirections),
        number("lineWidth", &O::lineWidthMm, 0, 100),
        bytes("picture", &O::picture),
        whole("symbology", &O::barcodeSymbology, 1, 255),
        flag("barcodeText", &O::barcodeShowText),
        text("crossRows", &O::crossRows),
        text("crossColumns", &O::crossColumns),
        text("crossValue", &O::crossValue),
        choice("crossFunction", &O::crossFunction, kFunctions),
        number("cellWidth", &O::crossCellWidthMm, 1, kMaxLengthMm),
        number("cellHeight", &O::crossCellHeightMm, 1, kMaxLengthMm),
    };
    return kFields;
}

const Fields<Band> &bandFields()
{
    // Kind is always written, so a band's type is never left to the default on read.
    static const Fields<Band> kFields = {
        choice("kind", &Band::kind, kBandKinds, true),
        text("name", &Band::name),
        number("height", &Band::heightMm, 0, kMaxLengthMm),
        text("condition", &Band::condition),
        text("group", &Band::group),
        text("child", &Band::child),
        flag("startNewPage", &Band::startNewPage),
        flag("reprintOnNewPage", &Band::reprintOnNewPage),
        color("fillColor", &Band::fillColor),
        color("gradientColor", &Band::gradientColor),
        choice("gradientDirection", &Band::gradientDirection, kGradientDirections),
        list("objects", &Band::objects, objectFields(),
             [](const QJsonObject &o, const QString &band) {
                 return QStringLiteral("object \"%1\" in %2").arg(nameIn(o), band);
             }),
    };
    return kFields;
}

const Fields<PageSettings> &pageFields()
{
    using P = PageSettings;
    // Paper sides below kMinPaperMm are refused; each margin is checked on its own range, not
    // against the paper size.
    static const Fields<P> kFields = {
        number("paperWidth", &P::paperWidthMm, kMinPaperMm, kMaxLengthMm),
        number("paperHeight", &P::paperHeightMm, kMinPaperMm, kMaxLengthMm),
        choice("landscape", &P::orientation, kOrientations),
        number("leftMargin", &P::leftMarginMm, 0, kMaxLengthMm),
        number("topMargin", &P::topMarginMm, 0, kMaxLengthMm),
        number("rightMargin", &P::rightMarginMm, 0, kMaxLengthMm),
        number("bottomMargin", &P::bottomMarginMm, 0, kMaxLengthMm),
    };
    return kFields;
}

const Fields<ReportTemplate> &templateFields()
{
    // All three top-level keys are always written, so even an empty template carries name, page
    // and bands.
    static const Fields<ReportTemplate> kFields = {
        text("name", &ReportTemplate::name, -1, true),
        nested("page", &ReportTemplate::page, pageFields(), QStringLiteral("page"), true),
        list(
            "bands", &ReportTemplate::bands, bandFields(),
            [](const QJsonObject &o, const QString &) { return QStringLiteral("band \"%1\"").arg(nameIn(o)); }, true),
    };
    return kFields;
}

void checkChildren(const ReportTemplate &tmpl)
{
    // A null string means no band leads back to itself; otherwise the returned band name is
    // reported.
    const QString cycle = tmpl.bandInChildCycle();
    if (!cycle.isNull())
        throw ReportError(QStringLiteral("band \"%1\": its child bands lead back to it").arg(cycle));
}

// Turns the byte offset from QJsonParseError into a position counted from 1; columns count bytes,
// not characters.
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

// This root key holds the format version and sits beside the template's own keys.
constexpr auto kVersionKey = "velmorReport";

} // namespace

QByteArray TemplateJson::write(const ReportTemplate &tmpl)
{
    QJsonObject root = writeFields(tmpl, templateFields());
    // The version is inserted after writeFields, so it is always present even though it is not in
    // the field table.
    root.insert(QLatin1String(kVersionKey), kFormatVersion);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ReportTemplate TemplateJson::read(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("The template does not parse at %1: %2")
                              .arg(lineAndColumn(text, error.offset), error.errorString()));
    // doc.object() gives an empty object for an array document, so take then finds no version and
    // the text is refused below.
    QJsonObject root = doc.object();
    // take removes the version key, so only template keys remain for readFields.
    const QJsonValue version = root.take(QLatin1String(kVersionKey));
    if (!doc.isObject() || !version.isDouble())
        throw ReportError(QStringLiteral("The text is not a report template."));
    // Older or equal versions are read with the current tables; only a newer one is refused, for
    // example version 2 when kFormatVersion is 1.
    if (version.toInt() > kFormatVersion)
        throw ReportError(QStringLiteral("The template has format version %1; this program reads up to %2.")
                              .arg(version.toInt())
                              .arg(kFormatVersion));
    const ReportTemplate tmpl = readFields(root, templateFields(), QStringLiteral("template"));
    // The cycle check needs the whole template, so it runs after every band has been read.
    checkChildren(tmpl);
    return tmpl;
}

} // namespace report
