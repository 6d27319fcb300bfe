-- Backend: what the sample game asks of the game-service backend once the player has logged in — the
-- remote configuration (which tunes the road), the user's keys for signed storage, the red-packet
-- document — and, at the end of a run, the wallet stored as a signed value. The answers arrive a few
-- frames later through the callbacks; a refused or missing answer is a warning and the game goes on.
local Json = require "game.Json"
local Rules = require "overworld.Rules"

local Backend = {}

Backend.config = nil
Backend.keys = false
Backend.redPackets = nil

local function Log(fmt, ...)
    Debug.Log("[Backend] " .. string.format(fmt, ...))
end

local function Refused(what)
    return function(body)
        Debug.LogWarning(string.format("[Backend] %s was refused (%s)", what, body ~= "" and body or "no answer"))
    end
end

local function Result(body)
    local answer = Json.Decode(body)
    return answer and answer.code == 0 and answer.result or nil
end

function Backend.Start()
    local assist = Scripts.Assist.Instance
    assist:GetZOBLInfo(function(body)
        local config = Result(body)
        if not config then return Refused("the remote configuration")(body) end
        Backend.config = config
        Rules.Tune(config)
        Log("remote configuration: %s", Json.Encode(config))
    end, Refused("the remote configuration"))
    assist:RsaRequest(function(body)
        local keys = Result(body)
        if not keys or type(keys.key1) ~= "string" or type(keys.key2) ~= "string" then
            return Refused("the user's keys")(body)
        end
        assist:setKey(keys.key1, keys.key2)
        Backend.keys = true
        Log("the user's keys are set")
    end, Refused("the user's keys"), "")
    assist:GetJsonData(function(body)
        local doc = Json.Decode(body)
        Backend.redPackets = doc and doc.packets or {}
        Log("red packets on offer: %d", #Backend.redPackets)
    end, Refused("the red-packet document"))
end

-- Stores the wallet under "wallet" and calls done(stored) once the backend has answered.
function Backend.StoreWallet(player, wallet, done)
    if not Backend.keys then
        done(false)
        return
    end
    local args = Json.Encode(wallet)
    Scripts.Assist.Instance:GetZOBLSpace(function(body)
        local r = Result(body)
        Log("wallet stored: %s", args)
        done(r ~= nil)
    end, function(body)
        Refused("the wallet")(body)
        done(false)
    end, { name = "wallet", cmd = "set", args = args }, player.accountPass, player.accountId)
end

return Backend
