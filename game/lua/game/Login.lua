-- Login: the WeChat login as the phone plays it, when the package names a backend (sdk_settings.json).
-- The scripts show the login panel of the package "Loading"; its button "n4" asks the host for a WeChat
-- login (SDKAssist.login); the host answers "OnLogin" with the player, which the scripts keep in
-- AppConst.PlayerInfo before Entry:OnLoginZOBL() asks the backend for the user. Once the backend has
-- answered, the start-up chain runs its loading stage again and hands over once more: the second start
-- finds the login done and closes the panel. Without a backend, or with the script setting login=0,
-- there is no login. A login that never comes through lets the road start without it.
local Json = require "game.Json"
local AutoPlay = require "overworld.AutoPlay"

local Login = {}

local WAIT_SECONDS = 15

local asked = false
local waiting
Login.player = nil  -- the host's player: accountPass, accountId, nickName (the pass is never logged)

local function Log(fmt, ...)
    Debug.Log("[Login] " .. string.format(fmt, ...))
end

local function Backend()
    local assist = Scripts.Assist.Instance
    return assist and assist.UlrHt ~= "" and assist or nil
end

-- True when this start is the one that logs in.
function Login.Needed()
    return not asked and Backend() ~= nil and Application.GetScriptSetting("login") ~= "0"
end

-- The screen point of a UI object's middle (the UI's y runs down, the screen's up).
local function ScreenPointOf(object)
    local p = object:LocalToGlobal(Vector2(object.width / 2, object.height / 2))
    return p.x, Screen.height - p.y
end

-- Shows the panel and waits for the player's tap (autoplay taps it a second later). `offline` runs when
-- the login does not come through.
function Login.Show(offline)
    asked = true
    local holder = GameMain.ECS.Assist.FindSceneObject(Entry.Inst.gameObject, "PanelMgr")
    local panel = holder and holder:AddComponent("LoginPanel")
    if not panel or not panel.View then
        Debug.LogError("[Login] the login panel cannot be shown; the road starts without a login")
        offline()
        return
    end
    LoginPanel.Inst = panel
    ATSDK.setLoginHandle(function(data)
        local player = Json.Decode(data)
        if not player or type(player.result) ~= "table" then
            Debug.LogError("[Login] the host's login answer holds no player")
            return
        end
        Login.player = player.result
        Log("the host logged in %s; the backend is asked", tostring(player.result.nickName))
        AppConst.PlayerInfo = data
        Entry.Inst:OnLoginZOBL()
    end)
    Log("the login panel is up")
    waiting = AutoPlay.After(WAIT_SECONDS, function()
        waiting = nil
        Debug.LogWarning(string.format("[Login] no login after %d s; the road starts without one", WAIT_SECONDS))
        offline()
    end)
    if not AutoPlay.on then return end
    AutoPlay.After(1.0, function()
        local button = panel.View:GetChild("n4")
        if button then AutoPlay.TapScreen(ScreenPointOf(button)) end
    end)
end

-- The second start: the login panel goes, and so does the wait.
function Login.Close()
    if waiting then waiting:Kill(false) end
    waiting = nil
    if LoginPanel.Inst then LoginPanel.Inst:ClosePanel() end
end

return Login
