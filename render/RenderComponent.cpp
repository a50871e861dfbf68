// A scene object's drawable: draws its model when one is set, otherwise nothing.
#include "render/RenderComponent.h"

#include "render/Model.h"

RenderComponent::RenderComponent(GameObject* componentOwner) : owner(componentOwner) {}

void RenderComponent::draw(Shader* shader, bool skipView) {
    if (hasModel()) {
        model->draw(shader, skipView);
    }
}

bool RenderComponent::hasModel() const {
    return model != nullptr;
}
