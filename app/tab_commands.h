// The command handlers of the side panel's tabs, one file per family of pages. Each returns
// true when the control (kind, id) is one of its own and it has handled the event; the main
// loop's dispatch asks them in turn after the project and frame commands.
#pragma once

#include <cstdint>

bool onRouteToolsCommand(int32_t kind, int32_t id);   // route_tools_commands.cpp
bool onObjectCommand(int32_t kind, int32_t id);       // object_commands.cpp
bool onTextCommand(int32_t kind, int32_t id);         // text_commands.cpp
bool onCameraFxCommand(int32_t kind, int32_t id);     // camera_fx_commands.cpp
bool onEasyAssistCommand(int32_t kind, int32_t id);   // easy_assist_commands.cpp
