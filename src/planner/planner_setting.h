// PlannerSetting: the knobs of one planner's search.
#pragma once

namespace Oruvel {

struct PlannerSetting {
    // Accept a goal node the moment it is generated instead of when it is taken from the frontier.
    bool IsPlanningEarlyExit = false;
    // The search budget (children generated) and the frontier's capacity.
    int MaxIterations = 1000;
    // Carried with the settings; the search does not read it.
    int MaxNodesToExpand = 10000;
    // Skip the check that the actions can reach a goal at all before searching for it.
    bool IsUsingDynamicAdtions = false;
    // Keep a search's nodes until the next search starts (for inspection) instead of returning them
    // to the pool as soon as the plan has been read off them.
    bool IsDebugPlan = false;
};

}  // namespace Oruvel
