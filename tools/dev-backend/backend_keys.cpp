/*
 * Makes one user's key material and later checks and opens what was signed and encrypted with it.
 * Generation runs in a fixed order: the RSA key, then key3, then key1, and last key2, which is
 * key3 encrypted under the RSA key with key1 as its label. A store request uses two of these in
 * turn: SignatureHolds proves the text with key1, then OpenStoreArgs decrypts the same text with
 * key3. The helpers report failure by an empty string, which Generate turns into a null result.
 */
#include "dev-backend/backend_keys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <vector>

#include "engine/json_reader.h"
#include "engine/text_codecs.h"

namespace devbackend {
namespace {

constexpr size_t kNonce = 12, kTag = 16;

// The memory BIO owns the bytes that data points at, so they are copied into pem before BIO_free.
// A failed write leaves pem empty.
std::string PemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<size_t>(size));
    }
    BIO_free(bio);
    return pem;
}

// RSA-OAEP with SHA-256 and MGF1-SHA-256, labelled: what the host's "Jim" undoes.
std::string Wrap(EVP_PKEY* key, std::string_view plain, std::string_view label) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    std::string out;
    size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    // The first EVP_PKEY_encrypt has no output buffer and gives just the size to allocate; the
    // second encrypts. The label is duplicated because set0 hands its buffer over to the context,
    // which frees it later.
    if (ctx && EVP_PKEY_encrypt_init(ctx) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1 &&
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) == 1 &&
        EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, OPENSSL_memdup(label.data(), label.size()),
                                         static_cast<int>(label.size())) == 1 &&
        EVP_PKEY_encrypt(ctx, nullptr, &size, in, plain.size()) == 1) {
        std::vector<unsigned char> cipher(size);
        if (EVP_PKEY_encrypt(ctx, cipher.data(), &size, in, plain.size()) == 1)
            out = engine::Base64Encode(cipher.data(), size);
    }
    EVP_PKEY_CTX_free(ctx);
    return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The high four bits come first, so byte 0xA7 becomes "a7" and the text has twice as many
    // characters as there are bytes.
    for (unsigned char b : raw) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    OPENSSL_cleanse(raw.data(), raw.size());
    return hex;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // The lengths must match first, because CRYPTO_memcmp reads a.size() bytes from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::unique_ptr<BackendKeys> BackendKeys::Generate() {
    std::unique_ptr<BackendKeys> keys(new BackendKeys());
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) return nullptr;
    // Stored at once, so that the destructor frees the key on the early returns below.
    keys->hostKey_ = key;
    keys->hostKeyPem_ = PemOf(key);
    unsigned char raw[32];
    if (RAND_bytes(raw, sizeof raw) != 1) return nullptr;
    keys->key3_ = engine::Base64Encode(raw, sizeof raw);
    OPENSSL_cleanse(raw, sizeof raw);
    keys->key1_ = RandomHex(16);
    // What gets wrapped is key3's base64 text, 44 characters for 32 bytes, not the raw bytes. RSA
    // 2048 with SHA-256 OAEP takes up to 256 - 2 * 32 - 2 = 190 bytes, so it fits.
    keys->key2_ = Wrap(key, keys->key3_, keys->key1_);
    if (keys->hostKeyPem_.empty() || keys->key1_.empty() || keys->key2_.empty()) return nullptr;
    return keys;
}

BackendKeys::~BackendKeys() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(hostKey_));
    OPENSSL_cleanse(key3_.data(), key3_.size());
    OPENSSL_cleanse(key1_.data(), key1_.size());
    OPENSSL_cleanse(hostKeyPem_.data(), hostKeyPem_.size());
}

bool BackendKeys::SignatureHolds(std::string_view args, std::string_view sign) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key1_.data(), static_cast<int>(key1_.size()),
              reinterpret_cast<const unsigned char*>(args.data()), args.size(), mac, &size))
        return false;
    // The comparison is between base64 texts: a SHA-256 MAC of 32 bytes gives 44 characters, and
    // sign must match them exactly.
    return SameSecret(engine::Base64Encode(mac, size), sign);
}

bool BackendKeys::OpenStoreArgs(std::string_view args, std::string_view accountPass,
                                nlohmann::json& out) const {
    std::vector<uint8_t> blob, key;
    // The blob is a 12-byte nonce, the ciphertext and a 16-byte tag. Anything under 28 bytes is
    // refused here, which also keeps the subtraction below from wrapping; a blob of 100 bytes
    // holds 72 of ciphertext.
    if (!engine::Base64Decode(args, blob) || blob.size() < kNonce + kTag || !engine::Base64Decode(key3_, key) ||
        key.size() != 32)
        return false;
    std::vector<unsigned char> plain(blob.size() - kNonce - kTag);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, tail = 0;
    // The order matters to GCM: key and nonce, then the account pass as additional data (null
    // output), then the ciphertext, then the expected tag. Until EVP_DecryptFinal_ex has checked
    // that tag, the bytes in plain are unproven and must not be used.
    const bool opened =
        ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), blob.data()) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(accountPass.data()),
                          static_cast<int>(accountPass.size())) == 1 &&
        EVP_DecryptUpdate(ctx, plain.data(), &len, blob.data() + kNonce, static_cast<int>(plain.size())) ==
            1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag, blob.data() + blob.size() - kTag) == 1 &&
        EVP_DecryptFinal_ex(ctx, plain.data() + len, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key.data(), key.size());
    if (!opened) return false;
    engine::JsonResult read =
        engine::ReadJson(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!read.ok() || !read.value.is_object()) return false;
    // Assigned last, so a refused text leaves the caller's out as it was.
    out = std::move(read.value);
    return true;
}

}  // namespace devbackend
