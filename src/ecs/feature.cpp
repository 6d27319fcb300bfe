#include "ecs/feature.h"

namespace GameMain::ECS {

Feature::Surface::Surface(const std::string& name)
    : variables_(std::make_shared<VariableContainer>(name)),
      methods_(std::make_shared<MethodContainer>(name)) {}

Feature::Feature(std::string featureName) : name_(std::move(featureName)), surface_(name_) {}

// Shares the feature's ownership, so holding the IFeature keeps the feature alive.
FeaturePtr Feature::AsFeature() {
    return FeaturePtr(shared_from_this(), &surface_);
}

FeaturePtr Feature::GetFeature() const {
    if (FeaturePtr parent = EcsSystem::GetFeature()) return parent;
    return const_cast<Feature*>(this)->AsFeature();
}

FeaturePtr Feature::FeatureForChildren() const {
    return const_cast<Feature*>(this)->AsFeature();
}

}  // namespace GameMain::ECS
