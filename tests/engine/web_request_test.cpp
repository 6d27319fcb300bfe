// Web requests against servers on 127.0.0.1 started by the tests: results by status, what a POST sends,
// time-outs, aborts, file:// reads, texture results, certificate checks, servers that misbehave, and the
// caps on bodies.
#include "engine/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "engine/game_object.h"
#include "engine/texture.h"
#include "engine/web_service.h"
#include "support/scripted_server.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Frames run far faster than a socket answers, so the loop yields a little between them; the cap only
// keeps a broken request from hanging the suite.
void RunUntilDone(World& world, const WebRequest& request) {
    // At least 0.5 ms passes per turn, so 20000 turns give a request ten seconds or more of real
    // time before the loop gives up.
    for (int i = 0; i < 20000 && !request.isDone(); ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A fatal assertion leaves only the function it stands in, so after a request that never
    // finished the calling test still goes on, with this failure recorded.
    ASSERT_TRUE(request.isDone()) << request.url();
}

// A 2 x 2 picture with one pixel set, its red, green and blue all different, so that a swapped
// channel or a flipped axis would show when the texture test reads pixel (1, 1) back.
std::string PngBytes() {
    Texture2D t(2, 2);
    t.SetPixel(1, 1, Color32(200, 100, 50, 255));
    return t.EncodeToPNG();
}

// A port nobody listens on: bound for a moment to learn a free number, then closed.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then reads back which it was. Nothing ever listens on the socket, so a later
    // connection to that number is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Records requests byte for byte as they arrive (a parsing server would hide an empty header) and
// answers each with 201 "stored".
class RawServer {
public:
    // The socket is bound and listening before the thread starts, so port() is right as soon as
    // the constructor returns, and a client that connects before the first accept waits in the
    // backlog.
    RawServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        // The serving thread may be blocked in accept. Shutting the listening socket down makes
        // that call fail, on which Serve returns; without it the join below could wait for ever.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    // Hands out a copy made under the lock, since the serving thread may append while a test
    // reads.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Serves one client at a time: reads until the header block and the announced body are
    // complete, or the client stops sending, then replies, closes and keeps the raw text. A
    // failing accept is the way out of the loop.
    void Serve() {
        for (;;) {
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string raw;
            char buf[4096];
            // The total size of the request in bytes; npos stands for "not known yet" and holds
            // until the blank line after the headers has arrived.
            size_t need = std::string::npos;
            while (need == std::string::npos || raw.size() < need) {
                ssize_t n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                raw.append(buf, size_t(n));
                // A request may come in several pieces, so the end of the headers is looked for in
                // all the text so far, not just in the newest piece.
                size_t end = raw.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos) {
                    size_t at = raw.find("Content-Length: ");
                    // The 16 skipped characters are "Content-Length: ". Asking for a position
                    // before the end of the headers rules out a match inside the body and also a
                    // missing header, as npos is the largest value. With no length the body counts
                    // as empty.
                    size_t length = at < end ? std::stoul(raw.substr(at + 16)) : 0;
                    // Four bytes for the blank line's "\r\n\r\n", then the body: for the body "{}"
                    // the request is complete two bytes after the blank line.
                    need = end + 4 + length;
                }
            }
            const char reply[] =
                "HTTP/1.1 201 Created\r\nContent-Length: 6\r\nConnection: close\r\n\r\nstored";
            // One less than the array's size leaves out the terminating zero, which would
            // otherwise follow the six announced bytes. MSG_NOSIGNAL turns a client that has
            // already gone into an error return instead of a SIGPIPE that ends the test process.
            send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
            close(client);
            std::lock_guard lock(mutex_);
            requests_.push_back(raw);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// The value of a header line in a raw request, or "<absent>".
std::string RawHeader(const std::string& raw, const std::string& name) {
    // The line break in front and the colon behind make this match a whole header name at the
    // start of a line; "Name" is not found inside "X-Name". The comparison is case-sensitive.
    size_t at = raw.find("\r\n" + name + ":");
    if (at == std::string::npos) return "<absent>";
    // Skips the line break (2), the name and the colon (1), so the value starts right behind the
    // colon.
    size_t start = at + 2 + name.size() + 1;
    size_t end = raw.find("\r\n", start);
    std::string value = raw.substr(start, end - start);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    // A header sent without a value gives "", which tests can tell from "<absent>".
    return value;
}

// Each test gets its own HTTP server on its own thread and a headless world whose steps drive the
// requests. The handlers run on the server's threads, so what they share with the test has to be
// atomic.
class WebRequests : public ::testing::Test {
protected:
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    // Set by TearDown to let a handler of /slow return early.
    std::atomic<bool> releaseSlow{false};
    qbtest::TempDir dir;
    qbtest::LogCapture log;
    // Ended in TearDown, before the server stops, so no kept-alive connection holds the server up.
    std::optional<qbtest::HeadlessWorld> worldSlot{std::in_place};
    // Must stay below worldSlot, because members are initialised in the order of their
    // declaration. The reference is dead once TearDown has emptied the slot.
    qbtest::HeadlessWorld& world = *worldSlot;

    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Answer", "42");
            res.set_content("hello world", "text/plain");
        });
        server.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for up to 1000 x 10 ms = 10 s, far beyond the time-outs the
            // tests set, but looks at the flag every 10 ms so that a finished test need not sit it
            // out.
            for (int i = 0; i < 1000 && !releaseSlow; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Get("/avatar.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngBytes(), "image/png");
        });
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a picture</html>", "text/html");
        });
        // Binding is split from listening so that the port number is known here, before the thread
        // runs, and Url() can be used from the first line of a test.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
    }
    // The order matters: the world goes first and with it its connections, then the slow handlers
    // are released, and only then is the server stopped and its thread joined. A std::thread
    // destroyed while still joinable would end the process.
    void TearDown() override {
        worldSlot.reset();
        releaseSlow = true;
        server.stop();
        serverThread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Sends the request and steps the fixture's world until it is done. It returns the same
    // object, so a test can read results straight from the call.
    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        request->Send();
        RunUntilDone(world, *request);
        return request;
    }
};

