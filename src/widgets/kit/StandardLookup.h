#pragma once

#include "widgets/lookup/LookupRequest.h"

namespace widgets::kit {

// A look-up as the catalogue gives it: the dialog's request and the field the caller
// takes from the chosen row.
struct StandardLookup
{
    LookupRequest request{};
    QString readBack{};
};

} // namespace widgets::kit
