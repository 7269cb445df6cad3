// The simulated settings store: values in memory, and refusals on request.
#include "platform/sim/sim_settings.h"

namespace kestrune::sim {

StoredValue SimSettings::Read(const std::string& name) {
    if (denied_) return {};
    const auto found = values_.find(name);
    if (found == values_.end()) return {};
    if (!found->second.isText) return {StoredValue::Kind::OtherType, ""};
    // As on Windows, a stored text ends at its first NUL.
    const std::string& text = found->second.data;
    return {StoredValue::Kind::Text, text.substr(0, text.find('\0'))};
}

bool SimSettings::Write(const std::string& name, const std::string& text) {
    if (denied_ || failWrites_) return false;
    Put(name, SimValue::Text(text));
    return true;
}

std::optional<SimValue> SimSettings::Get(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> SimSettings::Text(const std::string& name) const {
    const auto value = Get(name);
    if (!value || !value->isText) return std::nullopt;
    return value->data;
}

}  // namespace kestrune::sim
