#include "planner/memory_component.h"

#include "engine/game_object.h"
#include "planner/brain_behaviour.h"

namespace Oruvel {

MemoryComponent::MemoryComponent() : state_(Precondition::Instantiate()) {}

MemoryComponent::~MemoryComponent() {
    if (state_) state_->Recycle();
}

void MemoryComponent::OnDestroy() {
    // No worker may still be reading the state when it goes back to the pool.
    if (auto* brain = gameObject()->GetComponent<BrainBehaviour>()) brain->ForgetPart(this);
}

}  // namespace Oruvel
