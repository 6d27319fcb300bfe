/*
 * Builds the surroundings the SDK tests run in and plays the far side of each connection. SdkWorld
 * hands the host a private key from BackendKeys and points the SDK at a FakeBackend, whose
 * recorded requests can then be checked and opened with the same key material. The servers run on
 * their own threads, so their records sit behind mutexes, while the world moves only when a test
 * steps it. Some SDK state is static, so SdkWorld sets it up on entry and has to clear it on exit.
 */
#include "sdk_fixture.h"

#include <arpa/inet.h>
#include <lauxlib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/web_service.h"
#include "lua/platform_bindings.h"
#include "luabind/load.h"
#include "sdk/atsdk.h"
#include "sdk/entry_hooks.h"
#include "sdk/lua_bindings.h"
#include "sdk/sdk_types.h"
#include "settings/app_const.h"

namespace sdktest {
namespace {

std::string ToBase64(const unsigned char* data, size_t size) {
    // The extra byte holds the terminating NUL that EVP_EncodeBlock writes; the resize then drops
    // it. For 32 bytes that is 4 * 11 + 1 = 45 reserved and 44 kept.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    out.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size)));
    return out;
}

std::vector<unsigned char> FromBase64(const std::string& text) {
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0 || text.size() % 4 != 0) return {};
    // EVP_DecodeBlock counts padding as zero bytes, so each '=' takes one off the length: 44
    // characters with one '=' decode to 33 and leave 32.
    size_t pad =
        (text.size() >= 1 && text.back() == '=') + (text.size() >= 2 && text[text.size() - 2] == '=');
    out.resize(n - pad);
    return out;
}

// The port stays 0, which makes bind() pick a free one; BoundPort then reads back which.
sockaddr_in Loopback() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

int BoundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

}  // namespace

// ---- the backend's keys -------------------------------------------------------------------------------

BackendKeys::BackendKeys() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    key_ = key;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the text is copied before BIO_free.
    hostKeyPem.assign(data, size);
    BIO_free(bio);

    unsigned char raw[32];
    RAND_bytes(raw, sizeof raw);
    // key3 is kept as Base64 text, and it is this 44-character text, not the 32 raw bytes, that
    // gets wrapped into key2.
    key3 = ToBase64(raw, sizeof raw);

    // key2: key3 wrapped for the host with RSA-OAEP (SHA-256), labelled with key1.
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(ctx);
    // OAEP padding has to be chosen first, because OpenSSL rejects the digest and label settings
    // under another padding.
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
    EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256());
    EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256());
    // The set0 call takes ownership of the label and frees it with the context, hence the heap
    // copy of key1.
    EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, OPENSSL_memdup(key1.data(), key1.size()),
                                     static_cast<int>(key1.size()));
    size_t outSize = 0;
    const auto* plain = reinterpret_cast<const unsigned char*>(key3.data());
    // With a null output this only reports the size needed; the second call encrypts.
    EVP_PKEY_encrypt(ctx, nullptr, &outSize, plain, key3.size());
    std::vector<unsigned char> wrapped(outSize);
    EVP_PKEY_encrypt(ctx, wrapped.data(), &outSize, plain, key3.size());
    EVP_PKEY_CTX_free(ctx);
    key2 = ToBase64(wrapped.data(), outSize);
}

BackendKeys::~BackendKeys() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

// The MAC covers the encoded text as sent, not the bytes it stands for. A `sign` that is not valid
// Base64 decodes to nothing and fails the length check, which must come first because
// CRYPTO_memcmp assumes equal lengths.
bool BackendKeys::SignatureHolds(const std::string& encoded, const std::string& sign) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key1.data(), static_cast<int>(key1.size()),
         reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), mac, &size);
    std::vector<unsigned char> got = FromBase64(sign);
    return got.size() == size && CRYPTO_memcmp(got.data(), mac, size) == 0;
}

bool BackendKeys::Decode(const std::string& encoded, const std::string& accountPass,
                         nlohmann::json& out) const {
    // Blob layout: 12 bytes of nonce, the ciphertext, 16 bytes of tag. A 40-byte blob therefore
    // carries 12 bytes of text.
    std::vector<unsigned char> blob = FromBase64(encoded), key = FromBase64(key3);
    if (blob.size() < 12 + 16 || key.size() != 32) return false;
    std::vector<unsigned char> plain(blob.size() - 28);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, tail = 0;
    // AES-256-GCM in the order OpenSSL needs: key and nonce, the account pass as associated data
    // (null output), the ciphertext, the tag, then Final, which compares the tag. A wrong pass or
    // a changed byte fails there, and `out` stays untouched.
    bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), blob.data()) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(accountPass.data()),
                          static_cast<int>(accountPass.size())) == 1 &&
        EVP_DecryptUpdate(ctx, plain.data(), &len, blob.data() + 12, static_cast<int>(plain.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, blob.data() + blob.size() - 16) == 1 &&
        EVP_DecryptFinal_ex(ctx, plain.data() + len, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Parsing does not throw: text that opens but is not JSON still returns true, with `out` set
    // to a discarded value.
    if (ok) out = nlohmann::json::parse(plain.begin(), plain.end(), nullptr, false);
    return ok;
}

// ---- the fake backend ---------------------------------------------------------------------------------

FakeBackend::FakeBackend() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    // Binding before the thread starts means the port is known, and base() usable, as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the loop runs would be lost and the join below would wait forever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

FakeBackend::~FakeBackend() {
    server_.stop();
    thread_.join();
}

void FakeBackend::Answer(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body)};
}

