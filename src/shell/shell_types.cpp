/*
 * Makes the shell's components known to the type registry, which creates them by name. Entry is
 * the one registered with fields, each a name bound to a member pointer.
 */
#include "shell/shell_types.h"

#include "engine/type_registry.h"
#include "shell/entry.h"
#include "shell/panels.h"
#include "shell/scripts_assist.h"

namespace shell {

void RegisterShellTypes() {
    using namespace Scripts;
    engine::RegisterComponent<Entry>()
        .Field("myFont", &Entry::myFont)
        .Field("myFont1", &Entry::myFont1)
        .Field("IsGameRunning", &Entry::IsGameRunning);
    engine::RegisterComponent<Assist>();
    engine::RegisterComponent<PanelComponent>();
    engine::RegisterComponent<CoverPanel>();
    engine::RegisterComponent<LoadingPanel>();
    engine::RegisterComponent<LoginPanel>();
}

}  // namespace shell
