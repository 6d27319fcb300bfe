// The desktop host's cryptography for the backend's signed store-value request (README: "Signing").
//
//   HostKey                       the host's RSA private key, read from PEM text
//   UnwrapKeyMaterial             "Jim": RSA-OAEP (SHA-256) decryption of the wrapped per-user key
//   EncodeStoreArgs               "eg": AES-256-GCM encryption of the command arguments
//   SignStoreArgs                 "Si": HMAC-SHA256 of the encoded arguments
//
// Every function reports failure by its result alone; callers write the log lines, and no secret
// ever reaches one. Base64 texts are read and written by engine/text_codecs.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// An RSA private key. Empty until Load succeeds.
class HostKey {
public:
    HostKey();
    ~HostKey();
    HostKey(const HostKey&) = delete;
    HostKey& operator=(const HostKey&) = delete;

    // False when the text is not a PEM private key of the RSA kind.
    bool Load(std::string_view pem);
    bool loaded() const { return key_ != nullptr; }
    void* handle() const { return key_; }  // the library's key object

private:
    void* key_ = nullptr;
};

// `wrapped` is base64 of RSA-OAEP(SHA-256, MGF1 SHA-256, label = UTF-8 of `label`) ciphertext; the
// plain text goes to `out`. False when the key, the text or the label do not match.
bool UnwrapKeyMaterial(const HostKey& key, std::string_view wrapped, std::string_view label,
                       std::string& out);

// `key` is base64 of 32 bytes. The result is base64 of nonce(12) | ciphertext | tag(16), where the plain
// text is the JSON object {"args": args, "accountId": accountId} and the additional authenticated data
// is the UTF-8 of `accountPass`. False when `key` is not a 256-bit key.
bool EncodeStoreArgs(std::string_view args, std::string_view accountPass, int32_t accountId,
                     std::string_view key, std::string& out);

// base64 of HMAC-SHA256(key = UTF-8 of `key`, message = `data`).
std::string SignStoreArgs(const std::vector<uint8_t>& data, std::string_view key);

}  // namespace host
