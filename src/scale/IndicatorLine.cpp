/*
 * Sets the device name and baud rate on the port, frames the line as 8 data bits, no parity and
 * one stop bit without flow control, opens it for reading and writing, and returns whether the
 * open succeeded.
 */
#include "scale/IndicatorLine.h"

#include <QSerialPort>

namespace scale {

bool openIndicatorLine(QSerialPort &port, const QString &device, int baudRate)
{
    port.setPortName(device);
    port.setBaudRate(baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

} // namespace scale
