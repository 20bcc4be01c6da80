#pragma once
// Layers and scenes: full-screen containers. Content size = the visible area at creation, anchor
// at the bottom-left corner. A scene is the root of what the director shows.

#include <memory>

#include "engine/node.h"

namespace engine {

class Layer : public Node {
  public:
    Layer();
    static std::unique_ptr<Layer> Create();
};

class Scene : public Node {
  public:
    Scene();
    static std::unique_ptr<Scene> Create();
    // Called when the scene becomes the running one (after its transition, if any) and when it stops.
    virtual void OnEnter() {}
    virtual void OnExit() {}

    // The visible area (layout units) the scene was built for, when the window has changed shape
    // since (the director shows it whole, centred); zero while it fits the window as it is.
    Size laidOutFor{0, 0};
};

}  // namespace engine
