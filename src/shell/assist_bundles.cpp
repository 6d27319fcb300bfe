// Bundle loads polled once per frame, and the MD5 digests.
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/bundle.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "shell/scripts_assist.h"

namespace Scripts {
namespace {

// Writes two lower-case digits per byte, high half first, and keeps leading zeros: byte 0x0a
// becomes "0a". A 16-byte MD5 digest gives 32 characters.
std::string Hex(const unsigned char* digest, unsigned int length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return out;
}

// Frees the context on every way out of Md5file, its exceptions included; freeing a null context
// does nothing.
struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
};

}  // namespace

// Starts a coroutine on Instance, which is why Instance must exist first; without it the error is
// logged and neither callback runs.
void Assist::LoadAssetBundleAsync(const std::string& path, ProgressCallback progressCallback,
                                  FinishedCallback finishedCallback, Value userData) {
    if (!Instance) {
        engine::Log::Error("LoadAssetBundleAsync: Scripts.Assist does not exist; " + path + " is not loaded");
        return;
    }
    // The same bundle asked for again (the loading stage runs once more after a login) is the one
    // already loaded: the engine refuses a second load of a loaded name.
    if (std::shared_ptr<engine::AssetBundle> loaded = engine::AssetBundle::LoadedFrom(path)) {
        // Runs before this function returns and without any progress call, so callers must have
        // their state ready before asking.
        if (finishedCallback) finishedCallback(path, loaded, userData);
        return;
    }
    Instance->StartCoroutine(PollResourceRequest(engine::AssetBundle::LoadFromFileAsync(path), path,
                                                 std::move(progressCallback), std::move(finishedCallback),
                                                 std::move(userData)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait. Done is tested before progress, so a request that
// is already finished reports no progress, and call2 runs once, as the last step.
engine::Routine Assist::PollResourceRequest(std::shared_ptr<engine::AssetBundleCreateRequest> req,
                                            std::string path, ProgressCallback call1, FinishedCallback call2,
                                            Value userData) {
    while (true) {
        if (req->isDone()) {
            if (call2) call2(path, req->assetBundle(), userData);
            co_return;
        }
        if (call1) call1(path, req->progress());
        co_await engine::EndOfFrame{};
    }
}

std::string Assist::MD5(std::string_view source) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(source.data(), source.size(), digest, &length, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 digest failed");
    return Hex(digest, length);
}

std::string Assist::Md5file(const std::string& file) {
    // The unique_ptr closes the file on every return and throw, and skips fclose when the open
    // failed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(engine::FileUrlToPath(file).c_str(), "rb"),
                                                       &std::fclose);
    if (!in)
        throw std::runtime_error("md5file() fail, error:" + std::string(std::strerror(errno)) + ": " + file);
    DigestContext digest;
    if (!digest.ctx || !EVP_DigestInit_ex(digest.ctx, EVP_md5(), nullptr))
        throw std::runtime_error("md5file() fail, error:the digest could not be set up");
    // Reading in 64 KiB pieces keeps memory use constant whatever the file size; each piece is
    // added to the running digest.
    unsigned char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) EVP_DigestUpdate(digest.ctx, buffer, n);
    // fread returns 0 both at the end and on an error, so without this test a partly read file
    // would yield a digest that looks valid.
    if (std::ferror(in.get())) throw std::runtime_error("md5file() fail, error:read error: " + file);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest.ctx, out, &length);
    return Hex(out, length);
}

}  // namespace Scripts
