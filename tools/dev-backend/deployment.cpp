/*
 * Builds four small files in memory and writes them into an existing package folder, so that a
 * game run from it talks to this backend. The port and the account pass must be those of the
 * running backend, since they go into the files as given. Writing stops at the first failure, and
 * files written before it stay in place.
 */
#include "dev-backend/deployment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace devbackend {
namespace {

// Replaces the file; `secret` files are readable by their owner only, from the moment they exist.
bool WriteFile(const std::filesystem::path& path, const std::string& text, bool secret, std::string& error) {
    // The mode given to open counts just when the file is created, so an old file is removed
    // first; otherwise it would keep its old permissions. A failed removal is left for open to
    // deal with.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    bool ok = fd >= 0;
    // write may take fewer bytes than it was offered, so the loop goes on from done. An empty text
    // skips it and leaves an empty file.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // close stands before ok in the condition so that it runs even after a failed write.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) error = "'" + path.string() + "' cannot be written";
    return ok;
}

}  // namespace

bool WriteDeployment(const std::string& packageFolder, int port, const DevBackendConfig& config,
                     const BackendKeys& keys, const std::string& accountPass, std::string& error) {
    const std::filesystem::path dir(packageFolder);
    if (!std::filesystem::is_directory(dir)) {
        error = "'" + packageFolder + "' is not a package folder";
        return false;
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    const nlohmann::json sdk = {{"backendUrl", address},
                                {"downloadUrl", address},
                                {"wechatAppId", config.wechatAppId},
                                {"redPacketAppId", config.redPacketAppId},
                                {"connectTimeoutSeconds", 5},
                                {"timeoutSeconds", 10}};
    const nlohmann::json host = {{"startupObject", "Entry"},
                                 {"behaviourFile", "dev_host_answers.json"},
                                 {"hostKeyFile", "dev_host_key.pem"}};
    // The player the host reports after the WeChat login, half a second after the button was pressed.
    const nlohmann::json player = {{"code", 0},
                                   {"result",
                                    {{"accountPass", accountPass},
                                     {"accountId", config.accountId},
                                     {"nickName", config.nickName},
                                     {"avatarUrl", config.avatarUrl}}}};
    // The extra layer of braces makes "behaviours" an array with one object in it.
    const nlohmann::json answers = {
        {"behaviours", {{{"after", "login"}, {"delay", 0.5}, {"answer", "OnLogin"}, {"data", player}}}}};
    // The last two files hold the account pass and the private key, hence the secret flag.
    return WriteFile(dir / "sdk_settings.json", sdk.dump(2) + "\n", false, error) &&
           WriteFile(dir / "host_settings.json", host.dump(2) + "\n", false, error) &&
           WriteFile(dir / "dev_host_answers.json", answers.dump(2) + "\n", true, error) &&
           WriteFile(dir / "dev_host_key.pem", keys.hostKeyPem(), true, error);
}

}  // namespace devbackend
