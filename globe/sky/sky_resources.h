// Where the sky's data files are found: shaders and tables under the scene data folder, and
// pictures named relative to the installation ("gfx/flares/sun.png").
#pragma once

#include <string>

namespace sky {

// `relative` under the scene data folder (sceneDataPath), e.g. "clouds/main_vs.glsl".
std::string sceneFile(const std::string& relative);
// A name relative to the installation folder (the folder that holds "gfx"); absolute names
// stay as they are; '\' counts as a separator.
std::string installationFile(const std::string& relative);
// The text of a shader file, "" when it cannot be read (not reported).
std::string readShaderFile(const std::string& path);
// Writes a message about missing sky data once per distinct text (standard error).
void reportMissingOnce(const std::string& text);

}  // namespace sky

#include <vector>

#include <osg/Image>
#include <osg/ShapeDrawable>
#include <osg/ref_ptr>

namespace sky {

// The sky's big pictures (the Milky Way panorama, the built-in moon maps) take a good part of
// the start-up to decode or make. startDecodingSkyPictures decodes the given picture files
// (full paths, as the scene will ask for them) and makes the moon maps on a thread of its own,
// started early; a later read of one of those files through the scene graph's image reader
// takes the decoded picture, waiting for it when the thread is not that far yet, instead of
// decoding the file a second time. Each decoded picture is handed out once; further reads decode
// the file as before. Call it on the GUI thread before any other thread reads images; it does
// nothing while an earlier decoding has not been finished, or when another read callback is
// installed. A new start forgets the pictures of the one before.
void startDecodingSkyPictures(const std::vector<std::string>& files);
// Waits until the decoding thread has ended; any number of calls, also without a start.
void finishDecodingSkyPictures();
// Waits for the thread and forgets the decoded pictures that nobody has read.
void dropDecodedSkyPictures();
// How many decoded pictures wait to be read (for tests).
int decodedSkyPicturesWaiting();
// The thread also makes each decoded picture's mipmaps (geo::withMipmapChain): for a picture it
// handed out, its chain, once; null for any other picture, after dropDecodedSkyPictures, or when
// the picture does not qualify.
osg::ref_ptr<osg::Image> takeDecodedMipmapChain(const osg::Image* picture);
// The thread also makes the Milky Way's sphere (makeMilkyWaySphere): handed out once, waiting
// for the thread when it is not that far yet; null when no decoding was started since the last
// drop or hand-out.
osg::ref_ptr<osg::ShapeDrawable> takePreparedMilkyWaySphere();

}  // namespace sky
