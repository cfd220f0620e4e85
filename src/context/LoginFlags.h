#pragma once

namespace context {

// What the last "Ok" of the login decided. The three type flags describe the chosen user
// whether or not the password test passed; only IsLoggedIn tells that it did.
struct LoginFlags
{
    bool IsMasterUser = false;
    bool IsPowerUser = false;
    bool IsPlainUser = false;
    bool IsLoggedIn = false;
};

} // namespace context
