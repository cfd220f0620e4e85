#pragma once

namespace widgets {

// Shows the SQL-wait cursor while it lives; the normal cursor comes back also when the
// guarded work throws.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace widgets
