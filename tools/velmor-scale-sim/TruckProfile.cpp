/*
 * Computes the weight a weighbridge shows at a given time. rawAt maps the time within the cycle to
 * a phase and gives a noise-free weight and a stable flag. at then adds uniform noise and rounds
 * to the division. The random generator is the only state at changes, so the same seed and the
 * same sample times give the same readings.
 */
#include "TruckProfile.h"

#include <array>
#include <cmath>

namespace sim {

namespace {
// Share of the load on the platform after the first, second and last axle group.
constexpr std::array kAxleShares{0.22, 0.58, 1.0};
// Peak overshoot while settling, as a fraction of the load.
constexpr double kOvershoot = 0.03;
constexpr double kSwingHz = 1.5;
constexpr double kDampingSeconds = 0.8;
constexpr double kPi = 3.14159265358979323846;
} // namespace

// A zero or negative division becomes 1 kg, so the rounding in at never divides by zero.
TruckProfile::TruckProfile(double loadedKg, double divisionKg, double noiseKg, bool truck, quint32 seed)
    : m_loaded(loadedKg)
    , m_division(divisionKg > 0 ? divisionKg : 1)
    , m_noise(noiseKg)
    , m_truck(truck)
    , m_random(seed)
{}

double TruckProfile::rawAt(double seconds, bool &stable) const
{
    stable = true;
    if (!m_truck)
        return m_loaded;
    // fmod makes times beyond one cycle repeat the profile.
    double t = std::fmod(seconds, kCycleSeconds);
    if (t < kEmptySeconds)
        return 0;
    t -= kEmptySeconds;
    if (t < kDriveSeconds) {
        stable = false;
        // t in [0, 3) maps to index 0..2: t = 1.5 gives 1.5 / 3 · 3 = 1, so 58 % of the load is on
        // the platform.
        const auto axle = size_t(t / kDriveSeconds * kAxleShares.size());
        return m_loaded * kAxleShares[axle];
    }
    t -= kDriveSeconds;
    if (t < kSettleSeconds) {
        stable = false;
        // At t = 0 the weight is 1.03 times the load; after 0.8 s the swing has decayed to about
        // 37 % of that amplitude.
        return m_loaded * (1 + kOvershoot * std::exp(-t / kDampingSeconds) * std::cos(2 * kPi * kSwingHz * t));
    }
    t -= kSettleSeconds;
    if (t < kLoadedSeconds)
        return m_loaded;
    t -= kLoadedSeconds;
    stable = false;
    // Mirrors driving on: in the first third, 78 % of the load is still on the platform.
    const auto axle = size_t(t / kDriveSeconds * kAxleShares.size());
    return m_loaded * (1 - kAxleShares[axle]);
}

TruckProfile::Reading TruckProfile::at(double seconds)
{
    bool stable = true;
    double kg = rawAt(seconds, stable);
    if (m_noise > 0)
        kg += (m_random.generateDouble() * 2 - 1) * m_noise;
    // For example, 24367 kg on a 20 kg division gives 1218.35, which rounds to 1218, so the
    // reading is 24360 kg.
    return {std::round(kg / m_division) * m_division, stable};
}

} // namespace sim
