#pragma once
// Internal to platform/net: the io_context behind IoLoop. Include only from
// .cpp files so Asio stays out of the rest of the build.

#include <boost/asio/io_context.hpp>

namespace Platform::Net {

boost::asio::io_context& IoContext();

}  // namespace Platform::Net
