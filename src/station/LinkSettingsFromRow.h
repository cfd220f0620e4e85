#pragma once

#include "core/scale/StationLinkSettings.h"

namespace db {
class DataSet;
}

namespace station {

// The scale link's settings from the current station row (GEN02_CONFIG); empty values read
// as "" or 0, and no row gives empty settings, so the link starts as TCP without a port.
core::StationLinkSettings linkSettingsFromRow(const db::DataSet &row);

} // namespace station
