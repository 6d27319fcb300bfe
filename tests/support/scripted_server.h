// A server on 127.0.0.1 that answers every connection with a function of the socket, once the request
// (its head and the body it announces) has arrived, then closes it: for servers that misbehave in ways a
// parsing server cannot (a reset, a connection that drops after the headers, a body that trickles).
// Serves from a thread of its own until it goes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace qbtest {

class ScriptedServer {
public:
    explicit ScriptedServer(std::function<void(int client)> answer);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // "http://127.0.0.1:<port>" and a path.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url() const { return Base() + "/x"; }
    // Sends everything, or stops when the client has gone; false then.
    static bool SendAll(int client, std::string_view bytes);
    // Closes with a reset instead of an orderly end (a zero linger).
    static void Reset(int client);

private:
    void Serve();

    std::function<void(int)> answer_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace qbtest
