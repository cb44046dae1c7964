#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// The SHA-1 digest of data as 40 lower-case hex digits (construct checksums, not security).
std::string sha1Hex(std::string_view data);

} // namespace basepad
