/*
 * Lays band heights onto pages between the page header and footer, breaking when a band would
 * cross the footer or asks for a new page. A stack of open group headers lets those marked to
 * repeat be placed again at the top of each new page, before the band that broke it.
 */
#include "report/Paginator.h"

namespace report {

namespace {

// Heights are sums of millimetre values; a hair of rounding must not push a band over.
constexpr double kTolerance = 1e-6;

} // namespace

QList<Paginator::Page> Paginator::paginate(const Frame &frame, const QList<Slot> &bands)
{
    QList<Page> pages(1);
    const double top = frame.pageHeaderMm;
    const double bottom = frame.bodyHeightMm - frame.pageFooterMm;
    double y = top;
    // Slot index of the open group header of each level.
    QList<int> openGroups;

    auto place = [&](int index, bool reprinted) {
        pages.last().append({index, y, reprinted});
        y += bands.at(index).heightMm;
    };

    for (int i = 0; i < bands.size(); ++i) {
        const Slot &slot = bands.at(i);
        const bool pageUsed = !pages.last().isEmpty();
        const bool overflows = y + slot.heightMm > bottom + kTolerance;
        // An empty page never breaks, so a band taller than the body is still placed, alone on its
        // page.
        if (pageUsed && (slot.startNewPage || overflows)) {
            pages.append(Page());
            y = top;
            // A new group header replaces its own level and every deeper one, so only the outer
            // headers repeat above it.
            const int reprintBelow = slot.role == Role::GroupHeader ? slot.groupLevel : int(openGroups.size());
            for (int level = 0; level < reprintBelow && level < openGroups.size(); ++level) {
                const int header = openGroups.at(level);
                if (header >= 0 && bands.at(header).reprintOnNewPage)
                    place(header, true);
            }
        }
        place(i, false);
        if (slot.role == Role::GroupHeader) {
            openGroups.resize(slot.groupLevel + 1, -1);
            openGroups[slot.groupLevel] = i;
        } else if (slot.role == Role::GroupFooter && slot.groupLevel < openGroups.size()) {
            openGroups.resize(slot.groupLevel);
        }
    }
    return pages;
}

} // namespace report
