// citydrive-config-server: serves a configuration folder on 127.0.0.1 for
// tests and development. The first line on standard output is exactly
// "listening on http://127.0.0.1:PORT/"; SIGINT or SIGTERM stops it.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/config-server/ConfigServer.h"

int main(int argc, char** argv) {
    CLI::App app{"Serves a City Drive configuration folder on 127.0.0.1"};
    cd::ConfigServerDef def;
    std::string root;
    app.add_option("--root", root, "folder in the server's layout")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--port", def.port, "port to listen on, 0 takes a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--delay-ms", def.delayMs, "wait before answering, in milliseconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--status", def.forcedStatus, "answer every request with this status")
        ->check(CLI::Range(100, 599));
    app.add_option("--read-timeout-ms", def.readTimeoutMs,
                   "drop a client that sends nothing for this long, in milliseconds")
        ->check(CLI::Range(1, 600000));
    app.add_option("--max-connections", def.maxConnections,
                   "connections served at once; more wait their turn")
        ->check(CLI::Range(1, 1024));
    CLI11_PARSE(app, argc, argv);
    def.root = root;

    // Signals are taken by one thread with sigwait; block them everywhere
    // else before the server starts its worker threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    cd::ConfigServer server(def);
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "citydrive-config-server: cannot bind 127.0.0.1:%d\n", def.port);
        return 1;
    }
    std::thread([&server, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
    }).detach();

    std::printf("listening on http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    return server.Listen() ? 0 : 1;
}