// Runs on the server's threads. The arrival is stored before the response goes out, so a client
// that has its answer will find its request in arrivals().
void FakeBackend::Handle(const httplib::Request& req, httplib::Response& res) {
    static const char* const kTransport[] = {"Host",       "Accept",          "Content-Length",
                                             "User-Agent", "Accept-Encoding", "LOCAL_ADDR",
                                             "LOCAL_PORT", "REMOTE_ADDR",     "REMOTE_PORT"};
    Arrival a;
    a.method = req.method;
    // The target as sent: httplib decodes the path it reports.
    size_t q = req.target.find('?');
    // "/a%20b?x=1" gives path "/a%20b" and query "x=1"; without a '?' the whole target is the
    // path. Answer() and count() therefore need paths in their escaped form, without the query.
    a.path = req.target.substr(0, q);
    if (q != std::string::npos) a.query = req.target.substr(q + 1);
    a.body = req.body;
    for (const auto& [name, value] : req.headers) {
        bool transport = false;
        // The comparison is case-sensitive. LOCAL_ADDR and the three like it are entries httplib
        // adds itself, not headers the client sent.
        for (const char* t : kTransport) transport = transport || name == t;
        if (!transport) a.headers[name] = value;
    }
    std::lock_guard lock(mutex_);
    arrivals_.push_back(a);
    auto it = answers_.find(a.path);
    res.status = it == answers_.end() ? 200 : it->second.first;
    res.set_content(it == answers_.end() ? "{\"path\":\"" + a.path + "\"}" : it->second.second,
                    "application/json");
}

std::vector<Arrival> FakeBackend::arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

size_t FakeBackend::count() const {
    std::lock_guard lock(mutex_);
    return arrivals_.size();
}

size_t FakeBackend::count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching arrivals.
    for (const Arrival& a : arrivals_) n += a.path == path;
    return n;
}

// ---- the raw recorder ---------------------------------------------------------------------------------

RawRecorder::RawRecorder() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback();
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    port_ = BoundPort(fd_);
    thread_ = std::thread([this] { Serve(); });
}

RawRecorder::~RawRecorder() {
    // Shutting the listening socket down makes the blocked accept() fail, which is how Serve()
    // ends and the join can return.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
}

