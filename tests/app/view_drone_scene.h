// A rendered globe scene (globeScene) for the drone tests, without the window headers.
#pragma once

// Makes the scene with its own window and places the camera; false without OpenGL.
bool openDroneScene(int width, int height, double lat, double lon, double range, double heading,
                    double pitch);
void closeDroneScene();
// The number of frames the scene's viewer has rendered so far.
unsigned droneSceneFrames();
