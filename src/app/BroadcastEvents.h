#pragma once

namespace app {

// The names every program posts and listens for, and the procedure that posts them.
struct BroadcastEvents
{
    static constexpr const char *kClose = "SYS_ACILKAPAT";
    static constexpr const char *kUpdate = "SYS_GUNCEL_UYARI";
    static constexpr const char *kPostProcedure = "POST_EVENT";
};

} // namespace app
