/*
 * Command-line front end of the simulator. It parses and checks the options, then builds the
 * indicator format, the truck profile and the simulator. It then opens the serial device or starts
 * the TCP connection and runs the event loop until the simulator emits finished. Each failed check
 * prints a message to standard error and exits with status 2.
 */
#include "IndicatorFormat.h"
#include "Simulator.h"
#include "TruckProfile.h"

#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Returns the exit status, so callers can write return fail(...).
int fail(const QString &text)
{
    std::fprintf(stderr, "velmor-scale-sim: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmor-scale-sim"));
    QCommandLineParser parser;
    // The offsets match the sample lines: in "ST,GS,+0024360 kg", 1-based position 7 with length 8
    // is "+0024360"; in the stream line, once the begin and end markers are stripped, position 1
    // with length 7 is "+024360".
    parser.setApplicationDescription(
        QStringLiteral("Weighing indicator simulator.\n"
                       "Styles: stream  STX +024360kg ETX          (station: begin #2, end #3, copy from 1, length 7)\n"
                       "        fixed   ST,GS,+0024360 kg CR LF    (station: end #13+#10, copy from 7, length 8)\n"
                       "        query   the fixed line, sent only when the query text arrives (serial only)\n"
                       "Over TCP each message is one write, so use copy from 7, length 8 with the fixed style."));
    parser.addHelpOption();
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Serial device to write to."),
                                    QStringLiteral("DEVICE"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 9600)."),
                                  QStringLiteral("RATE"), QStringLiteral("9600"));
    const QCommandLineOption tcp(QStringLiteral("tcp-connect"),
                                 QStringLiteral("Station to connect to; retried until it listens."),
                                 QStringLiteral("HOST:PORT"));
    const QCommandLineOption style(QStringLiteral("style"), QStringLiteral("stream, fixed or query (default fixed)."),
                                   QStringLiteral("STYLE"), QStringLiteral("fixed"));
    const QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("truck or constant (default truck)."),
                                     QStringLiteral("PROFILE"), QStringLiteral("truck"));
    const QCommandLineOption weight(QStringLiteral("weight"),
                                    QStringLiteral("Loaded or constant weight in kg (default 24360)."),
                                    QStringLiteral("KG"), QStringLiteral("24360"));
    const QCommandLineOption division(QStringLiteral("division"), QStringLiteral("Scale division in kg (default 20)."),
                                      QStringLiteral("KG"), QStringLiteral("20"));
    const QCommandLineOption noise(QStringLiteral("noise"),
                                   QStringLiteral("Random noise up to this many kg (default 0)."), QStringLiteral("KG"),
                                   QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the noise (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Messages per second (default 5)."),
                                  QStringLiteral("HZ"), QStringLiteral("5"));
    const QCommandLineOption loop(QStringLiteral("loop"), QStringLiteral("Repeat the truck profile for ever."));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Stop after this many messages."),
                                   QStringLiteral("N"));
    const QCommandLineOption query(
        QStringLiteral("query"),
        QStringLiteral("Query text of the query style, in the station's marker notation (default #5)."),
        QStringLiteral("SPEC"), QStringLiteral("#5"));
    // count has no default, so options.count stays -1 unless the option is given.
    parser.addOptions({serial, baud, tcp, style, profile, weight, division, noise, seed, rate, loop, count, query});
    parser.process(app);

    // Comparing the two flags catches both neither and both being given.
    if (parser.isSet(serial) == parser.isSet(tcp))
        return fail(QStringLiteral("give exactly one of --serial and --tcp-connect"));
    sim::IndicatorFormat::Style chosen;
    if (!sim::IndicatorFormat::parse(parser.value(style), chosen))
        return fail(QStringLiteral("unknown style ") + parser.value(style));
    // Queries are read only from the serial port, so the query style cannot work over TCP.
    if (chosen == sim::IndicatorFormat::Style::Query && parser.isSet(tcp))
        return fail(QStringLiteral("the station never sends over TCP, so the query style needs --serial"));
    const QString profileName = parser.value(profile);
    if (profileName != QLatin1String("truck") && profileName != QLatin1String("constant"))
        return fail(QStringLiteral("unknown profile ") + profileName);

    bool ok = true;
    // Collects parse failures in ok, so one bad value fails the single check below. Options not
    // given parse their defaults.
    const auto number = [&](const QCommandLineOption &option) {
        bool valid = false;
        const double value = parser.value(option).toDouble(&valid);
        ok = ok && valid;
        return value;
    };
    sim::Simulator::Options options;
    options.ratePerSecond = number(rate);
    options.loop = parser.isSet(loop);
    if (parser.isSet(count))
        options.count = qint64(number(count));
    const double loaded = number(weight);
    const double step = number(division);
    const double spread = number(noise);
    const auto seedValue = quint32(number(seed));
    const int baudRate = int(number(baud));
    // The rate must lie in (0, 1000]: zero would divide by zero in the interval, and above 1000
    // the interval would fall below the simulator's 1 ms floor.
    if (!ok || options.ratePerSecond <= 0 || options.ratePerSecond > 1000)
        return fail(QStringLiteral("bad number in the options"));
    try {
        // The query is given in the station's marker notation and converted to bytes; a malformed
        // specification ends the program with the converter's message.
        options.query = core::CharCodesToText(parser.value(query)).toLatin1();
    } catch (const core::ConversionError &e) {
        return fail(e.text());
    }

    sim::Simulator simulator(sim::IndicatorFormat(chosen),
                             sim::TruckProfile(loaded, step, spread, profileName == QLatin1String("truck"), seedValue),
                             options);
    // A queued call runs only once the event loop is running, so a finish reached inside start,
    // before exec, still ends the program.
    QObject::connect(&simulator, &sim::Simulator::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (parser.isSet(serial)) {
        QString error;
        if (!simulator.openSerial(parser.value(serial), baudRate, error))
            return fail(parser.value(serial) + u' ' + error);
    } else {
        const QString target = parser.value(tcp);
        // Splits at the last colon, and colon > 0 requires a non-empty host: "::1:4000" gives host
        // "::1" and port 4000.
        const qsizetype colon = target.lastIndexOf(u':');
        // Reuses ok, so a port that does not parse fails the check below.
        const uint port = colon > 0 ? target.mid(colon + 1).toUInt(&ok) : 0;
        if (colon <= 0 || !ok || port == 0 || port > 65535)
            return fail(QStringLiteral("--tcp-connect needs HOST:PORT"));
        simulator.connectTcp(target.left(colon), quint16(port));
    }
    // Runs after the device is set up; over TCP, messages are dropped until the connection is
    // made.
    simulator.start();
    return app.exec();
}
