// The program's autostart entry on the simulated desk: one value in memory,
// which tests read, store and spoil as another program would, and failures
// of the entry on request.
#pragma once

#include <optional>
#include <string>

#include "platform/autostart_entry.h"
#include "platform/sim/sim_settings.h"

namespace kestrune::sim {

class SimAutostart : public AutostartEntry {
public:
    Reading Read() override;
    // Stores AutostartCommand(exePath) as text, as Windows would.
    bool Set(const std::string& exePath) override;
    bool Remove() override;

    // For tests: the entry as another program finds it.
    std::optional<SimValue> Get() const { return entry_; }
    // Its command; none when the entry is missing or of another type.
    std::optional<std::string> Command() const;
    // Stores a value as another program would, whatever failures are asked for.
    void Put(const SimValue& value) { entry_ = value; }
    void PutCommand(const std::string& command) { Put(SimValue::Text(command)); }
    // The entry can be neither read nor changed, as when the place it is
    // kept is locked away from the program.
    void DenyAccess() { denied_ = true; }
    // Every change is refused; reading goes on.
    void FailWrites(bool fail) { failWrites_ = fail; }

private:
    std::optional<SimValue> entry_;
    bool denied_ = false;
    bool failWrites_ = false;
};

}  // namespace kestrune::sim
