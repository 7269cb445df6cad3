// Reading what the program left in the registry.
#pragma once

#include <optional>
#include <string>

namespace e2e {

std::optional<std::string> ReadSetting(const std::string& name);  // Kestrune's own settings
std::optional<std::string> ReadAutostart();                       // the Run value "Kestrune"

}  // namespace e2e
