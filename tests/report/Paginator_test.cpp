/*
 * Tests Paginator::paginate, which turns a page frame and a list of band slots into pages of
 * placements. Each placement names a slot index, its top in millimetres and whether it is a
 * reprinted group header. The table covers fitting, overflow, forced page breaks and repeated
 * group headers. A large run checks the page count and that no slot is lost or reordered.
 */
#include "report/Paginator.h"

#include <gtest/gtest.h>

using namespace report;
using P = Paginator::Placement;
using Role = Paginator::Role;

namespace {

// Slot fields in order: height, role, group level, start on a new page, reprint on later pages.
Paginator::Slot plain(double h, bool newPage = false)
{
    return {h, Role::Plain, 0, newPage, false};
}

Paginator::Slot header(double h, int level, bool reprint = false, bool newPage = false)
{
    return {h, Role::GroupHeader, level, newPage, reprint};
}

Paginator::Slot footer(double h, int level)
{
    return {h, Role::GroupFooter, level, false, false};
}

} // namespace

TEST(Paginator, PlacesBandsOntoPages)
{
    const struct
    {
        const char *label;
        // Page height, then the space kept for the page header above and the page footer below, in
        // millimetres. With {100, 10, 10} bands run from 10 to 90, so 40 + 40 fits exactly and a
        // 40.5 band moves on.
        Paginator::Frame frame;
        QList<Paginator::Slot> bands;
        // Placements per page as P{slot, y, reprinted}. In the first reprint row the fourth band
        // would end at 70 on a 50 mm page, so page two opens with slot 0 marked reprinted and the
        // band below it at 10.
        QList<Paginator::Page> expected;
    } cases[] = {
        {"no bands still give one page", {100, 10, 10}, {}, {{}}},
        {"bands start below the page header", {100, 10, 10}, {plain(30), plain(30)}, {{P{0, 10}, P{1, 40}}}},
        {"exact fit stays on the page", {100, 10, 10}, {plain(40), plain(40)}, {{P{0, 10}, P{1, 50}}}},
        {"overflow moves the band on", {100, 10, 10}, {plain(40), plain(40.5)}, {{P{0, 10}}, {P{1, 10}}}},
        {"footer space is kept free", {100, 0, 20}, {plain(50), plain(40)}, {{P{0, 0}}, {P{1, 0}}}},
        {"band taller than a page is placed alone", {100, 0, 0}, {plain(150), plain(10)}, {{P{0, 0}}, {P{1, 0}}}},
        {"tall band on a fresh page does not leave it empty", {100, 0, 0}, {plain(150)}, {{P{0, 0}}}},
        {"start new page", {100, 0, 0}, {plain(10), plain(10, true), plain(10)}, {{P{0, 0}}, {P{1, 0}, P{2, 10}}}},
        {"start new page on an empty page is ignored",
         {100, 0, 0},
         {plain(10, true), plain(10)},
         {{P{0, 0}, P{1, 10}}}},
        {"group header repeated on the next page",
         {50, 0, 0},
         {header(10, 0, true), plain(20), plain(20), plain(20)},
         {{P{0, 0}, P{1, 10}, P{2, 30}}, {P{0, 0, true}, P{3, 10}}}},
        {"header without reprint is not repeated",
         {50, 0, 0},
         {header(10, 0), plain(20), plain(20), plain(20)},
         {{P{0, 0}, P{1, 10}, P{2, 30}}, {P{3, 0}}}},
        {"closed group is not repeated",
         {50, 0, 0},
         {header(10, 0, true), plain(20), footer(10, 0), plain(20)},
         {{P{0, 0}, P{1, 10}, P{2, 30}}, {P{3, 0}}}},
        {"nested groups repeat outer levels only above a new inner header",
         {50, 0, 0},
         {header(10, 0, true), header(10, 1, true), plain(20), footer(5, 1), header(10, 1, true)},
         {{P{0, 0}, P{1, 10}, P{2, 20}, P{3, 40}}, {P{0, 0, true}, P{4, 10}}}},
        {"nested groups repeat every open level above a data band",
         {50, 0, 0},
         {header(10, 0, true), header(10, 1, true), plain(20), plain(20)},
         {{P{0, 0}, P{1, 10}, P{2, 20}}, {P{0, 0, true}, P{1, 10, true}, P{3, 20}}}},
        {"group header with new page per group",
         {100, 5, 5},
         {header(10, 0, false, true), plain(10), footer(10, 0), header(10, 0, false, true), plain(10)},
         {{P{0, 5}, P{1, 15}, P{2, 25}}, {P{3, 5}, P{4, 15}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QList<Paginator::Page> pages = Paginator::paginate(c.frame, c.bands);
        // ASSERT, so a size mismatch stops before at() reads past the end.
        ASSERT_EQ(pages.size(), c.expected.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p);
            ASSERT_EQ(pages.at(p).size(), c.expected.at(p).size());
            for (qsizetype k = 0; k < pages.at(p).size(); ++k) {
                EXPECT_EQ(pages.at(p).at(k).slot, c.expected.at(p).at(k).slot);
                EXPECT_DOUBLE_EQ(pages.at(p).at(k).yMm, c.expected.at(p).at(k).yMm);
                EXPECT_EQ(pages.at(p).at(k).reprinted, c.expected.at(p).at(k).reprinted);
            }
        }
    }
}

TEST(Paginator, TenThousandRowsFillEveryPageButTheLast)
{
    QList<Paginator::Slot> bands(10000, plain(6));
    const QList<Paginator::Page> pages = Paginator::paginate({277, 8, 8}, bands);
    // 277 - 16 = 261 mm holds 43 bands of 6 mm, so 10000 bands take 233 pages, the last holding
    // 24.
    const int perPage = static_cast<int>((277 - 16) / 6);
    EXPECT_EQ(pages.size(), (10000 + perPage - 1) / perPage);
    int next = 0;
    for (const Paginator::Page &page : pages) {
        EXPECT_TRUE(page.size() == perPage || &page == &pages.last());
        for (const P &placement : page)
            EXPECT_EQ(placement.slot, next++);
    }
    // Every slot was placed exactly once and in order.
    EXPECT_EQ(next, 10000);
}
