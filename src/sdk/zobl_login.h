// The backend login of the start-up chain (Entry.OnLoginZOBL, after its run-once check): the account
// pass from the player JSON the scripts stored in AppConst.PlayerInfo, the user-info request, the
// server time, then the loading stage; a failure shows the toast "登陆失败".
#pragma once

#include <functional>

namespace sdk {

class BackendClient;

// Reads "result"."accountPass" and "result"."avatarUrl" of AppConst.PlayerInfo, requests the user
// information and, when it holds "result"."time", sets AppConst.ServerTime and runs `runLoadingStage`.
// The player JSON and the pass in it are never logged.
void ZoblLogin(BackendClient& client, std::function<void()> runLoadingStage);

}  // namespace sdk
