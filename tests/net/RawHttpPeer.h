/*
 * Loopback socket helpers for HTTP tests, covering both ends of a connection. The serving end
 * takes a port chosen by the system and handles connections one at a time on its own thread, where
 * the answer callback also runs. The client end sends raw bytes and collects the reply until the
 * peer closes or goes quiet. The stop flag and the connection count are atomic because the test's
 * thread and the serving thread share them.
 */
#pragma once
// RawHttpPeer: a bare TCP peer on 127.0.0.1 that answers every connection
// with the bytes a test gives it, then closes. For answers a well-behaved
// server never sends (no Content-Length, endless redirects) and for requests
// a well-behaved client never makes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace cd::test {

// Whatever the callback captures must outlive this object, and needs guarding if the test reads it
// while the thread runs.
class RawHttpPeer {
  public:
    // `answer` receives the request head and returns the bytes to send.
    explicit RawHttpPeer(std::function<std::string(const std::string&)> answer)
        : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads back which one.
        addr.sin_port = 0;
        const int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure the port stays 0 and no thread starts, which is why the destructor tests
        // joinable().
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listener_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpPeer() {
        // The thread is joined before the listener closes because Serve still polls that
        // descriptor. An idle thread notices the flag within about 50 ms; one waiting on a silent
        // client can take 2 seconds.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
    }

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Connections() const { return connections_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            std::string head;
            char buf[4096];
            // Reads until the blank line that ends the head. If the client closes or stays silent
            // for 2 seconds, the callback gets what has arrived, possibly an empty string.
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd c{client, POLLIN, 0};
                if (poll(&c, 1, 2000) <= 0) break;
                const ssize_t n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            const std::string reply = answer_(head);
            size_t sent = 0;
            while (sent < reply.size()) {
                // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                // client that has gone into an error return instead of a SIGPIPE that would end
                // the test process.
                const ssize_t n =
                    send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }

    std::function<std::string(const std::string&)> answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Sends `request` as raw bytes to 127.0.0.1:port and returns the whole answer.
inline std::string RawExchange(int port, const std::string& request) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        send(s, request.data(), request.size(), MSG_NOSIGNAL);
        char buf[4096];
        for (;;) {
            pollfd p{s, POLLIN, 0};
            // The 3 seconds limit each wait, not the whole exchange; on a timeout the bytes
            // received so far are returned.
            if (poll(&p, 1, 3000) <= 0) break;
            const ssize_t n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) break;
            answer.append(buf, static_cast<size_t>(n));
        }
    }
    close(s);
    return answer;
}

// A port on 127.0.0.1 that nothing listens on (bound, then released).
inline int ClosedLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

}  // namespace cd::test
