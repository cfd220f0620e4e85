/*
 * Prepares a band once for repeated printing: each text-bearing object's content is split into
 * literal and [ ] segments, and its expressions are rewritten by the engine together with the
 * band's aggregate list. During a run, resetAggregates, accumulate or addArguments feed the
 * aggregates row by row. instantiate then evaluates the objects into a BandInstance, and finish
 * later re-evaluates the texts that name Page or TotalPages once those values are known.
 */
#include "report/CompiledBand.h"

#include "report/ExpressionEngine.h"
#include "report/ReportError.h"
#include "report/RichText.h"
#include "report/ScriptFunctionAnswers.h"
#include "report/TextMeasurer.h"

#include <QRegularExpression>

namespace report {

namespace {

bool usesPage(const QString &expression)
{
    // Whole words only, so e.g. PageCount does not mark an object.
    static const QRegularExpression kPageWords(QStringLiteral(R"(\b(Page|TotalPages)\b)"));
    return kPageWords.match(expression).hasMatch();
}

bool hasText(ReportObject::Kind kind)
{
    return kind == ReportObject::Kind::Text || kind == ReportObject::Kind::RichText ||
        kind == ReportObject::Kind::Barcode || kind == ReportObject::Kind::CheckBox;
}

} // namespace

CompiledBand::CompiledBand(const Band &band, const ExpressionEngine &engine) : m_band(&band)
{
    for (const ReportObject &object : band.objects) {
        CompiledObject compiled;
        compiled.object = &object;
        if (hasText(object.kind)) {
            try {
                compiled.segments = BracketText::split(object.text);
                for (BracketText::Segment &segment : compiled.segments) {
                    if (!segment.isExpression)
                        continue;
                    // A single expression naming Page or TotalPages marks the whole object for
                    // re-evaluation in finish.
                    compiled.pageDependent = compiled.pageDependent || usesPage(segment.text);
                    segment.text = engine.rewrite(segment.text, &m_aggregates);
                }
            } catch (const ReportError &e) {
                // Expression errors are rethrown, prefixed with the object's and the band's names.
                throw ReportError(QStringLiteral("%1: %2").arg(where(object), e.message()));
            }
        }
        m_objects.append(compiled);
    }
}

void CompiledBand::resetAggregates()
{
    for (Aggregate &aggregate : m_aggregates)
        aggregate.reset();
}

void CompiledBand::accumulate(ExpressionEngine &engine)
{
    for (int i = 0; i < m_aggregates.size(); ++i)
        m_aggregates[i].add(aggregateArgument(i, engine));
}

QVariantList CompiledBand::aggregateArguments(ExpressionEngine &engine)
{
    QVariantList arguments;
    for (int i = 0; i < m_aggregates.size(); ++i)
        arguments.append(aggregateArgument(i, engine));
    return arguments;
}

void CompiledBand::addArguments(const QVariantList &arguments)
{
    // Takes arguments collected earlier by aggregateArguments, possibly on another row, and stops
    // at the shorter of the two lists.
    for (int i = 0; i < m_aggregates.size() && i < arguments.size(); ++i)
        m_aggregates[i].add(arguments.at(i));
}

QVariant CompiledBand::aggregateArgument(int index, ExpressionEngine &engine) const
{
    const Aggregate &aggregate = m_aggregates.at(index);
    // An empty argument gives a null value, which Aggregate::add counts only for COUNT().
    if (aggregate.argument().isEmpty())
        return {};
    return engine.evaluateRewritten(aggregate.argument(), QStringLiteral("Band %1").arg(m_band->name));
}

BandInstance CompiledBand::instantiate(ExpressionEngine &engine) const
{
    BandInstance instance;
    instance.band = m_band;
    instance.heightMm = m_band->heightMm;
    QVariantList values;
    for (const Aggregate &aggregate : m_aggregates)
        values.append(aggregate.result());
    // The current aggregate results go into the engine before any object is evaluated, so the
    // rewritten expressions can read them.
    engine.setAggregateValues(values);
    for (const CompiledObject &compiled : m_objects) {
        // A cross table's cells are laid out by the run once its rows are known.
        if (compiled.object->kind == ReportObject::Kind::CrossTab)
            continue;
        PreparedItem item;
        item.source = compiled.object;
        item.rectMm = compiled.object->rectMm();
        fill(item, compiled, engine);
        if (compiled.pageDependent)
            instance.pageDependent.append(static_cast<int>(instance.items.size()));
        instance.items.append(item);
        // The band grows to the lowest bottom of its items but never shrinks below its designed
        // height.
        instance.heightMm = std::max(instance.heightMm, item.rectMm.bottom());
    }
    if (!instance.pageDependent.isEmpty())
        instance.aggregateValues = values;
    return instance;
}

void CompiledBand::finish(BandInstance &instance, ExpressionEngine &engine) const
{
    if (instance.pageDependent.isEmpty())
        return;
    engine.setAggregateValues(instance.aggregateValues);
    for (const int index : std::as_const(instance.pageDependent)) {
        PreparedItem &item = instance.items[index];
        for (const CompiledObject &compiled : m_objects) {
            // Items are matched to their compiled object by the source pointer.
            if (compiled.object == item.source)
                fill(item, compiled, engine);
        }
    }
}

void CompiledBand::fill(PreparedItem &item, const CompiledObject &compiled, ExpressionEngine &engine) const
{
    const ReportObject &object = *compiled.object;
    if (!hasText(object.kind))
        return;
    item.text = evaluateText(compiled, engine);
    if (object.kind == ReportObject::Kind::CheckBox) {
        // A check box is ticked from its evaluated text and gets no stretch handling.
        item.checked = ScriptFunctionAnswers::toBoolean(item.text);
        return;
    }
    if (object.kind == ReportObject::Kind::RichText) {
        item.richText = item.text;
        item.text = RichText::plainText(item.richText);
        // Stretching only grows an object: its height becomes the larger of the designed height
        // and the measured content.
        if (object.stretch)
            item.rectMm.setHeight(std::max(object.heightMm, RichText::heightMm(object, item.richText)));
        return;
    }
    if (object.kind == ReportObject::Kind::Text && object.stretch)
        item.rectMm.setHeight(std::max(object.heightMm, TextMeasurer::heightMm(object, item.text)));
}

QString CompiledBand::evaluateText(const CompiledObject &compiled, ExpressionEngine &engine) const
{
    QString text;
    for (const BracketText::Segment &segment : compiled.segments) {
        if (!segment.isExpression) {
            text += segment.text;
            continue;
        }
        const QVariant value = engine.evaluateRewritten(segment.text, where(*compiled.object));
        const QString shown = compiled.object->displayFormat.format(value);
        // Data in rich text is text, never markup.
        text += compiled.object->kind == ReportObject::Kind::RichText ? shown.toHtmlEscaped() : shown;
    }
    return text;
}

QString CompiledBand::where(const ReportObject &object) const
{
    return QStringLiteral("Object \"%1\" in band \"%2\"").arg(object.name, m_band->name);
}

} // namespace report
