/*
 * Layers and scenes take the director's visible size once, when constructed; nothing here follows
 * a later change of it.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer::Layer() {
    SetContentSize(Director::Get().VisibleSize());
}
std::unique_ptr<Layer> Layer::Create() {
    return std::make_unique<Layer>();
}

Scene::Scene() {
    SetContentSize(Director::Get().VisibleSize());
}
std::unique_ptr<Scene> Scene::Create() {
    return std::make_unique<Scene>();
}

}  // namespace engine
