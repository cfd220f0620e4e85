/*
 * Turns a report template and a data source into prepared pages. prepare() copies and validates
 * the template, then a Run compiles every band against one ExpressionEngine and walks the rows
 * once. Along the way it emits band instances with matching paginator slots (title, group headers
 * and footers on condition changes, one master instance per row, summary) and feeds aggregates and
 * cross tables. Once Paginator has split the slots into pages, each page's header and footer are
 * instantiated with that page's Page and TotalPages values and its page-scoped aggregates. Items
 * are then shifted by the margins into PreparedPage items. m_instances and m_slots share indices,
 * so every appended instance needs a slot at the same position.
 */
#include "report/ReportEngine.h"

#include "report/CompiledBand.h"
#include "report/CrossTable.h"
#include "report/DataSource.h"
#include "report/ExpressionEngine.h"
#include "report/Paginator.h"
#include "report/ReportError.h"

#include <QHash>

#include <deque>
#include <optional>

namespace report {

namespace {

// Rejects a template the run could not walk, throwing at the first problem in band order: a
// child-band cycle, a group footer naming no group header, a group header without condition, or a
// child reference that names no band of kind Child.
void validate(const ReportTemplate &tmpl)
{
    // A null string means no cycle; this check comes first so the child-following loops in
    // printBand and scopeOf always end.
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
        // A condition of only blanks counts as missing, since run() evaluates every header's
        // condition on every row.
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

// Strips one pair of outer brackets so that a bracketed condition and a bare one give the same
// expression, e.g. " [Amount] " gives "Amount".
QString conditionText(const QString &condition)
{
    const QString trimmed = condition.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// Prefix for error messages, e.g. Object "Total" in band "Summary".
QString objectWhere(const ReportObject &object, const Band &band)
{
    return QStringLiteral("Object \"%1\" in band \"%2\"").arg(object.name, band.name);
}

// The text objects a cross table's cells are drawn with, after the table's own font.
ReportObject cellStyle(const ReportObject &table, CrossTable::Role role)
{
    ReportObject style;
    style.name = table.name;
    style.fontFamily = table.fontFamily;
    style.fontSizePt = table.fontSizePt;
    style.italic = table.italic;
    style.textColor = table.textColor;
    style.frameSides = ReportObject::FrameAll;
    style.frameWidthMm = table.frameWidthMm;
    style.frameColor = table.frameColor;
    style.vAlign = ReportObject::VAlign::Middle;
    style.wordWrap = false;
    // Headings and totals are always bold; value cells are bold only when the table itself is.
    style.bold = table.bold || role != CrossTable::Role::Value;
    const bool heading = role == CrossTable::Role::ColumnHeading || role == CrossTable::Role::RowHeading;
    style.hAlign = role == CrossTable::Role::ColumnHeading ? ReportObject::HAlign::Center
        : role == CrossTable::Role::RowHeading             ? ReportObject::HAlign::Left
                                                           : ReportObject::HAlign::Right;
    if (heading) {
        // Heading cells take the table's fill, or light grey when it has none; value and total
        // cells stay unfilled.
        style.fillColor = table.fillColor.isValid() ? table.fillColor : QColor(230, 230, 230);
        style.gradientColor = table.gradientColor;
        style.gradientDirection = table.gradientDirection;
    }
    return style;
}

// The state of one run; lives for one prepare() call.
class Run
{
public:
    // Compiles every band once, pairs each group header with its footer, maps each child band to
    // its parent, builds a gradient background object for each filled band and compiles the cross
    // tables; it then works out the height left for body bands once the page header and footer are
    // taken from the page body.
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
        // The two lists stay index-aligned: level i is the i-th group header and its footer, or
        // null when it has none; if several footers name one group, the last wins.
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
        for (const Band &band : tmpl.bands) {
            if (band.fillColor.isValid()) {
                ReportObject background;
                background.kind = ReportObject::Kind::Gradient;
                background.name = band.name;
                background.fillColor = band.fillColor;
                background.gradientColor = band.gradientColor;
                background.gradientDirection = band.gradientDirection;
                // Derived objects live in a shared deque that the PreparedReport keeps, so items
                // pointing at them stay valid after the run.
                m_backgrounds.insert(&band, &m_derived->emplace_back(background));
            }
            for (const ReportObject &object : band.objects) {
                if (object.kind == ReportObject::Kind::CrossTab)
                    m_crosses.push_back(compileCross(band, object));
            }
        }
        const Band *pageHeader = tmpl.firstBand(Band::Kind::PageHeader);
        const Band *pageFooter = tmpl.firstBand(Band::Kind::PageFooter);
        // For example, a 277 mm body with a 15 mm page header and a 10 mm page footer leaves 252
        // mm for cross-table pieces.
        m_freeHeightMm = tmpl.page.bodyHeightMm() - (pageHeader ? pageHeader->heightMm : 0) -
            (pageFooter ? pageFooter->heightMm : 0);
    }

    PreparedReport run();

private:
    // A cross table with its rewritten expressions and cell styles, so that each row only has to
    // evaluate them.
    struct Cross
    {
        CrossTable table;
        const Band *band;
        QString rows;
        QString columns;
        QString value;
        // Indexed by static_cast<int>(role); each points into m_derived.
        const ReportObject *styles[4];
        // The group whose start empties the table; -1: it covers the whole report.
        int groupLevel = -1;
    };

    Cross compileCross(const Band &band, const ReportObject &object);
    void addToCrosses();
    // Puts the band's cross tables into the instance; the pieces that do not fit on a page
    // come back as instances of their own.
    QList<BandInstance> layOutCrosses(const Band *band, BandInstance &instance) const;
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
    // Refers to the engine's own callback, which outlives the Run since the Run exists only inside
    // prepare().
    const ReportEngine::Checkpoint &m_checkpoint;
    std::deque<CompiledBand> m_compiled;
    QHash<const Band *, CompiledBand *> m_byBand;
    // Child band to the band that names it as child.
    QHash<const Band *, const Band *> m_parentOf;
    QList<const Band *> m_groupHeaders;
    QList<const Band *> m_groupFooters;
    // Parallel lists: slot i gives the Paginator the height and role of instance i, and placements
    // refer back by that index.
    QList<BandInstance> m_instances;
    QList<Paginator::Slot> m_slots;
    QVariantList m_row;
    std::shared_ptr<std::deque<ReportObject>> m_derived = std::make_shared<std::deque<ReportObject>>();
    QHash<const Band *, const ReportObject *> m_backgrounds;
    std::deque<Cross> m_crosses;
    double m_freeHeightMm = 0;
};

// Row and column expressions are required, the value expression is optional; rewrite errors are
// thrown again with the object and band prefixed.
Run::Cross Run::compileCross(const Band &band, const ReportObject &object)
{
    const QString where = objectWhere(object, band);
    if (conditionText(object.crossRows).isEmpty() || conditionText(object.crossColumns).isEmpty())
        throw ReportError(QStringLiteral("%1: the cross table needs a row and a column expression").arg(where));
    Cross cross{CrossTable(object), &band, {}, {}, {}, {}};
    try {
        cross.rows = m_engine.rewrite(conditionText(object.crossRows));
        cross.columns = m_engine.rewrite(conditionText(object.crossColumns));
        if (!conditionText(object.crossValue).isEmpty())
            cross.value = m_engine.rewrite(conditionText(object.crossValue));
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("%1: %2").arg(where, e.message()));
    }
    // One derived style per role, stored in m_derived so that prepared items can point at it.
    for (const CrossTable::Role role : {CrossTable::Role::ColumnHeading, CrossTable::Role::RowHeading,
                                        CrossTable::Role::Value, CrossTable::Role::Total})
        cross.styles[static_cast<int>(role)] = &m_derived->emplace_back(cellStyle(object, role));
    return cross;
}

// Called once per row, after the aggregates, adding the current row to every cross table whatever
// band it sits in; group-level resets happen in run().
void Run::addToCrosses()
{
    for (Cross &cross : m_crosses) {
        const QString where = objectWhere(cross.table.object(), *cross.band);
        // Without a value expression the cells count rows.
        const QVariant value = cross.value.isEmpty() ? QVariant(1) : m_engine.evaluateRewritten(cross.value, where);
        cross.table.add(m_engine.evaluateRewritten(cross.rows, where), m_engine.evaluateRewritten(cross.columns, where),
                        value);
    }
}

QList<BandInstance> Run::layOutCrosses(const Band *band, BandInstance &instance) const
{
    QList<BandInstance> continued;
    for (const Cross &cross : m_crosses) {
        if (cross.band != band)
            continue;
        const ReportObject &object = cross.table.object();
        // The first piece may use the room to the right of and below the object's position, e.g. a
        // 190 mm body with the object at x 10 gives 180 mm.
        const QList<CrossTable::Piece> pieces =
            cross.table.pieces(m_tmpl.page.bodyWidthMm() - object.xMm, m_freeHeightMm - object.yMm);
        for (int i = 0; i < pieces.size(); ++i) {
            // Continuation pieces start at the top of their own instance, so only the first piece
            // is offset by yMm.
            const QPointF at(object.xMm, i == 0 ? object.yMm : 0);
            BandInstance &target = i == 0 ? instance : continued.emplace_back();
            for (const CrossTable::Cell &cell : pieces.at(i).cells) {
                PreparedItem item;
                item.source = cross.styles[static_cast<int>(cell.role)];
                item.rectMm = cell.rectMm.translated(at);
                item.text = cell.text;
                target.items.append(item);
            }
            // The instance grows to hold the table but never shrinks below its existing height.
            target.heightMm = std::max(target.heightMm, at.y() + pieces.at(i).heightMm);
        }
    }
    return continued;
}

// Copies each field of the data source's current row by index, in fieldNames order, so the row can
// be set on the engine again later.
QVariantList Run::readRow() const
{
    QVariantList row;
    const int count = static_cast<int>(m_data.fieldNames().size());
    row.reserve(count);
    for (int i = 0; i < count; ++i)
        row.append(m_data.value(i));
    return row;
}

// Follows parent links up to the band that starts the chain, so a child band's aggregates share
// its parent's scope; the loop ends because validate rejected cycles.
const Band *Run::scopeOf(const Band *band) const
{
    while (m_parentOf.contains(band))
        band = m_parentOf.value(band);
    return band;
}

// Instantiates the band and then each child in turn, appending an instance and a slot for each,
// plus Plain slots for cross-table pieces that spill over; only the first band of the chain keeps
// the given role.
void Run::printBand(const Band *band, int groupLevel, Paginator::Role role)
{
    for (; band; band = band->child.isEmpty() ? nullptr : m_tmpl.findBand(band->child)) {
        BandInstance instance = compiled(band).instantiate(m_engine);
        instance.groupLevel = groupLevel;
        // Page-dependent instances keep their row so addPage can finish them with it once page
        // numbers are known.
        if (!instance.pageDependent.isEmpty())
            instance.row = m_row;
        const QList<BandInstance> continued = layOutCrosses(band, instance);
        // Bands outside any group (level -1) go to the paginator as level 0.
        m_slots.append({instance.heightMm, role, std::max(groupLevel, 0), band->startNewPage, band->reprintOnNewPage});
        m_instances.append(std::move(instance));
        for (const BandInstance &piece : continued) {
            m_slots.append({piece.heightMm, Paginator::Role::Plain, std::max(groupLevel, 0), false, false});
            m_instances.append(piece);
        }
        role = Paginator::Role::Plain;
    }
}

// Ends groups from the innermost level out to fromLevel: with three groups and fromLevel 1 it
// prints level 2's footer, then level 1's.
void Run::closeGroups(int fromLevel)
{
    for (int level = static_cast<int>(m_groupHeaders.size()) - 1; level >= fromLevel; --level) {
        if (m_groupFooters.at(level)) {
            printBand(m_groupFooters.at(level), level, Paginator::Role::GroupFooter);
            continue;
        }
        // A group without footer still ends here, so its header is no longer repeated.
        m_slots.append({0, Paginator::Role::GroupFooter, level, false, false});
        // An empty instance keeps m_instances aligned with m_slots.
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
    // Sorts bands with aggregates by the scope of their top parent: page bands are totalled per
    // page, group-footer bands per group level, all others over the whole report.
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
    for (Cross &cross : m_crosses) {
        const Band *scope = scopeOf(cross.band);
        if (scope->kind == Band::Kind::GroupFooter)
            cross.groupLevel = static_cast<int>(m_groupFooters.indexOf(scope));
    }

    // The first row is loaded before the title prints so title expressions can see it; an empty
    // source leaves the engine's row unset here.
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
        // changed becomes the outermost level whose value differs: with groups Country and City, a
        // new city in the same country gives 1, and no change gives the group count. For the first
        // row it stays 0, so every header prints.
        int changed = 0;
        if (started) {
            changed = static_cast<int>(m_groupHeaders.size());
            for (int i = 0; i < m_groupHeaders.size(); ++i) {
                if (values.at(i) != groupValues.at(i)) {
                    changed = i;
                    break;
                }
            }
            // Closing footers must see the last row of their group, so the previous row is swapped
            // in while they print and swapped back afterwards.
            if (changed < m_groupHeaders.size()) {
                std::swap(m_row, lastRow);
                m_engine.setRow(m_row);
                closeGroups(changed);
                std::swap(m_row, lastRow);
                m_engine.setRow(m_row);
            }
        }
        // Each group from the changed level inward starts again: its aggregates and cross tables
        // reset before its header prints.
        for (int level = changed; level < m_groupHeaders.size(); ++level) {
            for (CompiledBand *band : groupScope.value(level))
                band->resetAggregates();
            for (Cross &cross : m_crosses) {
                if (cross.groupLevel == level)
                    cross.table.reset();
            }
            printBand(m_groupHeaders.at(level), level, Paginator::Role::GroupHeader);
        }
        // Aggregates and cross tables take the row before the master band prints, so totals it
        // shows already include that row.
        for (CompiledBand *band : std::as_const(reportScope))
            band->accumulate(m_engine);
        for (auto it = groupScope.begin(); it != groupScope.end(); ++it) {
            for (CompiledBand *band : std::as_const(it.value()))
                band->accumulate(m_engine);
        }
        addToCrosses();
        if (master) {
            // first is the index of the master instance just appended; it keeps its row and, per
            // page-scope band in pageScope order, this row's aggregate arguments, so page totals
            // can be rebuilt once rows are placed on pages.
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
    // Without rows no group was opened, so no footers print.
    if (started)
        closeGroups(0);
    printBand(m_tmpl.firstBand(Band::Kind::ReportSummary), -1, Paginator::Role::Plain);

    // Page bands are instantiated per page below; here only their heights count.
    const PageSettings &page = m_tmpl.page;
    Paginator::Frame frame{page.bodyHeightMm(), pageHeader ? pageHeader->heightMm : 0,
                           pageFooter ? pageFooter->heightMm : 0};
    const QList<Paginator::Page> pages = Paginator::paginate(frame, m_slots);

    PreparedReport report;
    report.derived = m_derived;
    for (int p = 0; p < pages.size(); ++p) {
        checkpoint(rowsDone);
        m_engine.setVariable(QStringLiteral("Page"), p + 1);
        m_engine.setVariable(QStringLiteral("TotalPages"), static_cast<int>(pages.size()));
        // The first and last master rows on the page, reprints not counted, give the page header
        // and footer their row.
        const BandInstance *firstData = nullptr;
        const BandInstance *lastData = nullptr;
        for (const Paginator::Placement &placement : pages.at(p)) {
            const BandInstance &instance = m_instances.at(placement.slot);
            if (instance.band == master && !placement.reprinted) {
                firstData = firstData ? firstData : &instance;
                lastData = &instance;
            }
        }
        // Each page-scope aggregate is rebuilt from the stored arguments of this page's master
        // rows; index b matches the order in which the arguments were stored.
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
            // A page without master rows gives its header and footer the last row read.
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

// Lays out one page: the header at the body's top, each placement at its yMm, the footer at the
// body's bottom, all offset by the left and top margins; page-dependent instances are finished
// here, now that Page and TotalPages are set.
void Run::addPage(const Paginator::Page &placements, int pageIndex, const BandInstance *header,
                  const BandInstance *footer, PreparedReport &report)
{
    const PageSettings &settings = m_tmpl.page;
    PreparedPage page;
    page.sizeMm = settings.pageSizeMm();
    const double left = settings.leftMarginMm;
    const double top = settings.topMarginMm;
    auto put = [&](const BandInstance &instance, double y) {
        // A filled band first gets its background item across the full body width, so the fill is
        // added before the band's objects.
        if (const ReportObject *background = instance.band ? m_backgrounds.value(instance.band) : nullptr) {
            PreparedItem fill;
            fill.source = background;
            fill.rectMm = QRectF(left, top + y, settings.bodyWidthMm(), instance.heightMm);
            page.items.append(fill);
        }
        // Items are taken by value, so the stored instance keeps its unshifted positions.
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
        // A group header printed for the first time adds an outline entry, titled by its first
        // non-empty text item or else the band name.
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

// The template is copied into a shared pointer the report keeps, so pointers from the report into
// bands and objects stay valid after the caller's template goes; validation runs on the copy
// before any row is read.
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
