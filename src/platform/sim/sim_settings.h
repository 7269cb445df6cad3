// The program's settings on the simulated desk: named values in memory,
// which tests read, store and spoil as another program would, and
// failures of the store on request.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/settings_store.h"

namespace kestrune::sim {

// A stored value as another program finds it: a text, or a value of
// another type, whose bytes the program must leave as they were.
struct SimValue {
    bool isText = true;
    std::string data;  // the text, or the other value's bytes

    static SimValue Text(std::string text) { return {true, std::move(text)}; }
    static SimValue Other(std::string bytes) { return {false, std::move(bytes)}; }
    bool operator==(const SimValue&) const = default;
};

class SimSettings : public SettingsStore {
public:
    StoredValue Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;

    // For tests: the value under name as another program finds it.
    std::optional<SimValue> Get(const std::string& name) const;
    // Its text; none when the value is missing or of another type.
    std::optional<std::string> Text(const std::string& name) const;
    // Stores a value as another program would, whatever failures are asked for.
    void Put(const std::string& name, const SimValue& value) { values_[name] = value; }
    void PutText(const std::string& name, const std::string& text) {
        Put(name, SimValue::Text(text));
    }
    // The settings can be neither read nor written, as when the user's
    // settings are locked away from the program.
    void DenyAccess() { denied_ = true; }
    // Every write is refused; reading goes on.
    void FailWrites(bool fail) { failWrites_ = fail; }

private:
    std::map<std::string, SimValue> values_;
    bool denied_ = false;
    bool failWrites_ = false;
};

}  // namespace kestrune::sim
