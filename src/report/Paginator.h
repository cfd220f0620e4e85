#pragma once

#include <QList>

namespace report {

// Places a run of band instances onto pages: pure arithmetic on heights, no painting.
// The page header sits at the top of the body and the page footer at its bottom; the
// bands flow between them.
class Paginator
{
public:
    enum class Role { Plain, GroupHeader, GroupFooter };

    struct Slot
    {
        double heightMm = 0;
        Role role = Role::Plain;
        int groupLevel = 0; // group headers and footers, 0 = outermost
        bool startNewPage = false;
        bool reprintOnNewPage = false; // group headers
    };

    struct Frame
    {
        double bodyHeightMm = 277;
        double pageHeaderMm = 0;
        double pageFooterMm = 0;
    };

    struct Placement
    {
        int slot = 0;
        double yMm = 0; // from the top of the page body
        bool reprinted = false;
        bool operator==(const Placement &) const = default;
    };

    using Page = QList<Placement>;

    // Always at least one page, so an empty report still shows its headers and footers.
    static QList<Page> paginate(const Frame &frame, const QList<Slot> &bands);
};

} // namespace report
