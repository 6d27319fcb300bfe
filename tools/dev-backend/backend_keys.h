// The backend's side of the signed store-value request: the key material it issues to a user and the
// checks it makes on what the phone's host layer signed and encrypted with it (src/host/README.md,
// "Signing", is the other side).
//
//   BackendKeys::Generate   a fresh host key pair (RSA 2048) and one user's key1, key3 and key2
//   hostKeyPem              the host's private key, for the desktop host's settings
//   SignatureHolds          sign == base64 HMAC-SHA256(key1, args), compared in constant time
//   OpenStoreArgs           args decrypted with key3 (AES-256-GCM, the account pass as additional data)
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace devbackend {

class BackendKeys {
public:
    // Null when the library cannot make keys (no randomness).
    static std::unique_ptr<BackendKeys> Generate();
    ~BackendKeys();
    BackendKeys(const BackendKeys&) = delete;
    BackendKeys& operator=(const BackendKeys&) = delete;

    const std::string& hostKeyPem() const { return hostKeyPem_; }
    // What the user-key request hands out: key1 in the clear, key3 wrapped for the host as key2.
    const std::string& key1() const { return key1_; }
    const std::string& key2() const { return key2_; }

    bool SignatureHolds(std::string_view args, std::string_view sign) const;
    // The decrypted JSON object {"args": ..., "accountId": ...}; false when the text does not open with
    // key3 and this account pass, or is not such an object.
    bool OpenStoreArgs(std::string_view args, std::string_view accountPass, nlohmann::json& out) const;

private:
    BackendKeys() = default;
    void* hostKey_ = nullptr;  // EVP_PKEY*
    std::string hostKeyPem_, key1_, key2_, key3_;
};

// `bytes` random bytes as lower-case hexadecimal; empty when the library has no randomness.
std::string RandomHex(size_t bytes);

// Whether two texts are equal, in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace devbackend
