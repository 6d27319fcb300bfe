/*
 * Listens on a loopback port and serves one connection at a time on its own thread: read the
 * request, call the answer function, close the socket. The constructor binds and listens before
 * that thread starts, so the port is known and early clients wait in the queue. The destructor
 * joins the thread, so an answer still running holds it up.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qbtest {

ScriptedServer::ScriptedServer(std::function<void(int client)> answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0, left by the zeroed address, lets the system pick a free one; getsockname then tells
    // which.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
    // Wakes the accept that the thread is blocked in; it then returns a negative value and Serve
    // ends.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
}

bool ScriptedServer::SendAll(int client, std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a client that has gone would raise SIGPIPE and end the test
        // process.
        ssize_t n = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

void ScriptedServer::Reset(int client) {
    // Only sets the option; the reset goes out when Serve closes the socket after the answer
    // returns.
    linger hard{1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

void ScriptedServer::Serve() {
    for (;;) {
        int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        // The head, then the body it announces: a close with unread bytes would be a reset.
        std::string raw;
        char buf[4096];
        for (;;) {
            size_t head = raw.find("\r\n\r\n");
            if (head != std::string::npos) {
                size_t length = 0, at = raw.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". With the blank line at 60 and a length
                // of 5, reading stops at 69 bytes.
                if (at != std::string::npos && at < head) length = std::stoul(raw.substr(at + 16));
                if (raw.size() >= head + 4 + length) break;
            }
            ssize_t n = recv(client, buf, sizeof buf, 0);
            // A client that stops sending early still gets its answer.
            if (n <= 0) break;
            raw.append(buf, size_t(n));
        }
        answer_(client);
        close(client);
    }
}

}  // namespace qbtest