TEST_F(WebRequests, ResultsFollowTheTransportAndTheHttpStatus) {
    struct Case {
        std::string url;
        WebRequestResult result;
        // The status of the last response received: 200 after the redirect was followed, 302 where
        // following it was refused, and 0 where no HTTP answer ever came.
        long code;
        const char* error;  // part of the error text; "" for none expected
        const char* body;
    };
    const Case cases[] = {
        {Url("/hello"), WebRequestResult::Success, 200, "", "hello world"},
        {Url("/redirect"), WebRequestResult::Success, 200, "", "hello world"},
        {Url("/missing"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", "no such thing"},
        // A server may not send the client into the local file system.
        {Url("/to-file"), WebRequestResult::ConnectionError, 302, "file", ""},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", WebRequestResult::ConnectionError, 0,
         "connect", ""},
        {"gopher://127.0.0.1/x", WebRequestResult::ConnectionError, 0, "gopher", ""},
    };
    // The requests run one after another. ClosedPort was already called while the table was built,
    // so its port has to stay unused until that row's turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = Fetch(WebRequest::Get(c.url));
        EXPECT_EQ(r->result(), c.result) << WebRequestResultName(r->result()) << ": " << r->error();
        EXPECT_EQ(r->responseCode(), c.code);
        // An expected error is matched as a part of the text, because the wording around it
        // belongs to libcurl; with none expected the error has to be exactly empty.
        if (*c.error) {
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        } else {
            EXPECT_EQ(r->error(), "");
        }
        EXPECT_EQ(r->text(), c.body);
        // Progress ends at 1 for failures too, so a caller waiting for a full bar does not hang on
        // a request that broke off.
        EXPECT_EQ(r->progress(), 1.0f);
    }
    // The server sets "X-Answer" and the lookup asks for "x-answer": header names are found
    // whatever their case.
    auto hello = Fetch(WebRequest::Get(Url("/hello")));
    EXPECT_EQ(hello->GetResponseHeader("x-answer"), "42");
    // "hello world" is 11 bytes, with no terminating zero counted in.
    EXPECT_EQ(hello->data().size(), 11u);
}

