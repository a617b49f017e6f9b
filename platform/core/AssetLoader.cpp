/*
 * Queues asset reads and completes their tasks in a later pass of the frame loop. Both load
 * functions go through Queue, which parks a Request in a static list; PollFrameSources drains that
 * list, reads each key through Assets and sets the result. ResetAssetLoads ends what is still
 * waiting with nullopt.
 */
#include "platform/core/AssetLoader.h"

#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"

namespace Platform::AssetLoader {
namespace {

struct Request {
    std::string key;
    bool bytes = false;
    TaskSource<std::optional<std::string>> source;
};

std::vector<Request>& Pending() {
    static std::vector<Request> pending;
    return pending;
}

Task<std::optional<std::string>> Queue(std::string_view key, bool bytes) {
    Request request;
    request.key = std::string(key);
    request.bytes = bytes;
    // The task is taken before the request is moved into the list. Without an engine no frame
    // would complete it, so it ends at once with nullopt.
    auto task = request.source.GetTask();
    if (!Internal::Engine()) {
        request.source.TrySetResult(std::nullopt);
        return task;
    }
    Pending().push_back(std::move(request));
    return task;
}

}  // namespace

Task<std::optional<std::string>> LoadTextAsync(std::string_view key) {
    return Queue(key, false);
}
Task<std::optional<std::string>> LoadBytesAsync(std::string_view key) {
    return Queue(key, true);
}
bool Exists(std::string_view key) {
    return Assets::Exists(key);
}
size_t PendingCount() {
    return Pending().size();
}

}  // namespace Platform::AssetLoader

namespace Platform::Internal {

void PollFrameSources() {
    auto& pending = AssetLoader::Pending();
    if (pending.empty())
        return;
    // The list is emptied before any result is set: a continuation may ask for another load, which
    // then waits for the next poll instead of changing the vector being walked.
    auto requests = std::move(pending);
    pending.clear();
    for (auto& request : requests) {
        std::optional<std::string> content =
            request.bytes ? Assets::ReadBytes(request.key) : Assets::ReadText(request.key);
        if (!content)
            Log::Warning("AssetLoader", "no asset \"" + request.key + "\"");
        request.source.TrySetResult(std::move(content));
    }
}

void ResetAssetLoads() {
    // Pending loads of a finished run end with nothing.
    auto requests = std::move(AssetLoader::Pending());
    AssetLoader::Pending().clear();
    for (auto& request : requests) request.source.TrySetResult(std::nullopt);
}

}  // namespace Platform::Internal
