#include "report/ReportEngine.h"

#include "report/CompiledBand.h"
#include "report/DataSource.h"
#include "report/ExpressionEngine.h"
#include "report/Paginator.h"
#include "report/ReportError.h"

#include <QHash>

#include <deque>
#include <optional>

namespace report {

namespace {

void validate(const ReportTemplate &tmpl)
{
    const QString cycle = tmpl.bandInChildCycle();
    if (!cycle.isNull())
        throw ReportError(QStringLiteral("Band \"%1\": its child bands lead back to it").arg(cycle));
    for (const Band &band : tmpl.bands) {
        if (band.kind == Band::Kind::GroupFooter) {
            const Band *header = tmpl.findBand(band.group);
            if (!header || header->kind != Band::Kind::GroupHeader)
                throw ReportError(
                    QStringLiteral("Band \"%1\": its group header \"%2\" does not exist").arg(band.name, band.group));
        }
        if (band.kind == Band::Kind::GroupHeader && band.condition.trimmed().isEmpty())
            throw ReportError(QStringLiteral("Band \"%1\": the group has no condition").arg(band.name));
        if (!band.child.isEmpty()) {
            const Band *child = tmpl.findBand(band.child);
            if (!child || child->kind != Band::Kind::Child)
                throw ReportError(
                    QStringLiteral("Band \"%1\": its child band \"%2\" does not exist").arg(band.name, band.child));
        }
    }
}

QString conditionText(const QString &condition)
{
    const QString trimmed = condition.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// The state of one run; lives for one prepare() call.
class Run
{
public:
    Run(const ReportTemplate &tmpl, DataSource &data, const ScriptFunctionRegistry *functions,
        const ReportEngine::Checkpoint &checkpoint, const ScriptWatchdog::Budget &budget)
        : m_tmpl(tmpl)
        , m_data(data)
        , m_engine(functions)
        , m_checkpoint(checkpoint)
    {
        m_engine.setBudget(budget);
        m_engine.setFieldNames(data.fieldNames());
        m_engine.setVariable(QStringLiteral("Page"), 0);
        m_engine.setVariable(QStringLiteral("TotalPages"), 0);
        for (const Band &band : tmpl.bands)
            m_compiled.emplace_back(band, m_engine);
        for (CompiledBand &compiled : m_compiled)
            m_byBand.insert(&compiled.band(), &compiled);
        for (const Band *header : tmpl.bandsOf(Band::Kind::GroupHeader)) {
            m_groupHeaders.append(header);
            const Band *footer = nullptr;
            for (const Band *candidate : tmpl.bandsOf(Band::Kind::GroupFooter)) {
                if (candidate->group == header->name)
                    footer = candidate;
            }
            m_groupFooters.append(footer);
        }
        for (const Band &band : tmpl.bands) {
            if (!band.child.isEmpty())
                m_parentOf.insert(tmpl.findBand(band.child), &band);
        }
    }

    PreparedReport run();

private:
    QVariantList readRow() const;
    void printBand(const Band *band, int groupLevel, Paginator::Role role);
    void closeGroups(int fromLevel);
    const Band *scopeOf(const Band *band) const;
    CompiledBand &compiled(const Band *band) { return *m_byBand.value(band); }
    void addPage(const Paginator::Page &placements, int pageIndex, const BandInstance *header,
                 const BandInstance *footer, PreparedReport &report);

    void checkpoint(int rowsDone) const
    {
        if (m_checkpoint)
            m_checkpoint(rowsDone);
    }

    const ReportTemplate &m_tmpl;
    DataSource &m_data;
    ExpressionEngine m_engine;
    const ReportEngine::Checkpoint &m_checkpoint;
    std::deque<CompiledBand> m_compiled;
    QHash<const Band *, CompiledBand *> m_byBand;
    QHash<const Band *, const Band *> m_parentOf;
    QList<const Band *> m_groupHeaders;
    QList<const Band *> m_groupFooters;
    QList<BandInstance> m_instances;
    QList<Paginator::Slot> m_slots;
    QVariantList m_row;
};

QVariantList Run::readRow() const
{
    QVariantList row;
    const int count = static_cast<int>(m_data.fieldNames().size());
    row.reserve(count);
    for (int i = 0; i < count; ++i)
        row.append(m_data.value(i));
    return row;
}

const Band *Run::scopeOf(const Band *band) const
{
    while (m_parentOf.contains(band))
        band = m_parentOf.value(band);
    return band;
}

void Run::printBand(const Band *band, int groupLevel, Paginator::Role role)
{
    for (; band; band = band->child.isEmpty() ? nullptr : m_tmpl.findBand(band->child)) {
        BandInstance instance = compiled(band).instantiate(m_engine);
        instance.groupLevel = groupLevel;
        if (!instance.pageDependent.isEmpty())
            instance.row = m_row;
        m_slots.append({instance.heightMm, role, std::max(groupLevel, 0), band->startNewPage, band->reprintOnNewPage});
        m_instances.append(std::move(instance));
        role = Paginator::Role::Plain;
    }
}

void Run::closeGroups(int fromLevel)
{
    for (int level = static_cast<int>(m_groupHeaders.size()) - 1; level >= fromLevel; --level) {
        if (m_groupFooters.at(level)) {
            printBand(m_groupFooters.at(level), level, Paginator::Role::GroupFooter);
            continue;
        }
        // A group without footer still ends here, so its header is no longer repeated.
        m_slots.append({0, Paginator::Role::GroupFooter, level, false, false});
        m_instances.append(BandInstance{});
    }
}

PreparedReport Run::run()
{
    const Band *pageHeader = m_tmpl.firstBand(Band::Kind::PageHeader);
    const Band *pageFooter = m_tmpl.firstBand(Band::Kind::PageFooter);
    const Band *master = m_tmpl.firstBand(Band::Kind::MasterData);
    QList<CompiledBand *> reportScope;
    QList<CompiledBand *> pageScope;
    QHash<int, QList<CompiledBand *>> groupScope;
    for (CompiledBand &band : m_compiled) {
        if (!band.hasAggregates())
            continue;
        const Band *scope = scopeOf(&band.band());
        if (scope->kind == Band::Kind::PageHeader || scope->kind == Band::Kind::PageFooter)
            pageScope.append(&band);
        else if (scope->kind == Band::Kind::GroupFooter)
            groupScope[static_cast<int>(m_groupFooters.indexOf(scope))].append(&band);
        else
            reportScope.append(&band);
    }

    m_data.first();
    if (!m_data.atEnd()) {
        m_row = readRow();
        m_engine.setRow(m_row);
    }
    printBand(m_tmpl.firstBand(Band::Kind::ReportTitle), -1, Paginator::Role::Plain);

    QVariantList groupValues;
    bool started = false;
    QVariantList lastRow;
    int rowsDone = 0;
    while (!m_data.atEnd()) {
        checkpoint(rowsDone++);
        m_row = readRow();
        m_engine.setRow(m_row);
        QVariantList values;
        for (const Band *header : std::as_const(m_groupHeaders))
            values.append(
                m_engine.evaluate(conditionText(header->condition), QStringLiteral("Band \"%1\"").arg(header->name)));
        int changed = 0;
        if (started) {
            changed = static_cast<int>(m_groupHeaders.size());
            for (int i = 0; i < m_groupHeaders.size(); ++i) {
                if (values.at(i) != groupValues.at(i)) {
                    changed = i;
                    break;
                }
            }
            if (changed < m_groupHeaders.size()) {
                std::swap(m_row, lastRow);
                m_engine.setRow(m_row);
                closeGroups(changed);
                std::swap(m_row, lastRow);
                m_engine.setRow(m_row);
            }
        }
        for (int level = changed; level < m_groupHeaders.size(); ++level) {
            for (CompiledBand *band : groupScope.value(level))
                band->resetAggregates();
            printBand(m_groupHeaders.at(level), level, Paginator::Role::GroupHeader);
        }
        for (CompiledBand *band : std::as_const(reportScope))
            band->accumulate(m_engine);
        for (auto it = groupScope.begin(); it != groupScope.end(); ++it) {
            for (CompiledBand *band : std::as_const(it.value()))
                band->accumulate(m_engine);
        }
        if (master) {
            const qsizetype first = m_instances.size();
            printBand(master, -1, Paginator::Role::Plain);
            m_instances[first].row = m_row;
            for (CompiledBand *band : std::as_const(pageScope))
                m_instances[first].pageAggregateArguments.append(band->aggregateArguments(m_engine));
        }
        groupValues = values;
        lastRow = m_row;
        started = true;
        m_data.next();
    }
    if (started)
        closeGroups(0);
    printBand(m_tmpl.firstBand(Band::Kind::ReportSummary), -1, Paginator::Role::Plain);

    // Page bands are instantiated per page below; here only their heights count.
    const PageSettings &page = m_tmpl.page;
    Paginator::Frame frame{page.bodyHeightMm(), pageHeader ? pageHeader->heightMm : 0,
                           pageFooter ? pageFooter->heightMm : 0};
    const QList<Paginator::Page> pages = Paginator::paginate(frame, m_slots);

    PreparedReport report;
    for (int p = 0; p < pages.size(); ++p) {
        checkpoint(rowsDone);
        m_engine.setVariable(QStringLiteral("Page"), p + 1);
        m_engine.setVariable(QStringLiteral("TotalPages"), static_cast<int>(pages.size()));
        const BandInstance *firstData = nullptr;
        const BandInstance *lastData = nullptr;
        for (const Paginator::Placement &placement : pages.at(p)) {
            const BandInstance &instance = m_instances.at(placement.slot);
            if (instance.band == master && !placement.reprinted) {
                firstData = firstData ? firstData : &instance;
                lastData = &instance;
            }
        }
        for (int b = 0; b < pageScope.size(); ++b) {
            pageScope.at(b)->resetAggregates();
            for (const Paginator::Placement &placement : pages.at(p)) {
                const BandInstance &instance = m_instances.at(placement.slot);
                if (instance.band == master && !placement.reprinted)
                    pageScope.at(b)->addArguments(instance.pageAggregateArguments.at(b));
            }
        }
        std::optional<BandInstance> header;
        std::optional<BandInstance> footer;
        if (pageHeader) {
            m_engine.setRow(firstData ? firstData->row : m_row);
            header = compiled(pageHeader).instantiate(m_engine);
        }
        if (pageFooter) {
            m_engine.setRow(lastData ? lastData->row : m_row);
            footer = compiled(pageFooter).instantiate(m_engine);
        }
        addPage(pages.at(p), p, header ? &*header : nullptr, footer ? &*footer : nullptr, report);
    }
    return report;
}

void Run::addPage(const Paginator::Page &placements, int pageIndex, const BandInstance *header,
                  const BandInstance *footer, PreparedReport &report)
{
    const PageSettings &settings = m_tmpl.page;
    PreparedPage page;
    page.sizeMm = settings.pageSizeMm();
    const double left = settings.leftMarginMm;
    const double top = settings.topMarginMm;
    auto put = [&](const BandInstance &instance, double y) {
        for (PreparedItem item : instance.items) {
            item.rectMm.translate(left, top + y);
            page.items.append(item);
        }
    };
    if (header)
        put(*header, 0);
    for (const Paginator::Placement &placement : placements) {
        BandInstance &instance = m_instances[placement.slot];
        if (!instance.pageDependent.isEmpty()) {
            m_engine.setRow(instance.row);
            compiled(instance.band).finish(instance, m_engine);
        }
        put(instance, placement.yMm);
        if (instance.band && instance.band->kind == Band::Kind::GroupHeader && !placement.reprinted) {
            const auto text = std::find_if(instance.items.cbegin(), instance.items.cend(),
                                           [](const PreparedItem &item) { return !item.text.isEmpty(); });
            report.outline.append({instance.groupLevel,
                                   text == instance.items.cend() ? instance.band->name : text->text, pageIndex,
                                   top + placement.yMm});
        }
    }
    if (footer)
        put(*footer, settings.bodyHeightMm() - footer->band->heightMm);
    report.pages.append(page);
}

} // namespace

ReportEngine::ReportEngine(const ScriptFunctionRegistry *functions) : m_functions(functions)
{}

PreparedReport ReportEngine::prepare(const ReportTemplate &tmpl, DataSource &data) const
{
    auto kept = std::make_shared<const ReportTemplate>(tmpl);
    validate(*kept);
    Run run(*kept, data, m_functions, m_checkpoint, m_budget);
    PreparedReport report = run.run();
    report.tmpl = kept;
    return report;
}

} // namespace report