TEST_F(WebRequests, APostSendsItsHeadersAndBodyAsGivenEvenAnEmptyHeader) {
    RawServer raw;
    const std::string url = "http://127.0.0.1:" + std::to_string(raw.port()) + "/api/collect/v1/user/my/info";
    auto post = WebRequest::Post(url, "{}");
    // libcurl reads a header line with nothing after the colon as an order to drop that header, so
    // an empty one needs the library's special form to reach the wire at all.
    post->SetRequestHeader("AccountPass", "");
    post->SetRequestHeader("Content-Type", "application/json; charset=UTF-8");
    // A line break in a value would start a second header of the sender's choosing, and a colon
    // would split the name on the next call. Both are refused when they are set.
    post->SetRequestHeader("X-Evil", "a\r\nX-Injected: 1");
    post->SetRequestHeader("Bad:Name", "v");
    // Counted before anything is sent: the two refusals are logged by SetRequestHeader itself, and
    // the good headers log nothing.
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 2u);
    Fetch(post);
    auto plain = Fetch(WebRequest::Post(url, "a=1&b=2"));

    EXPECT_EQ(post->result(), WebRequestResult::Success) << post->error();
    EXPECT_EQ(post->responseCode(), 201);
    EXPECT_EQ(post->text(), "stored");
    std::vector<std::string> seen = raw.requests();
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    const std::string& first = seen[0];
    // rfind with position 0 can match only at the very start, so this is a test for a prefix:
    // method, path and version have to open the request.
    EXPECT_EQ(first.rfind("POST /api/collect/v1/user/my/info HTTP/1.1\r\n", 0), 0u) << first;
    EXPECT_EQ(RawHeader(first, "AccountPass"), "");
    EXPECT_EQ(RawHeader(first, "Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(RawHeader(first, "Content-Length"), "2");
    // "Bad" would be found if "Bad:Name" had been sent, as RawHeader stops at the first colon.
    // "Expect" must be missing as well: RawServer never gives the interim answer that such a
    // header asks for.
    for (const char* absent : {"X-Evil", "X-Injected", "Bad", "Expect"})
        EXPECT_EQ(RawHeader(first, absent), "<absent>");
    // The last six bytes are the blank line and "{}", so the body follows the headers directly and
    // nothing comes after it.
    EXPECT_EQ(first.substr(first.size() - 6), "\r\n\r\n{}");
    // The second post set no type of its own, so this is the default that Post gives a body.
    EXPECT_EQ(RawHeader(seen[1], "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].substr(seen[1].size() - 7), "a=1&b=2");
}

class Fetcher : public Component {
    ENGINE_COMPONENT("Tests.Fetcher")
public:
    std::string got;
    // Takes the address by value: the coroutine's frame keeps its own copy across the wait, where
    // a reference to the caller's temporary would dangle. The frame also holds the request until
    // its text has been read.
    Routine Fetch(std::string url) {
        auto request = WebRequest::Get(url);
        co_await request->Send();
        got = request->text();
    }
};

TEST_F(WebRequests, ARequestIsNeverDoneInTheFrameThatSentItAndARoutineCanAwaitIt) {
    // A local file is ready at once, so it shows the rule best.
    std::ofstream(dir / "ready.txt") << "ready";
    // "/" binds tighter than "+", so the path is joined first and the scheme put in front of it.
    // The temporary stream above is destroyed at the end of its statement, so the text is on disk
    // before the request is sent.
    auto file = WebRequest::Get("file://" + dir / "ready.txt")->Send();
    // Even a request that could be answered at once has to wait for the next step, so code that
    // sends one can rely on it being unfinished until then.
    EXPECT_FALSE(file->isDone());
    world.Step();
    EXPECT_TRUE(file->isDone());
    EXPECT_EQ(file->text(), "ready");

    Fetcher* fetcher = world.CreateGameObject("F")->AddComponent<Fetcher>();
    fetcher->StartCoroutine(fetcher->Fetch(Url("/hello")));
    // The request lives inside the coroutine, so the test cannot hand it to RunUntilDone and
    // watches for the routine's result instead, under the same cap.
    for (int i = 0; i < 20000 && fetcher->got.empty(); ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_EQ(fetcher->got, "hello world");
}

TEST_F(WebRequests, TimeOutsAbortsAndTheWorldEndingFinishRequestsAsErrors) {
    // Well below the ten seconds for which /slow can hold its answer, so it is the time-out that
    // ends the request.
    world.Service<WebRequestService>().settings.timeoutSeconds = 0.2;
    auto slow = Fetch(WebRequest::Get(Url("/slow")));
    EXPECT_EQ(slow->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(slow->error().find("timed out"), std::string::npos) << slow->error();

    // Time-outs from a settings file may be larger than libcurl's milliseconds hold: no limit, then.
    world.Service<WebRequestService>().settings.connectTimeoutSeconds = 1e300;
    world.Service<WebRequestService>().settings.timeoutSeconds = 1e300;
    EXPECT_EQ(Fetch(WebRequest::Get(Url("/hello")))->text(), "hello world");

    // With 0 the request must not run into a time-out, or the error checked below would not be the
    // one from Abort.
    world.Service<WebRequestService>().settings.timeoutSeconds = 0;
    auto aborted = WebRequest::Get(Url("/slow"))->Send();
    world.Step();
    aborted->Abort();
    // Abort finishes the request on the spot: no step lies between the call and this check.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "Request aborted");

    // Declared outside the block so that the request outlives the world it was sent in; the end of
    // that world has to finish it, or code still holding it would wait for ever.
    std::shared_ptr<WebRequest> orphan;
    {
        qbtest::HeadlessWorld other;
        orphan = WebRequest::Get(Url("/slow"))->Send();
        other.Step();
        other.Step();
    }
    EXPECT_TRUE(orphan->isDone());
    EXPECT_EQ(orphan->result(), WebRequestResult::ConnectionError);
    // None of the requests above, timed out, completed or aborted, may stay behind in the
    // service's list.
    EXPECT_EQ(world.Service<WebRequestService>().activeCount(), 0u);
}

TEST_F(WebRequests, FileAddressesReadTheLocalFileOverSeveralFrames) {
    // With 65536 bytes a frame, 300000 bytes take five reads (300000 / 65536 = 4.6), enough to
    // watch the progress grow.
    world.Service<WebRequestService>().settings.fileBytesPerFrame = 64 * 1024;
    std::string bytes(300000, '\0');
    // The fixed seed gives the same bytes on every run. They cover all byte values, zeros and line
    // breaks included, so a read that treated the file as text would be caught.
    std::mt19937 rng(5);
    for (char& c : bytes) c = char(rng() & 0xFF);
    std::ofstream(dir / "package.abpack", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
    std::filesystem::create_directory(dir / "folder");

    auto big = WebRequest::Get("file://" + dir / "package.abpack")->Send();
    std::vector<float> progress;
    // The second condition ends the loop after 100 steps if the request never finishes.
    while (!big->isDone() && progress.size() < 100) {
        world.Step();
        progress.push_back(big->progress());
    }
    EXPECT_EQ(big->result(), WebRequestResult::Success);
    EXPECT_EQ(big->text(), bytes);
    EXPECT_GE(progress.size(), 4u);
    EXPECT_GT(progress[1], progress[0]);

    struct Case {
        std::string url;
        std::string method;
        const char* error;
    };
    // The last row spells the scheme in capitals and still gets the complaint about its method, so
    // the scheme is recognised in either case. A folder gets an error of its own instead of an
    // empty body.
    const Case failures[] = {
        {"file://" + dir / "absent.txt", "GET", "No such file"},
        {"file://" + dir / "folder", "GET", "not a file"},
        {"FILE://" + dir / "package.abpack", "POST", "only be read with GET"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.url);
        auto r = Fetch(c.method == "GET" ? WebRequest::Get(c.url) : WebRequest::Post(c.url, "x"));
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
}

TEST_F(WebRequests, TextureResultsDecodeImagesAndRefuseOtherBodies) {
    auto avatar = Fetch(WebRequest::Get(Url("/avatar.png")));
    std::shared_ptr<Texture2D> t = avatar->texture();
    // Fatal, as the pointer is dereferenced below.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(1, 1), Color32(200, 100, 50, 255));
    // Asking again returns the same texture object, so callers may call texture() repeatedly and
    // share the result.
    EXPECT_EQ(avatar->texture(), t);

    auto page = Fetch(WebRequest::Get(Url("/page")));
    // The transfer itself went well, so the result stays Success; that the body is no picture
    // shows only in the null texture, in textureError() and in the log.
    EXPECT_EQ(page->result(), WebRequestResult::Success);
    EXPECT_EQ(page->texture(), nullptr);
    EXPECT_FALSE(page->textureError().empty());
    EXPECT_TRUE(log.Contains("the response is not an image"));

    auto missing = Fetch(WebRequest::Get(Url("/missing")));
    EXPECT_EQ(missing->texture(), nullptr);
}

// ---- servers that misbehave, and the caps on bodies ------------------------------------------------

TEST_F(WebRequests, AServerThatMisbehavesEndsTheRequestAsAConnectionError) {
    // Ends the trickling case after half a second; the other cases fail as soon as their
    // connection breaks.
    world.Service<WebRequestService>().settings.timeoutSeconds = 0.5;
    struct Case {
        const char* label;
        // Called with the socket of the accepted client, and plays the server's whole side of the
        // exchange.
        std::function<void(int)> answer;
        const char* error;  // part of libcurl's description
        // Null where the text depends on timing or on how much of a broken body was passed on;
        // such rows check only the result and the error.
        const char* body;   // what the request keeps
    };
    const Case cases[] = {
        {"reset after the request", [](int client) { qbtest::ScriptedServer::Reset(client); }, "reset", ""},
        {"the headers, then closed",
         [](int client) {
             // Ten bytes are announced and none follow, so the close comes too early and cannot
             // pass for an empty body.
             qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
         },
         "transfer closed", ""},
        {"the headers, then reset",
         [](int client) {
             qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
             std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the headers arrive first
             qbtest::ScriptedServer::Reset(client);
         },
         "reset", ""},
        {"chunked headers, then closed",
         [](int client) {
             // The chunk announces five bytes and delivers three, and the closing zero-length
             // chunk is missing, so the body is recognisably cut off.
             qbtest::ScriptedServer::SendAll(client,
                                             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhal");
         },
         "transfer closed", nullptr},
        {"garbage instead of HTTP",
         [](int client) {
             // A reply that does not open with a status line is what libcurl takes for HTTP/0.9,
             // hence the text expected in the error.
             qbtest::ScriptedServer::SendAll(client, "\x16\x03\x01 not a status line\r\n\r\nzzzz");
         },
         "HTTP/0.9", ""},
        {"half the body, then closed",
         [](int client) {
             // Five of the ten announced bytes arrive. The request fails, yet text() still gives
             // the part that came.
             qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf!");
         },
         "transfer closed", "half!"},
        {"a body that trickles past the time-out",
         [](int client) {
             qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
             // 200 dots, 20 ms apart, would take four seconds, so the limit of half a second
             // strikes while data is still arriving: it covers the whole transfer, not just a
             // silent line. The loop also ends once a send fails because the client has gone.
             for (int i = 0; i < 200 && qbtest::ScriptedServer::SendAll(client, "."); ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
         },
         "timed out", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Hides the fixture's server of the same name. Each case gets a fresh one, which lasts
        // until the checks on its request are over.
        qbtest::ScriptedServer server(c.answer);
        auto r = Fetch(WebRequest::Get(server.Url()));
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError) << WebRequestResultName(r->result());
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        if (c.body) EXPECT_EQ(r->text(), c.body);
    }
}

TEST_F(WebRequests, ABodyPastItsCapStopsBeingReadAndIsNotKept) {
    auto& settings = world.Service<WebRequestService>().settings;
    // 102400 bytes, the number that the error text of the picture cases has to name.
    settings.maxPictureBytes = 100 * 1024;
    // An endless body without a length: only the cap ends it. The server counts what it got out.
    std::atomic<uint64_t> sent{0};
    // The counter is declared before the server that uses it, so it is destroyed after it and the
    // handler never writes to a dead variable.
    qbtest::ScriptedServer endless([&sent](int client) {
        const std::string chunk(64 * 1024, 'x');
        if (!qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        // The limit of 1 GiB lets the test end with a failure instead of running on if the cap did
        // not work. The counter runs on over both requests made to this server.
        while (sent < (uint64_t(1) << 30) && qbtest::ScriptedServer::SendAll(client, chunk))
            sent += chunk.size();
    });
    // A length announced beyond the cap: refused before the body.
    std::atomic<uint64_t> announcedSent{0};
    qbtest::ScriptedServer announced([&announcedSent](int client) {
        // The announced length is far above the cap, so the header alone is enough to refuse the
        // response.
        qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n");
        const std::string chunk(64 * 1024, 'y');
        while (announcedSent < (uint64_t(1) << 30) && qbtest::ScriptedServer::SendAll(client, chunk))
            announcedSent += chunk.size();
    });
    struct Case {
        const char* label;
        std::shared_ptr<WebRequest> request;
        uint64_t cap;
    };
    // An ordinary request with a limit set on itself; its 10240 bytes apply although the picture
    // setting is ten times as large.
    auto ownCap = WebRequest::Get(endless.Url());
    ownCap->SetMaxResponseBytes(10 * 1024);
    // The requests are only created here. Fetch sends each one in its turn, so they do not compete
    // for the servers.
    const Case cases[] = {
        {"a picture, unannounced", WebRequest::GetPicture(endless.Url()), 100 * 1024},
        {"a request's own cap", ownCap, 10 * 1024},
        {"a picture, announced too long", WebRequest::GetPicture(announced.Url()), 100 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto r = Fetch(c.request);
        EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError) << r->error();
        EXPECT_EQ(r->error(), "The response is larger than " + std::to_string(c.cap) + " bytes");
        // What had arrived before the cap was passed is dropped, unlike the half body of a broken
        // connection, which is kept.
        EXPECT_EQ(r->text(), "");
    }
    // What the sockets buffer passes the cap, but far from what the servers would have sent.
    EXPECT_LT(sent.load(), uint64_t(64) << 20);
    // 64 MiB leaves ample room for socket buffers and is still a sixteenth of the 1 GiB that the
    // handler would go on to send.
    EXPECT_LT(announcedSent.load(), uint64_t(64) << 20);

    // Within its caps a body arrives whole; a file beyond a request's cap is not read at all.
    EXPECT_EQ(Fetch(WebRequest::GetPicture(Url("/avatar.png")))->result(), WebRequestResult::Success);
    // The file's 20000 bytes are twice the request's cap, so local files obey the same limit as
    // responses from the network.
    std::ofstream(dir / "big.bin") << std::string(20000, 'z');
    auto file = WebRequest::Get("file://" + dir / "big.bin");
    file->SetMaxResponseBytes(10000);
    Fetch(file);
    EXPECT_EQ(file->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(file->text(), "");
}

// ---- certificates ------------------------------------------------------------------------------------

struct Certificate {
    // Both pointers are owned and freed by the destructor, so the struct must not be copied: two
    // copies would free the same objects. That is why MakeCertificate fills one in by reference.
    // The free functions accept null.
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// A self-signed certificate for the given subject-alternative names ("IP:127.0.0.1").
void MakeCertificate(Certificate& c, const char* altNames) {
    c.key = EVP_EC_gen("P-256");
    c.cert = X509_new();
    // Version numbers are stored from zero, so 2 means version 3, the first that may carry the
    // extensions added below.
    X509_set_version(c.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
    // Valid from an hour ago, so that a small difference in clocks does not matter, until a day
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 24 * 3600);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME* name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("test server"), -1, -1, 0);
    // The subject's name is used as the issuer's too, which together with signing by its own key
    // makes the certificate self-signed.
    X509_set_issuer_name(c.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
    // The alternative names are what the client compares with the host it asked for. CA:TRUE lets
    // the certificate act as its own issuer when it is put into a CA bundle.
    for (auto [nid, value] :
         {std::pair{NID_subject_alt_name, altNames}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(c.cert, ext, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(ext);
    }
    // Has to come last: the signature covers all the fields and extensions set above.
    X509_sign(c.cert, c.key, EVP_sha256());
}

TEST_F(WebRequests, HttpsVerifiesTheCertificateAndTheHostName) {
    struct Case {
        const char* label;
        const char* altNames;
        bool trusted;       // the certificate is in the service's CA bundle
        const char* error;  // "" when the request must succeed
    };
    // The first row fails for the issuer and the last for the name alone, so each check is seen to
    // work by itself; the last error has to name the address that was asked for.
    const Case cases[] = {
        {"unknown issuer", "IP:127.0.0.1", false, "certificate"},
        {"trusted", "IP:127.0.0.1", true, ""},
        {"trusted, another host's name", "DNS:example.invalid", true, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Certificate cert;
        MakeCertificate(cert, c.altNames);
        // Written anew for each case, since every case makes its own key and certificate.
        const std::string caPath = dir / "ca.pem";
        FILE* f = std::fopen(caPath.c_str(), "w");
        PEM_write_X509(f, cert.cert);
        std::fclose(f);
        httplib::SSLServer tls(cert.cert, cert.key);
        tls.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("s3cret", "text/plain");
        });
        int tlsPort = tls.bind_to_any_port("127.0.0.1");
        std::thread t([&] { tls.listen_after_bind(); });

        // Declared outside the block so that the result can be read after the client's world has
        // ended.
        std::shared_ptr<WebRequest> r;
        {
            // A world of its own, ended before the server stops, so no kept-alive connection holds it up.
            qbtest::HeadlessWorld client;
            client.Service<WebRequestService>().settings.caBundlePath = c.trusted ? caPath : "";
            r = WebRequest::Get("https://127.0.0.1:" + std::to_string(tlsPort) + "/secret")->Send();
            RunUntilDone(client, *r);
        }
        // Stopped and joined before tls and cert go out of scope, as the thread uses both until it
        // returns.
        tls.stop();
        t.join();
        if (*c.error) {
            EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
            // The handshake fails before any request is sent, so nothing of the page reaches the
            // caller.
            EXPECT_EQ(r->text(), "");
        } else {
            EXPECT_EQ(r->result(), WebRequestResult::Success) << r->error();
            EXPECT_EQ(r->text(), "s3cret");
        }
    }
}

}  // namespace
