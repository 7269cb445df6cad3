// Writing one registry value into an open key.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/desktop.h"

namespace kestrune {

using RegistryData = std::variant<std::string, std::int32_t>;

// REG_SZ (text, stored with its terminating NUL) or REG_DWORD; any other
// type writes nothing and returns 0. Otherwise returns the platform's result.
long RegWriteValue(Desktop& desktop, KeyHandle key, const std::string& valueName,
                   std::uint32_t type, const RegistryData& value);

}  // namespace kestrune
