// The store-value request's key handling and signature, checked the way the backend checks them:
// with OpenSSL directly, not with the host's own helpers.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/desktop_host.h"
#include "support/test_world.h"

using namespace host;

namespace {

std::string B64(const std::vector<uint8_t>& data) {
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                            static_cast<int>(data.size()));
    out.resize(n);
    return out;
}

std::vector<uint8_t> Unb64(const std::string& text) {
    std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t pad = text.size() >= 2 ? (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=') : 0;
    out.resize(n - pad);
    return out;
}

// The backend's side: the app's key pair, and per user a signing key (key1) and a store key (key3)
// that travels wrapped for the host (key2).
class Backend {
public:
    Backend() {
        key_ = EVP_RSA_gen(2048);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key_, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        privatePem.assign(data, size);
        BIO_free(bio);
        std::vector<uint8_t> raw(32);
        RAND_bytes(raw.data(), 32);
        key3 = B64(raw);
        key2 = Wrap(key3, key1);
    }
    ~Backend() { EVP_PKEY_free(key_); }

    std::string Wrap(const std::string& plain, const std::string& label) const {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
        EVP_PKEY_encrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256());
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256());
        EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, OPENSSL_memdup(label.data(), label.size()),
                                         static_cast<int>(label.size()));
        size_t size = 0;
        EVP_PKEY_encrypt(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(plain.data()),
                         plain.size());
        std::vector<uint8_t> out(size);
        EVP_PKEY_encrypt(ctx, out.data(), &size, reinterpret_cast<const unsigned char*>(plain.data()),
                         plain.size());
        EVP_PKEY_CTX_free(ctx);
        out.resize(size);
        return B64(out);
    }

    bool SignatureHolds(const std::string& encoded, const std::string& sign) const {
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        HMAC(EVP_sha256(), key1.data(), static_cast<int>(key1.size()),
             reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), mac, &size);
        std::vector<uint8_t> got = Unb64(sign);
        return got.size() == size && CRYPTO_memcmp(got.data(), mac, size) == 0;
    }

    // The arguments back out of the encoded text; false when the pass or the text do not match.
    bool Decode(const std::string& encoded, const std::string& pass, nlohmann::json& out) const {
        std::vector<uint8_t> blob = Unb64(encoded), k = Unb64(key3);
        if (blob.size() < 28) return false;
        std::vector<uint8_t> plain(blob.size() - 28);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int len = 0;
        bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k.data(), blob.data()) == 1 &&
                  EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(pass.data()),
                                    static_cast<int>(pass.size())) == 1 &&
                  EVP_DecryptUpdate(ctx, plain.data(), &len, blob.data() + 12,
                                    static_cast<int>(plain.size())) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, blob.data() + blob.size() - 16) == 1 &&
                  EVP_DecryptFinal_ex(ctx, plain.data() + len, &len) == 1;
        EVP_CIPHER_CTX_free(ctx);
        if (ok) out = nlohmann::json::parse(plain.begin(), plain.end(), nullptr, false);
        return ok;
    }

    std::string privatePem;
    std::string key1 = "user-signing-key-7c1f";
    std::string key2, key3;

private:
    EVP_PKEY* key_;
};

class HostSigning : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new Backend(); }
    static void TearDownTestSuite() { delete backend; }
    HostSigning() {
        DesktopHostSettings s;
        s.hostKeyPem = backend->privatePem;
        EXPECT_TRUE(world.Service<DesktopHost>().Configure(s));
    }
    static Backend* backend;
    qbtest::HeadlessWorld world;
};
Backend* HostSigning::backend = nullptr;

TEST_F(HostSigning, TheBackendVerifiesAStoreValueRequest) {
    JavaObject h(kHostClassName);
    const std::string pass = "account-pass-31", args = R"({"coins":120})";
    std::string key3 = h.Call("Jim", {backend->key2, backend->key1});
    ASSERT_EQ(key3, backend->key3);

    std::string encoded = h.Call("eg", {args, pass, 1001, key3});
    ASSERT_FALSE(encoded.empty());
    JavaBytes bytes(encoded.begin(), encoded.end());
    std::string sign = h.Call("Si", {bytes, backend->key1});
    EXPECT_TRUE(backend->SignatureHolds(encoded, sign));

    nlohmann::json decoded;
    ASSERT_TRUE(backend->Decode(encoded, pass, decoded));
    EXPECT_EQ(decoded, (nlohmann::json{{"args", args}, {"accountId", 1001}}));

    // What the backend must turn away: a changed body, a body sent under another account's pass.
    std::string tampered = encoded;
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(backend->SignatureHolds(tampered, sign));
    EXPECT_FALSE(backend->Decode(tampered, pass, decoded));
    EXPECT_FALSE(backend->Decode(encoded, "someone-else", decoded));
    // Two encodings of the same arguments differ (a fresh nonce each time).
    EXPECT_NE(h.Call("eg", {args, pass, 1001, key3}), encoded);
}

TEST_F(HostSigning, KeyMaterialThatDoesNotFitIsAnErrorAndAnEmptyResult) {
    struct Case {
        const char* what;
        const char* method;
        JavaArgs args;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"wrapped for another key1",
         "Jim",
         {backend->key2, "another-key1"},
         "[Host] Jim: the key material cannot be decrypted with the host key"},
        {"key2 not base64",
         "Jim",
         {"%%%", backend->key1},
         "[Host] Jim: the key material cannot be decrypted"},
        {"key2 empty", "Jim", {"", backend->key1}, "[Host] Jim: the key material cannot be decrypted"},
        {"key3 empty", "eg", {"a", "p", 1, ""}, "[Host] eg: the derived key is not a 256-bit key"},
        {"key3 short", "eg", {"a", "p", 1, "AAAA"}, "[Host] eg: the derived key is not a 256-bit key"},
        {"key1 empty", "Si", {JavaBytes{1}, ""}, "[Host] Si: no signing key"},
    };
    for (const Case& c : cases) {
        qbtest::LogCapture log;
        EXPECT_EQ(JavaObject(kHostClassName).Call(c.method, c.args), "") << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
    }
}

TEST(HostKeySetting, ABadKeyIsAnErrorAndJimFails) {
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    DesktopHostSettings s;
    s.hostKeyPem = "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n";
    EXPECT_FALSE(world.Service<DesktopHost>().Configure(s));
    EXPECT_TRUE(log.Contains("[Host] the host key is not an RSA private key in PEM form"));
    EXPECT_EQ(JavaObject(kHostClassName).Call("Jim", {"AAAA", "k"}), "");
    EXPECT_TRUE(log.Contains("[Host] Jim: no host key is configured"));
}

}  // namespace
