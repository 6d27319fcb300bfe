// Texts the device bridge takes from outside: the host's result messages ("OnVideoFinish" JSON and the
// others, delivered to the start-up object), the player JSON the login stores, and the store-value body
// built from the scripts' request. The first byte picks the message; the rest is its text.
//
// Promises checked: a message is taken whatever its text; "OnVideoFinish" counts as a success exactly
// when its JSON says "code" 1; the login reads the avatar address of the player JSON when there is one;
// the store-value body is JSON with its four members in order, holding the texts given (when they are
// UTF-8; other bytes are replaced, never a failure).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"
#include "fuzz_support.h"
#include "sdk/backend_client.h"
#include "sdk/sdk_listener.h"
#include "sdk/zobl_login.h"
#include "settings/app_const.h"

namespace {

using qbfuzz::Check;

const char* const kMessages[] = {"OnSplashFinish", "OnVideoFinish",   "OnWxLogin",  "OnLogin",
                                 "OnPay",          "OnCallVideoShow", "OnEventEcpm"};

// "code" is 1, 1.0 or "1", read independently of the listener.
bool SaysSuccess(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("code")) return false;
    const nlohmann::json& code = doc["code"];
    if (code.is_number()) return code == 1;
    return code.is_string() && code.get<std::string>() == "1";
}

bool IsUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const uint8_t which = in.Byte();
    std::string text(in.Rest());

    switch (which % 3) {
        case 0: {
            engine::World world;
            sdk::SDKListener* listener = world.CreateGameObject("Entry")->AddComponent<sdk::SDKListener>();
            const char* message = kMessages[(which / 3) % std::size(kMessages)];
            Check(listener->OnMessage(message, engine::MessageArg(text)));
            Check(sdk::IsVideoSuccess(text) == SaysSuccess(text));
            break;
        }
        case 1: {
            settings::AppConst::PlayerInfo = text;
            settings::AppConst::AvatarUrl = "unchanged";
            sdk::BackendClient client;
            sdk::ZoblLogin(client, [] { __builtin_trap(); });  // no answer can come without a backend
            nlohmann::json player = nlohmann::json::parse(text, nullptr, false);
            const bool hasAvatar =
                player.is_object() && player.contains("result") && player["result"].is_object() &&
                player["result"].contains("accountPass") && player["result"]["accountPass"].is_string() &&
                player["result"].contains("avatarUrl") && player["result"]["avatarUrl"].is_string();
            if (hasAvatar)
                Check(settings::AppConst::AvatarUrl == player["result"]["avatarUrl"].get<std::string>());
            settings::AppConst::PlayerInfo.clear();
            break;
        }
        default: {
            qbfuzz::FuzzReader parts(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            std::string name(parts.Line()), cmd(parts.Line()), args(parts.Line()), sign(parts.Rest());
            std::string body = sdk::MessageJson(name, cmd, args, sign);
            nlohmann::ordered_json doc = nlohmann::ordered_json::parse(body, nullptr, false);
            Check(doc.is_object() && doc.size() == 4);
            const char* const keys[] = {"name", "cmd", "args", "sign"};
            const std::string* const values[] = {&name, &cmd, &args, &sign};
            size_t i = 0;
            for (auto it = doc.begin(); it != doc.end(); ++it, ++i) {
                Check(it.key() == keys[i] && it->is_string());
                if (IsUtf8(*values[i])) Check(it->get<std::string>() == *values[i]);
            }
            break;
        }
    }
    return 0;
}
