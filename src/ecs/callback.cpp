#include "ecs/callback.h"

#include "ecs/module_logs.h"

namespace GameMain::ECS {

void ReportSubscriberFailure(const char* what, const char* reason) {
    ECSLog::Inst().Exception("{0} subscriber failed: {1}", {what, reason});
}

}  // namespace GameMain::ECS
