/*
 * Keeps one io_context, created on first use; Poll and RunFor restart it when stopped, because a
 * context that has run out of work would otherwise run nothing.
 */
#include "platform/net/IoLoop.h"

#include "platform/net/IoContext.h"

namespace Platform::Net {

boost::asio::io_context& IoContext() {
    static boost::asio::io_context context{1};
    return context;
}

std::size_t Poll() {
    auto& context = IoContext();
    if (context.stopped()) context.restart();
    return context.poll();
}

std::size_t RunFor(std::chrono::milliseconds timeout) {
    auto& context = IoContext();
    if (context.stopped()) context.restart();
    return context.run_for(timeout);
}

}  // namespace Platform::Net
