#pragma once

#include <QString>

class QSerialPort;

namespace scale {

// Opens a port with the line settings indicators speak: 8 data bits, no parity, one stop
// bit, no flow control.
bool openIndicatorLine(QSerialPort &port, const QString &device, int baudRate);

} // namespace scale
