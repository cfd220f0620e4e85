/*
 * Command-line entry of the scale probe. It builds the link settings from options and checks that
 * exactly one input is given. It then either frames a capture file or standard input
 * synchronously, or runs the live serial or TCP link in the event loop until Probe::finished.
 * Option errors and an unreadable capture return 2.
 */
#include "Probe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Returns 2, the same status runCapture gives for a marker spec it cannot convert.
int fail(const QString &text)
{
    std::fprintf(stderr, "velmor-scale-probe: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmor-scale-probe"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows what a station with these link settings makes of an indicator's output: one line per\n"
                       "packet (serial, capture) or block (TCP), the text with control characters as <CR>, <STX>,\n"
                       "<0x1B> ..., a tab, and the weight display's text after it."));
    parser.addHelpOption();
    const QCommandLineOption begin(QStringLiteral("begin"), QStringLiteral("Packet start marker (GEN02_BEGIN_PACKET)."),
                                   QStringLiteral("SPEC"));
    const QCommandLineOption end(QStringLiteral("end"),
                                 QStringLiteral("Packet end marker (GEN02_END_PACKET), default #13+#10."),
                                 QStringLiteral("SPEC"), QStringLiteral("#13+#10"));
    const QCommandLineOption copyFrom(QStringLiteral("copy-from"),
                                      QStringLiteral("Position of the weight, from 1 (GEN02_COPY_FROM)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption copyLength(QStringLiteral("copy-length"),
                                        QStringLiteral("Length of the weight (GEN02_COPY_LENGTH)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption query(QStringLiteral("query"),
                                   QStringLiteral("Query text sent over the serial line (GEN02_SEND_QUERY)."),
                                   QStringLiteral("SPEC"));
    const QCommandLineOption period(QStringLiteral("period"), QStringLiteral("Query period in ms (GEN02_QUERY_TIME)."),
                                    QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption serial(QStringLiteral("serial"),
                                    QStringLiteral("Read this serial port (a COM name or a device path)."),
                                    QStringLiteral("DEVICE"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (GEN02_BAUT_RATE), default 9600."),
                                  QStringLiteral("RATE"), QStringLiteral("9600"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Listen on this TCP port as the station does."),
                                 QStringLiteral("PORT"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("End after this many lines."),
                                   QStringLiteral("N"));
    parser.addOptions({begin, end, copyFrom, copyLength, query, period, serial, baud, tcp, count});
    parser.addPositionalArgument(QStringLiteral("capture"),
                                 QStringLiteral("A recorded byte stream, or - for standard input."));
    parser.process(app);

    const QStringList captures = parser.positionalArguments();
    // Counts the given sources. For example, --serial together with a capture file gives 2 and is
    // rejected, as is giving no source at all. Two capture files are rejected as well.
    const int sources = int(parser.isSet(serial)) + int(parser.isSet(tcp)) + int(!captures.isEmpty());
    if (sources != 1 || captures.size() > 1)
        return fail(QStringLiteral("give exactly one of --serial, --tcp and a capture file"));

    bool ok = true;
    // ok stays false once any number fails, so a single check after all the options catches every
    // bad value. An option left unset is parsed from its default.
    const auto integer = [&](const QCommandLineOption &option) {
        bool valid = false;
        const int value = parser.value(option).toInt(&valid);
        ok = ok && valid;
        return value;
    };
    core::StationLinkSettings settings;
    // T selects the TCP listener, otherwise S for serial.
    settings.GEN02_ACTIVE_PORT = parser.isSet(tcp) ? QStringLiteral("T") : QStringLiteral("S");
    settings.GEN02_COM_PORTNO = parser.value(serial);
    settings.GEN02_BAUT_RATE = parser.value(baud);
    settings.GEN02_BEGIN_PACKET = parser.value(begin);
    settings.GEN02_END_PACKET = parser.value(end);
    settings.GEN02_COPY_FROM = integer(copyFrom);
    settings.GEN02_COPY_LENGTH = integer(copyLength);
    settings.GEN02_SEND_QUERY = parser.value(query);
    settings.GEN02_QUERY_TIME = integer(period);
    settings.GEN02_TCP_PORTNO = parser.value(tcp);
    // -1 means no limit in countReached, and --count 0 ends the run right after start.
    const qint64 lines = parser.isSet(count) ? integer(count) : -1;
    if (!ok)
        return fail(QStringLiteral("bad number in the options"));

    probe::Probe probe(settings, lines);
    if (!captures.isEmpty()) {
        QFile input;
        // A lone - reads standard input. Otherwise the comma expression sets the file name before
        // opening the file.
        const bool opened = captures.first() == QLatin1String("-")
            ? input.open(stdin, QIODevice::ReadOnly)
            : (input.setFileName(captures.first()), input.open(QIODevice::ReadOnly));
        if (!opened)
            return fail(captures.first() + u' ' + input.errorString());
        // A capture runs without the event loop, and its result is the exit status.
        return probe.runCapture(input);
    }
    // The connection is queued because startLink can emit finished before exec runs, and
    // QCoreApplication::exit has no effect before the loop starts. The queued call is delivered
    // once exec is running.
    QObject::connect(&probe, &probe::Probe::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    probe.startLink();
    return app.exec();
}
