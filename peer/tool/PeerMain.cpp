// sonavelt-peer: runs the simulated processor until interrupted and prints how to reach it.
//   --tcp ADDR:PORT     TCP server (for example 127.0.0.1:8080)
//   --pty               pseudo-terminal; the slave path is printed
//   --id N              device ID (1-250); give it several times for several processors on the line
//   --search ADDR:PORT  UDP search responder (for example 127.0.0.2:988)
//   --baud-pace         pace serial output at 5,760 bytes per second, as 57600 8N1 would
#include "peer/PeerBus.h"
#include "peer/PeerPty.h"
#include "peer/PeerSearchResponder.h"
#include "peer/PeerTcpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Index 0 is the read end, watched by a QSocketNotifier, and index 1 is the write end. Both stay
// -1 until main creates the pipe.
int g_signalPipe[2] = {-1, -1}; // written by the signal handler, read in the event loop

// Writes a single byte and nothing more, since write is async-signal-safe and quitting the
// application inside a handler is not. The event loop sees the byte and quits.
void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

bool ParseEndpoint(const QString& text, QHostAddress& address, quint16& port)
{
    // Splits at the last colon so an IPv6 address keeps its own colons: "::1:988" gives address
    // ::1 and port 988.
    const int colon = text.lastIndexOf(u':');
    // A missing colon (-1) or a colon at the start (an empty address, as in ":988") is rejected.
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint p = QStringView(text).mid(colon + 1).toUInt(&ok);
    // An empty or non-numeric port fails toUInt. Port 0 passes and lets the socket pick a free
    // port, which is printed later.
    if (!ok || p > 65535 || !address.setAddress(text.left(colon)))
        return false;
    port = static_cast<quint16>(p);
    return true;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "sonavelt-peer: %s\n", qPrintable(text));
    // Exit status 2 for every start-up failure, with the message on stderr.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sonavelt-peer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated audio processor for Sonavelt."));
    parser.addHelpOption();
    const QCommandLineOption tcpOpt(QStringLiteral("tcp"), QStringLiteral("Serve TCP on ADDR:PORT."),
                                    QStringLiteral("ADDR:PORT"));
    const QCommandLineOption ptyOpt(QStringLiteral("pty"), QStringLiteral("Serve on a pseudo-terminal."));
    const QCommandLineOption idOpt(QStringLiteral("id"), QStringLiteral("Device ID 1-250 (repeatable)."),
                                   QStringLiteral("N"));
    const QCommandLineOption searchOpt(QStringLiteral("search"),
                                       QStringLiteral("Answer the network search on ADDR:PORT."),
                                       QStringLiteral("ADDR:PORT"));
    const QCommandLineOption paceOpt(QStringLiteral("baud-pace"), QStringLiteral("Pace serial output at 57600 8N1."));
    parser.addOptions({tcpOpt, ptyOpt, idOpt, searchOpt, paceOpt});
    parser.process(app);

    // --id and --baud-pace alone serve nothing, so at least one of --tcp, --pty or --search is
    // required.
    if (!parser.isSet(tcpOpt) && !parser.isSet(ptyOpt) && !parser.isSet(searchOpt))
        return Fail(QStringLiteral("nothing to serve: give --tcp, --pty and/or --search"));

    peer::CPeerBus bus;
    for (const QString& text : parser.values(idOpt)) {
        bool ok = false;
        const uint id = text.toUInt(&ok);
        // Rejects "0", "251" and non-numbers before any endpoint is opened. Every repeated --id
        // must pass.
        if (!ok || id < 1 || id > 250)
            return Fail(QStringLiteral("device ID must be 1-250: %1").arg(text));
        bus.Add(static_cast<std::uint8_t>(id));
    }
    // Without --id, the line carries a single processor with ID 1.
    if (bus.Count() == 0)
        bus.Add(1);

    std::unique_ptr<peer::CPeerPty> pty;
    std::unique_ptr<peer::CPeerTcpServer> tcp;
    std::unique_ptr<peer::CPeerSearchResponder> search;

    if (parser.isSet(ptyOpt)) {
        pty = std::make_unique<peer::CPeerPty>(bus);
        if (!pty->Open())
            return Fail(QStringLiteral("cannot open a pseudo-terminal: %1").arg(pty->ErrorText()));
        // Pacing is applied only here, so --baud-pace without --pty has no effect.
        pty->SetBaudPace(parser.isSet(paceOpt));
        std::printf("pty: %s%s\n", qPrintable(pty->SlavePath()), parser.isSet(paceOpt) ? " (paced at 57600 8N1)" : "");
    }
    if (parser.isSet(tcpOpt)) {
        QHostAddress address;
        quint16 port = 0;
        if (!ParseEndpoint(parser.value(tcpOpt), address, port))
            return Fail(QStringLiteral("bad --tcp endpoint: %1").arg(parser.value(tcpOpt)));
        // The same bus serves TCP clients and the pseudo-terminal alike.
        tcp = std::make_unique<peer::CPeerTcpServer>(bus);
        if (!tcp->Listen(address, port))
            return Fail(QStringLiteral("cannot listen on %1: %2").arg(parser.value(tcpOpt), tcp->ErrorText()));
        // Prints the bound port rather than the parsed one, so with port 0 the chosen port shows.
        std::printf("tcp: %s:%u\n", qPrintable(tcp->Address().toString()), static_cast<unsigned>(tcp->Port()));
    }
    if (parser.isSet(searchOpt)) {
        QHostAddress address;
        quint16 port = 0;
        if (!ParseEndpoint(parser.value(searchOpt), address, port))
            return Fail(QStringLiteral("bad --search endpoint: %1").arg(parser.value(searchOpt)));
        search = std::make_unique<peer::CPeerSearchResponder>();
        if (!search->Bind(address, port))
            return Fail(QStringLiteral("cannot bind the search responder to %1: %2")
                            .arg(parser.value(searchOpt), search->ErrorText()));
        std::printf("search: %s:%u\n", qPrintable(address.toString()), static_cast<unsigned>(search->Port()));
    }
    std::printf("device ID:");
    for (std::size_t i = 0; i < bus.Count(); ++i)
        std::printf(" %u", static_cast<unsigned>(bus.At(i).DeviceId()));
    std::printf("\nrunning until interrupted (Ctrl+C)\n");
    // stdout is block-buffered when piped, so flushing lets a reading process see the endpoints
    // before the program blocks in the event loop.
    std::fflush(stdout);

    // The pipe exists before the handlers are installed, so a signal never writes to descriptor
    // -1.
    if (::pipe(g_signalPipe) != 0)
        return Fail(QStringLiteral("cannot create the signal pipe"));
    QSocketNotifier quitNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Runs until the notifier fires. On return, the unique_ptrs close the endpoints.
    return app.exec();
}
