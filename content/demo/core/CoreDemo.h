#pragma once
// The smallest scene that shows the engine core at work: a template-built beacon whose stepped routine
// writes a line to the log every game second.
namespace demo {

// Builds the scene into the current creation scene.
void BuildCoreDemo();

} // namespace demo
