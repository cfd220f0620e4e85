/*
 * Off Windows, turns a COM name into the standard serial device one below its number, so COM1
 * becomes /dev/ttyS0.
 */
#include "core/scale/SerialPortName.h"

namespace core {

QString serialDeviceName(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName;
#else
    if (portName.size() > 3 && portName.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int number = QStringView(portName).mid(3).toInt(&ok);
        // The digit test refuses a sign or blank after COM that toInt alone would let through.
        if (ok && number >= 1 && portName.at(3).isDigit())
            return QStringLiteral("/dev/ttyS%1").arg(number - 1);
    }
    return portName;
#endif
}

} // namespace core
