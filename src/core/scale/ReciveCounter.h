#pragma once

namespace core {

// Counts received packets or blocks; wraps to 0 after 60000 as the station's counter does.
class ReciveCounter
{
public:
    static constexpr int kWrapAfter = 60000;

    int SayReciveCount();
    int ReciveCount() const;

private:
    int m_reciveCount = 0;
};

} // namespace core
