// quillabent-dev-backend: the development backend on 127.0.0.1, for runs of the game on this machine.
// Prints one line per request (method, path, status; never a credential) and stops on SIGINT or SIGTERM.
#include <httplib.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "dev-backend/deployment.h"
#include "dev-backend/dev_backend.h"

namespace {

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quillabent-dev-backend: %s\n", message.c_str());
    return 1;
}

// Written whole or not at all, so whoever waits for it never reads half a number.
bool WriteReadyFile(const std::string& path, int port) {
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in a single step.
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename. The flush inside it brings out a
        // write error, such as a full disk, while it can still be reported.
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << port << "\n") || !out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

devbackend::BackendRequest ToRequest(const httplib::Request& req) {
    devbackend::BackendRequest r;
    r.method = req.method;
    r.path = req.path;
    // A query may repeat a name; emplace keeps the first, so "appid=a&appid=b" gives "a".
    for (const auto& [key, value] : req.params) r.query.emplace(key, value);
    // Recorded apart from the text, because a missing header and an empty one would otherwise look
    // the same.
    r.hasAccountPass = req.has_header("AccountPass");
    if (r.hasAccountPass) r.accountPass = req.get_header_value("AccountPass");
    r.body = req.body;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"The Quillabent development backend: the game service's requests, answered on 127.0.0.1."};
    std::string configFile, deployFolder, readyFile;
    int port = 0;
    cli.add_option("--config", configFile,
                   "the backend's data (user, application ids, remote configuration)");
    cli.add_option("--port", port, "the port on 127.0.0.1 (0: any free one)")->check(CLI::Range(0, 65535));
    cli.add_option("--deploy", deployFolder,
                   "a package folder to point at this backend (its settings files)");
    cli.add_option("--ready-file", readyFile, "written with the port once requests are taken");
    CLI11_PARSE(cli, argc, argv);

    devbackend::DevBackendConfig config;
    // Without --config the backend runs on the defaults of DevBackendConfig.
    if (!configFile.empty()) {
        std::ifstream in(configFile);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // A file that cannot be opened leaves in failed, which selects "cannot be read" over the
        // parser's own reason.
        if (!in || !devbackend::ParseDevBackendConfig(text.str(), config, error))
            return Fail("--config '" + configFile + "': " + (in ? error : "cannot be read"));
    }
    // Keys and pass are new at each start, so a package deployed by an earlier run has to be
    // deployed again.
    auto keys = devbackend::BackendKeys::Generate();
    const std::string accountPass = devbackend::RandomHex(16);
    if (!keys || accountPass.empty()) return Fail("no key material can be made");
    devbackend::DevBackend backend(config, std::move(keys), accountPass);

    // The signals go to a thread that stops the server; every other thread leaves them alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, because new threads inherit the mask. sigwait also needs
    // the signals blocked; otherwise their default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    std::mutex handling;  // the backend's state is one user's: one request at a time
    // The lock covers the backend call alone. The answer is a copy by then, so filling the
    // response and logging happen outside it.
    auto handle = [&](const httplib::Request& req, httplib::Response& res) {
        devbackend::BackendAnswer answer;
        {
            std::lock_guard lock(handling);
            answer = backend.Handle(ToRequest(req));
        }
        res.status = answer.status;
        res.set_content(answer.body, "application/json; charset=utf-8");
        std::printf("[dev-backend] %s %s %d\n", req.method.c_str(), req.path.c_str(), answer.status);
        std::fflush(stdout);
    };
    // PUT and DELETE are routed too, so that they get the backend's own JSON refusal, 405 or 404.
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Delete(".*", handle);

    // Binding comes before the files are written: with port 0 the number is known once the socket
    // is bound, and both the deployment and the ready file need it.
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return Fail("cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : std::string()));
    // Done before the stopper thread exists, so a failure can simply return; destroying a thread
    // that is still joinable would terminate the process.
    if (!deployFolder.empty()) {
        std::string error;
        if (!devbackend::WriteDeployment(deployFolder, bound, backend.config(), backend.keys(), accountPass,
                                         error))
            return Fail("--deploy: " + error);
    }
    // Sleeps in sigwait until a stop signal arrives, then makes listen_after_bind below return.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    if (!readyFile.empty() && !WriteReadyFile(readyFile, bound)) {
        // The signal is blocked in every thread here, so it does not kill the process but wakes
        // the stopper, which can then be joined.
        kill(getpid(), SIGTERM);
        stopper.join();
        return Fail("--ready-file '" + readyFile + "' cannot be written");
    }
    std::printf("[dev-backend] listening on http://127.0.0.1:%d\n", bound);
    std::fflush(stdout);
    server.listen_after_bind();
    // listen_after_bind also ends when the socket fails; the stopper then still waits for its signal.
    if (stopper.joinable()) {
        // After an ordinary stop the stopper has already taken its signal. This second one then
        // stays pending, blocked, and changes nothing.
        kill(getpid(), SIGTERM);
        stopper.join();
    }
    std::printf("[dev-backend] stopped; %zu value(s) stored\n", backend.stored().size());
    return 0;
}
