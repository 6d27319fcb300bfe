// Memory and sensors: the agent's world state, and the components that write into it.
//
//   MemoryComponent   holds the world state the planner reads (a pooled state, given back when the
//                     component is destroyed)
//   SensorComponent   base of the sensors: knows its memory; UpdateSensor does nothing here
//   EarSensor, EyeSensor   sensor kinds with no behaviour of their own
//
// Nothing calls UpdateSensor: a derived sensor decides when it writes into the memory.
#pragma once

#include "ecs/entity_component.h"
#include "planner/agent_interfaces.h"

namespace Oruvel {

class MemoryComponent : public GameMain::ECS::EntityComponent, public IMemory {
    ENGINE_COMPONENT("Oruvel.MemoryComponent")
public:
    MemoryComponent();
    ~MemoryComponent() override;

    Precondition* GetWorldState() override { return state_; }

    void OnDestroy() override;

private:
    Precondition* state_;
};

class SensorComponent : public GameMain::ECS::EntityComponent, public ISensor {
    ENGINE_COMPONENT("Oruvel.SensorComponent")
public:
    void SetMemory(IMemory* memory) override { memory_ = memory; }
    IMemory* GetMemory() override { return memory_; }
    void UpdateSensor() override {}

private:
    IMemory* memory_ = nullptr;
};

class EarSensor : public SensorComponent {
    ENGINE_COMPONENT("Oruvel.EarSensor")
};

class EyeSensor : public SensorComponent {
    ENGINE_COMPONENT("Oruvel.EyeSensor")
};

}  // namespace Oruvel
