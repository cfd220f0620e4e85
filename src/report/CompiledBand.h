#pragma once

#include "report/Aggregate.h"
#include "report/Band.h"
#include "report/BandInstance.h"
#include "report/BracketText.h"

#include <QList>

namespace report {

class ExpressionEngine;

// A band with its expressions prepared for the script engine and its aggregates, turned
// into band instances row by row.
class CompiledBand
{
public:
    // Throws ReportError naming the band and object of a text that does not parse.
    CompiledBand(const Band &band, const ExpressionEngine &engine);

    const Band &band() const { return *m_band; }
    bool hasAggregates() const { return !m_aggregates.isEmpty(); }

    void resetAggregates();
    // Adds the current row to every aggregate of the band.
    void accumulate(ExpressionEngine &engine);
    // The aggregates' arguments on the current row, to be added later with addArguments.
    QVariantList aggregateArguments(ExpressionEngine &engine);
    void addArguments(const QVariantList &arguments);

    BandInstance instantiate(ExpressionEngine &engine) const;
    // Evaluates the page-dependent texts again once Page and TotalPages are known.
    void finish(BandInstance &instance, ExpressionEngine &engine) const;

private:
    struct CompiledObject
    {
        const ReportObject *object = nullptr;
        QList<BracketText::Segment> segments; // expressions already rewritten
        bool pageDependent = false;
    };

    QString evaluateText(const CompiledObject &compiled, ExpressionEngine &engine) const;
    void fill(PreparedItem &item, const CompiledObject &compiled, ExpressionEngine &engine) const;
    QVariant aggregateArgument(int index, ExpressionEngine &engine) const;
    QString where(const ReportObject &object) const;

    const Band *m_band;
    QList<CompiledObject> m_objects;
    QList<Aggregate> m_aggregates;
};

} // namespace report
