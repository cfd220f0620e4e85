#pragma once

namespace users {

// Who is logged in, as the last "Ok" of the login window decided. The three type flags
// describe the chosen user whether or not the password test passed.
struct LoginFlags
{
    bool IsMasterUser = false;
    bool IsPowerUser = false;
    bool IsPlainUser = false;
    bool IsLoggedIn = false;
};

} // namespace users
