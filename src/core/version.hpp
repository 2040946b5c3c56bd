#pragma once

namespace core {

// The version written into every save; the save repair compares against it.
inline constexpr const char* kVersion = "3.1.0";

} // namespace core
