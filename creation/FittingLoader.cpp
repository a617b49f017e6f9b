/*
 * Points a camera at an item using a stored preset and saves its view as a PNG. The Place method
 * applies a preset; TakeShot then checks the name and size, renders into a temporary target, reads
 * the pixels back and writes them to the path from ScreenShotName. The camera's own target is put
 * back before anything is written to disk.
 */
#include "creation/FittingLoader.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "FittingLoader";

// Rejects the empty name, both kinds of slash and any "..", even inside a word: "a..b" is refused.
bool PlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// The position is set in world space but the rotation relative to the parent, so a preset depends
// on how the camera's parent is turned.
void FittingLoader::Place(const TCameraInfo& info) {
    Platform::Camera* camera = myCamera.Get();
    if (!camera)
        return;
    camera->GetTransform().SetPosition(info.m_position);
    camera->GetTransform().SetLocalEulerAngles(info.m_rotation);
}

std::filesystem::path FittingLoader::ScreenShotName(int /*width*/, int /*height*/) const {
    return Platform::Assets::Root() / "GUI Previews" / "new" / (fileName + ".png");
}

std::filesystem::path FittingLoader::TakeShot() {
    Platform::Camera* camera = myCamera.Get();
    if (!camera) {
        Platform::Log::Error(K_TAG, "no camera to take the shot with");
        return {};
    }
    if (!PlainName(fileName)) {
        Platform::Log::Error(K_TAG, "file name refused: \"" + fileName + "\"");
        return {};
    }
    const long width = static_cast<long>(resWidth) * scale;
    const long height = static_cast<long>(resHeight) * scale;
    // The cap at 1073741824 keeps the casts to int in range for a very large product, while the
    // log shows the uncapped size.
    if (!Platform::Texture::IsValidSize(static_cast<int>(std::min(width, 1L << 30)),
                                        static_cast<int>(std::min(height, 1L << 30)))) {
        Platform::Log::Error(K_TAG, "shot size " + std::to_string(width) + " x " +
                                        std::to_string(height) + " refused");
        return {};
    }
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    auto target = std::make_shared<Platform::RenderTexture>(w, h, 24);
    const auto previous = camera->GetTargetTexture();
    camera->SetTargetTexture(target);
    camera->Render();
    auto shot = std::make_shared<Platform::Texture2D>(
        w, h, transparentBGN ? Platform::TextureFormat::RGBA32 : Platform::TextureFormat::RGB24,
        false);
    // ReadPixels takes from the active target, so it must be set after rendering and before the
    // read.
    Platform::RenderTexture::SetActive(target);
    shot->ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    camera->SetTargetTexture(previous);
    Platform::RenderTexture::SetActive(nullptr);
    const std::vector<uint8_t> png = shot->EncodeToPNG();

    const std::filesystem::path path = ScreenShotName(w, h);
    // The error code is not examined; a folder that could not be created shows up as a stream that
    // fails to open.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream, so the test below covers opening, writing and the final flush
    // together.
    out.close();
    if (png.empty() || !out) {
        Platform::Log::Error(K_TAG, "could not write " + path.string());
        return {};
    }
    Platform::Log::Warning(K_TAG, "Took screenshot to: " + path.string());
    return path;
}

}  // namespace Korvane