// Handles one connection at a time and one request on each; the reply says "Connection: close", so
// a client opens a new connection for its next request.
void RawRecorder::Serve() {
    for (;;) {
        int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buf[4096];
        // The head, then as much body as it announces.
        for (;;) {
            size_t head = request.find("\r\n\r\n");
            if (head != std::string::npos) {
                size_t length = 0;
                size_t at = request.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", and stoul stops at the line end. With
                // the head ending at offset 100 and a length of 5, reading goes on until 100 + 4 +
                // 5 = 109 bytes are in.
                if (at != std::string::npos && at < head) length = std::stoul(request.substr(at + 16));
                if (request.size() >= head + 4 + length) break;
            }
            ssize_t n = recv(client, buf, sizeof buf, 0);
            // A peer that closes early ends the reading, and what came so far is still recorded.
            if (n <= 0) break;
            request.append(buf, n);
        }
        {
            // Stored before the reply is sent, so requests() already holds it once the client has
            // its answer.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        send(client, reply, sizeof reply - 1, 0);
        close(client);
    }
}

std::vector<std::string> RawRecorder::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string RawHeader(const std::string& raw, const std::string& name) {
    // The leading line break ties the match to the start of a header line, so "Id" does not match
    // inside "X-Id:". The name is case-sensitive.
    size_t at = raw.find("\r\n" + name + ":");
    if (at == std::string::npos) return "<absent>";
    size_t start = at + 2 + name.size() + 1, end = raw.find("\r\n", start);
    std::string value = raw.substr(start, end - start);
    // Strips leading spaces only; a value of nothing but spaces becomes "", which stays distinct
    // from "<absent>".
    value.erase(
        0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    return value;
}

// Binds to let the system pick a free port, then closes without ever calling listen().
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback();
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int port = BoundPort(fd);
    close(fd);
    return port;
}

// ---- running the world --------------------------------------------------------------------------------

bool RunUntil(engine::World& world, const std::function<bool()>& done) {
    // The condition is checked before the first frame, so one that already holds runs none. The
    // cap of 20000 rounds at 300 µs means at least 6 seconds of real time before giving up.
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        world.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
}

void RunGameSeconds(engine::World& world, double seconds) {
    auto& web = world.Service<engine::WebRequestService>();
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // one frame too many.
    double until = world.clock().time + seconds - 1e-9;
    while (world.clock().time < until) {
        world.Step();
        if (web.activeCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

// ---- the fixture --------------------------------------------------------------------------------------

BackendKeys& SdkWorld::Keys() {
    // Shared by all fixtures and never deleted, so its destructor does not run.
    static BackendKeys* keys = new BackendKeys();  // RSA key generation is slow: once per run
    return *keys;
}

SdkWorld::SdkWorld() : desktop(world.Service<host::DesktopHost>()) {
    // Starts from the platform's defaults, since tests change these static values.
    settings::AppConst::ResetForPlatform();
    host::DesktopHostSettings hostSettings;
    hostSettings.hostKeyPem = Keys().hostKeyPem;
    EXPECT_TRUE(desktop.Configure(hostSettings));

    // Types are registered before the listener is added by its name.
    sdk::RegisterSdkTypes();
    entry = world.CreateGameObject("Entry");
    EXPECT_NE(entry->AddComponent("SDKListener"), nullptr);
    assist = entry->AddComponent<AssistStub>();

    sdk::SdkSettings settings = Settings();
    // The static ATSDK and the test's own client get the same settings, so both talk to this
    // fixture's backend.
    sdk::ATSDK::Configure(settings);
    client.Configure(settings);
    client.Attach(assist);

    sdk::EntryHooks hooks;
    // The hooks point into this fixture, so the destructor has to replace them before its members
    // go.
    hooks.OnLoading = [this] { ++loadingStages; };
    hooks.LoginTime = &loginTime;
    sdk::SetEntryHooks(hooks);

    lua::RegisterPlatformBindings(lua);
    sdk::RegisterSdkBindings(lua);
    world.Step();
}

// Runs while the Lua state and the world still exist, as members are destroyed after this body;
// the script handlers are therefore let go before their state closes.
SdkWorld::~SdkWorld() {
    sdk::ATSDK::ReleaseHandlers();
    sdk::ATSDK::Configure(sdk::SdkSettings{});
    sdk::SetEntryHooks({});
    settings::AppConst::ResetForPlatform();
}

sdk::SdkSettings SdkWorld::Settings() const {
    sdk::SdkSettings s;
    s.backendUrl = backend.base();
    s.downloadUrl = backend.base() + "/dl";
    // The '&' here and the space in the next id are characters a URL has to escape, so a request
    // that leaves them raw shows up in the recorded query.
    s.wechatAppId = "wx5f&3";
    s.redPacketAppId = "app 42";
    s.adAppId = "ad-app-7";
    s.adAppKey = "0123456789abcdef0123456789abcdef";
    s.interstitialPlacementId = "inter-9";
    return s;
}

Calls SdkWorld::HostCalls(const std::string& method) const {
    const std::string activity = std::string("<") + host::kActivityClassName + ">";
    Calls out;
    for (const host::HostCall& c : desktop.callsOf(method)) {
        std::vector<std::string> args = c.args;
        // Drops a leading activity argument: a recorded ("<activity>", "v1") becomes {"v1"}. A
        // call left without arguments stays as an empty entry, so the size still counts calls.
        if (!args.empty() && args[0] == activity) args.erase(args.begin());
        out.push_back(std::move(args));
    }
    return out;
}

void SdkWorld::Lua(const char* chunk) {
    EXPECT_TRUE(lua.DoString(chunk)) << chunk;
}

std::string SdkWorld::LuaText(const char* expression) {
    lua_State* L = lua.L();
    std::string chunk = std::string("return tostring(") + expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
        // The text is copied before the pop, after which Lua may collect the string; the error
        // value is popped as well, so a failing expression leaves the stack balanced.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        ADD_FAILURE() << expression << ": " << error;
        return {};
    }
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

ProbeClass::ProbeClass() {
    using host::JavaKind;
    // One answer serves all the overloads: it records the call and returns the same text. Counting
    // starts at 1 to leave out the leading Object parameter, so (object, "a", "b") on "m" becomes
    // "m(a,b)".
    auto answer = [this](const host::JavaCall& call) {
        std::string text = std::string(call.method) + "(";
        for (size_t i = 1; i < call.args.size(); ++i) text += (i > 1 ? "," : "") + call.args[i].Text();
        text += ")";
        calls.push_back(text);
        return text;
    };
    host::JavaClassDef def;
    def.name = "com.test.Probe";
    def.methods = {{"m", {JavaKind::Object}, false, answer},
                   {"m", {JavaKind::Object, JavaKind::String}, false, answer},
                   {"m", {JavaKind::Object, JavaKind::String, JavaKind::String}, false, answer},
                   {"n", {JavaKind::Object, JavaKind::Int}, false, answer},
                   {"n", {JavaKind::Object, JavaKind::Bool}, false, answer}};
    token_ = host::JavaBridge::DefineClass(std::move(def));
}

// The answers hold `this`, so the class must leave the bridge before the probe is gone; the token
// from DefineClass goes back with the name.
ProbeClass::~ProbeClass() {
    host::JavaBridge::RemoveClass("com.test.Probe", token_);
}

}  // namespace sdktest
