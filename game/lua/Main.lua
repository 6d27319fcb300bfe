-- Main: the sample game's entry module. The start-up chain requires it once the script bundle has
-- loaded, calls Main(), and then calls the function Main handed to Entry.setNetHandle.
local Game = require "game.Game"
require "combat.CombatEntry"

function Main()
    Debug.Log("[Main] the scripts run on " .. Application.platform .. ", version " .. AppConst.AppVersion)
    Entry.setNetHandle(Game.Start)
end
