#pragma once

#include <QString>

namespace core {

// The device a station's port name stands for on this platform: on Windows the name as
// it stands; elsewhere "COM<n>" is the n-th standard serial device and anything else
// (a device path, a pseudo-terminal, "ttyUSB0") is handed on unchanged.
QString serialDeviceName(const QString &portName);

} // namespace core
