#pragma once

#include <QRandomGenerator>

namespace sim {

// What a weighbridge sees of one truck: empty scale, driving on axle by axle, the platform
// settling, the loaded truck standing still, driving off. Weights in kg on the division.
class TruckProfile
{
public:
    struct Reading
    {
        double kg;
        bool stable;
    };

    static constexpr double kEmptySeconds = 4.0;
    static constexpr double kDriveSeconds = 3.0;
    static constexpr double kSettleSeconds = 3.0;
    static constexpr double kLoadedSeconds = 6.0;
    static constexpr double kCycleSeconds = kEmptySeconds + 2 * kDriveSeconds + kSettleSeconds + kLoadedSeconds;

    TruckProfile(double loadedKg, double divisionKg, double noiseKg, bool truck, quint32 seed);

    // The reading at a time since the start; the profile repeats every cycle.
    Reading at(double seconds);

private:
    double rawAt(double seconds, bool &stable) const;

    double m_loaded;
    double m_division;
    double m_noise;
    bool m_truck;
    QRandomGenerator m_random;
};

} // namespace sim
