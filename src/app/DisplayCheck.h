#pragma once

#include <QString>

namespace app {

// Whether the windows can be shown at all. Without a display the windowing plugin aborts
// the program; this check lets it say why and end with an error instead.
class DisplayCheck
{
public:
    DisplayCheck();
    // The test's connection is kept until then: closing the only client of an X server
    // makes it reset, and the program's own connection right after would be refused.
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Empty when a display is there (or another platform was chosen); else what is missing.
    QString problem() const { return m_problem; }

private:
    QString m_problem;
    void *m_display = nullptr;
};

} // namespace app
