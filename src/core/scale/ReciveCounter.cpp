/*
 * Counts calls, returning 1 to 60000 and then 0 before counting up again.
 */
#include "core/scale/ReciveCounter.h"

namespace core {

int ReciveCounter::SayReciveCount()
{
    ++m_reciveCount;
    if (m_reciveCount > kWrapAfter)
        m_reciveCount = 0;
    return m_reciveCount;
}

int ReciveCounter::ReciveCount() const
{
    return m_reciveCount;
}

} // namespace core
