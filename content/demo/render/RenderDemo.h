#pragma once
// A scene that shows the renderer at work on its own: a terrain with a hill and a worked field patch, a
// lit box on a turning pedestal, a smoking exhaust, a few rows of instanced plants, a sun with shadows
// and a blended sky.
namespace demo {

// Builds the scene into the current creation scene and sets the scene-wide render settings.
void BuildRenderDemo();

} // namespace demo
