// Web pictures against servers on 127.0.0.1: one download per address, the failure paths, and the UI
// loader class routing "https" addresses through HttpRequest (over TLS with a certificate the test
// makes and trusts), other addresses to the toolkit, and "Assets" addresses nowhere.
#include "services/http_request.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/game_object.h"
#include "engine/texture.h"
#include "engine/web_service.h"
#include "support/test_world.h"
#include "ui/object_factory.h"
#include "ui/stage.h"

using namespace Scripts;

namespace {

std::string PictureBytes() {
    engine::Texture2D picture(4, 3);
    picture.SetPixel(1, 1, engine::Color32(200, 10, 10, 255));
    return picture.EncodeToPNG();
}

// A self-signed certificate for 127.0.0.1 that the test's web service trusts.
struct Certificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    Certificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("avatars"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
    }
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    void WritePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
};

// The routes both servers serve, counting the requests for pictures.
template <class Server>
void Serve(Server& server, std::atomic<int>& pictureHits) {
    const std::string png = PictureBytes();
    server.Get(R"(/avatar\d*\.png)", [png, &pictureHits](const httplib::Request&, httplib::Response& res) {
        ++pictureHits;
        res.set_content(png, "image/png");
    });
    server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not a picture</html>", "text/html");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
}

class WebPictures : public ::testing::Test {
protected:
    WebPictures() : tls(cert.cert, cert.key) {
        Serve(plain, plainHits);
        Serve(tls, tlsHits);
        plainPort = plain.bind_to_any_port("127.0.0.1");
        tlsPort = tls.bind_to_any_port("127.0.0.1");
        plainThread = std::thread([this] { plain.listen_after_bind(); });
        tlsThread = std::thread([this] { tls.listen_after_bind(); });
        // A stop that comes before the listening loop has begun would not end it.
        while (!plain.is_running() || !tls.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cert.WritePem(dir / "ca.pem");
        world = std::make_unique<qbtest::HeadlessWorld>();
        world->Service<engine::WebRequestService>().settings.caBundlePath = dir / "ca.pem";
        world->Service<engine::WebRequestService>().settings.connectTimeoutSeconds = 5;
        http = world->CreateGameObject("Entry")->AddComponent<HttpRequest>();
    }
    ~WebPictures() override {
        ui::UiObjectFactory::SetLoaderExtension(nullptr);
        world.reset();  // before the servers stop, so no kept-alive connection holds them
        plain.stop();
        tls.stop();
        plainThread.join();
        tlsThread.join();
    }

    std::string Plain(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(plainPort) + path;
    }
    std::string Secure(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(tlsPort) + path;
    }

    // Frames run far faster than a socket answers, so the loop yields between them; the cap only keeps a
    // broken request from hanging the suite.
    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            world->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        ASSERT_TRUE(done());
    }

    // Loads one address through HttpRequest and reports how it ended.
    struct Outcome {
        int successes = 0, failures = 0;
        std::shared_ptr<engine::Texture2D> texture;
        bool ended() const { return successes + failures > 0; }
    };
    std::shared_ptr<Outcome> Load(const std::string& url) {
        auto out = std::make_shared<Outcome>();
        http->LoadImgResource(
            url,
            [out](std::shared_ptr<engine::Texture2D> t) {
                ++out->successes;
                out->texture = std::move(t);
            },
            [out] { ++out->failures; });
        return out;
    }

    qbtest::TempDir dir;
    qbtest::LogCapture log;
    Certificate cert;
    httplib::Server plain;
    httplib::SSLServer tls;
    std::atomic<int> plainHits{0}, tlsHits{0};
    int plainPort = 0, tlsPort = 0;
    std::thread plainThread, tlsThread;
    std::unique_ptr<qbtest::HeadlessWorld> world;
    HttpRequest* http = nullptr;
};

TEST_F(WebPictures, AnAddressIsDownloadedOnceAndThenServedFromTheCache) {
    auto first = Load(Plain("/avatar.png"));
    EXPECT_FALSE(first->ended());  // a request never ends in the frame that sent it
    RunUntil([&] { return first->ended(); });
    ASSERT_EQ(first->successes, 1);
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(first->texture->width(), 4);
    EXPECT_EQ(first->texture->height(), 3);
    EXPECT_TRUE(http->IsCached(Plain("/avatar.png")));

    auto second = Load(Plain("/avatar.png"));
    EXPECT_EQ(second->successes, 1);  // at once, from the cache
    EXPECT_EQ(second->texture, first->texture);
    world->RunFrames(3);
    EXPECT_EQ(plainHits.load(), 1);
}

