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

    // The normal cursor while the operator works in a window opened in between.
    void pause();
    void resume();

private:
    bool m_shown = true;
};

} // namespace widgets
