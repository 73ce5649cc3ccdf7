#pragma once
// The loading screen of a scene that can leave to another: the LoadingScreen component on the canvas
// object, and its panel as the canvas's last child so it covers everything while the next scene builds.
// Names scripts can reach: "LoadingScreenPanel", "LoadingBar", "loadingText".
namespace engine {
class GameObject;
}

class LoadingScreen;

namespace content {

LoadingScreen* AddLoadingScreen(engine::GameObject* canvasRoot);

} // namespace content