TEST_F(WebPictures, FailuresEndInTheFailureCallbackAndCacheNothing) {
    struct Case {
        const char* label;
        std::string url;
    };
    const Case cases[] = {
        {"unreachable", "http://127.0.0.1:1/avatar.png"},
        {"not a picture", Plain("/page")},
        {"error status", Plain("/missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto out = Load(c.url);
        RunUntil([&] { return out->ended(); });
        EXPECT_EQ(out->failures, 1);
        EXPECT_EQ(out->successes, 0);
        EXPECT_FALSE(http->IsCached(c.url));
    }
}

TEST_F(WebPictures, TheLoaderClassSendsHttpsAddressesThroughHttpRequest) {
    ui::UiObjectFactory::SetLoaderExtension<HttpLoader>();
    std::shared_ptr<ui::UiLoader> one = ui::UiObjectFactory::NewLoader();
    std::shared_ptr<ui::UiLoader> two = ui::UiObjectFactory::NewLoader();
    ASSERT_NE(std::dynamic_pointer_cast<HttpLoader>(one), nullptr);

    one->set_url(Secure("/avatar.png"));
    RunUntil([&] { return one->status() != ui::LoaderStatus::Loading; });
    ASSERT_EQ(one->status(), ui::LoaderStatus::Loaded);
    EXPECT_EQ(one->texture()->width(), 4);
    EXPECT_TRUE(http->IsCached(Secure("/avatar.png")));

    // The second panel showing the same avatar gets it from the cache.
    two->set_url(Secure("/avatar.png"));
    EXPECT_EQ(two->status(), ui::LoaderStatus::Loaded);
    EXPECT_EQ(two->texture()->nativeTexture(), one->texture()->nativeTexture());
    EXPECT_EQ(tlsHits.load(), 1);

    // A loader that shows another address by the time its picture arrives stays with the new one.
    two->set_url(Secure("/avatar2.png"));
    two->set_url("");
    RunUntil([&] { return http->IsCached(Secure("/avatar2.png")); });
    world->RunFrames(2);
    EXPECT_EQ(two->status(), ui::LoaderStatus::Empty);
    EXPECT_EQ(two->texture(), nullptr);

    one->set_url(Secure("/page"));
    RunUntil([&] { return one->status() != ui::LoaderStatus::Loading; });
    EXPECT_EQ(one->status(), ui::LoaderStatus::Failed);
}

TEST_F(WebPictures, OtherAddressesAreNotHttpRequestsBusiness) {
    ui::UiObjectFactory::SetLoaderExtension<HttpLoader>();
    std::shared_ptr<ui::UiLoader> web = ui::UiObjectFactory::NewLoader();
    std::shared_ptr<ui::UiLoader> asset = ui::UiObjectFactory::NewLoader();

    // Plain http goes to the toolkit's own loading, which has no loader for that scheme.
    web->set_url(Plain("/avatar.png"));
    world->RunFrames(3);
    EXPECT_EQ(web->status(), ui::LoaderStatus::Failed);
    EXPECT_TRUE(log.Contains("no loader for the address"));
    EXPECT_FALSE(http->IsCached(Plain("/avatar.png")));

    // "Assets" addresses show nothing and ask nobody.
    asset->set_url("Assets/Res/Icons/coin.png");
    world->RunFrames(3);
    EXPECT_EQ(asset->texture(), nullptr);
    EXPECT_NE(asset->status(), ui::LoaderStatus::Loaded);
    EXPECT_EQ(plainHits.load(), 0);
    EXPECT_EQ(world->Service<engine::WebRequestService>().activeCount(), 0u);

    // Without the HttpRequest component an https address fails with a line saying why.
    world->DestroyImmediate(http->gameObject());
    web->set_url(Secure("/avatar.png"));
    EXPECT_EQ(web->status(), ui::LoaderStatus::Failed);
    EXPECT_TRUE(log.Contains("no HttpRequest component"));
}

}  // namespace
