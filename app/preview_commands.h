// The real-time preview command of the bottom bar (button 460) and the panel's state that the
// animation reads while it plays.
#pragma once

#include <atomic>
#include <cstdint>

struct ControlList;

// 1 while the "Realtime preview" panel is open.
extern std::atomic<int32_t> playerActive;

// The preview button: with camera points, sets the scene for the animation camera, opens the
// panel, and puts the editor's view back when it closes; true when the control was the button.
bool onPreviewCommand(int32_t kind, int32_t id);
