/*
 * Does the OpenSSL work for a signed request: it loads an RSA private key, decrypts a wrapped text
 * with it, encrypts arguments as JSON under a base64 key, and authenticates bytes with an HMAC.
 * HostKey owns the one key object, which UnwrapKeyMaterial only borrows; the other functions keep
 * nothing between calls. The decrypting and encrypting functions clear `out` first and chain their
 * library steps through one `ok` flag, so that contexts are freed and buffers wiped on a single
 * path whether the steps worked or not.
 */
#include "host/host_crypto.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <nlohmann/json.hpp>

#include "engine/text_codecs.h"

namespace host {
namespace {

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kKeySize = 32;

// HostKey holds its key as void*, which keeps OpenSSL types out of the header; this cast restores
// the type and passes no ownership.
EVP_PKEY* Pkey(const HostKey& key) {
    return static_cast<EVP_PKEY*>(key.handle());
}

}  // namespace

HostKey::HostKey() = default;

HostKey::~HostKey() {
    // EVP_PKEY_free ignores null, so a key that was never loaded needs no check.
    EVP_PKEY_free(Pkey(*this));
}

bool HostKey::Load(std::string_view pem) {
    // The old key goes first and the pointer is cleared, so a failed load leaves the object empty
    // and the destructor has nothing to free twice.
    EVP_PKEY_free(Pkey(*this));
    key_ = nullptr;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return false;
    // A null password callback with no password: an encrypted key simply fails to load.
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>(""));
    BIO_free(bio);
    if (!pkey) return false;
    // PEM text of another kind, such as an EC key, parses just as well, but the OAEP steps in
    // UnwrapKeyMaterial need RSA.
    if (!EVP_PKEY_is_a(pkey, "RSA")) {
        EVP_PKEY_free(pkey);
        return false;
    }
    key_ = pkey;
    return true;
}

bool UnwrapKeyMaterial(const HostKey& key, std::string_view wrapped, std::string_view label,
                       std::string& out) {
    out.clear();
    std::vector<uint8_t> cipher;
    if (!key.loaded() || !engine::Base64Decode(wrapped, cipher) || cipher.empty()) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(Pkey(key), nullptr);
    if (!ctx) return false;
    bool ok = EVP_PKEY_decrypt_init(ctx) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) > 0 &&
              EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) > 0 &&
              EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) > 0;
    if (ok && !label.empty()) {
        // The context takes ownership of the label copy.
        void* copy = OPENSSL_memdup(label.data(), label.size());
        ok = copy && EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, copy, static_cast<int>(label.size())) > 0;
        // Ownership passes only when the call succeeds, so a refused copy is still ours to free.
        if (!ok) OPENSSL_free(copy);
    }
    size_t size = 0;
    // With a null output this only asks for the largest possible size; the next call stores the
    // true one. Under a 2048-bit key a 32-byte secret gives 256 here and 32 afterwards, which is
    // why `out` takes `size` bytes and not the whole buffer.
    ok = ok && EVP_PKEY_decrypt(ctx, nullptr, &size, cipher.data(), cipher.size()) > 0;
    std::vector<uint8_t> plain(size);
    ok = ok && EVP_PKEY_decrypt(ctx, plain.data(), &size, cipher.data(), cipher.size()) > 0;
    EVP_PKEY_CTX_free(ctx);
    if (ok) out.assign(reinterpret_cast<const char*>(plain.data()), size);
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok;
}

bool EncodeStoreArgs(std::string_view args, std::string_view accountPass, int32_t accountId,
                     std::string_view key, std::string& out) {
    out.clear();
    std::vector<uint8_t> k;
    // The cipher reads 32 bytes through a bare pointer, so the length has to be checked here.
    if (!engine::Base64Decode(key, k) || k.size() != kKeySize) {
        OPENSSL_cleanse(k.data(), k.size());
        return false;
    }
    // `args` must be valid UTF-8, since dump() throws on other bytes. Keys come out sorted: "x"
    // with account 7 gives {"accountId":7,"args":"x"}, 26 bytes, so the blob below is 12 + 26 + 16
    // = 54.
    std::string plain = nlohmann::json{{"args", std::string(args)}, {"accountId", accountId}}.dump();
    std::vector<uint8_t> blob(kNonceSize + plain.size() + kTagSize);
    bool ok = RAND_bytes(blob.data(), kNonceSize) == 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    // The order is fixed: cipher, nonce length, key and nonce, authenticated data (marked by a
    // null output), plain text, and the tag only after the final step. GCM does not pad, so the
    // tag starts right after plain.size() bytes of ciphertext.
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx, nullptr, nullptr, k.data(), blob.data()) == 1 &&
         EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(accountPass.data()),
                           static_cast<int>(accountPass.size())) == 1 &&
         EVP_EncryptUpdate(ctx, blob.data() + kNonceSize, &len,
                           reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx, blob.data() + kNonceSize + len, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, blob.data() + kNonceSize + plain.size()) ==
             1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(k.data(), k.size());
    OPENSSL_cleanse(plain.data(), plain.size());
    if (ok) out = engine::Base64Encode(blob.data(), blob.size());
    return ok;
}

std::string SignStoreArgs(const std::vector<uint8_t>& data, std::string_view key) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // An empty vector may have a null data pointer; this byte gives HMAC a real address to go with
    // length 0.
    static const unsigned char kEmpty = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.empty() ? &kEmpty : data.data(),
              data.size(), mac, &size))
        return {};
    return engine::Base64Encode(mac, size);
}

}  // namespace host
