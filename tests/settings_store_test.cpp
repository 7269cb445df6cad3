// The per-user settings behind GetSetting and SaveSetting: text stored
// under a name, the default for anything else, and a refused write raised.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "forms/runtime_error.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// Every read uses "default" as its fallback, so a test can tell a stored value from an absent or
// unusable one.
std::string GetName(SimMachine& machine) { return machine.runtime.GetSetting("Name", "default"); }
void SaveName(SimMachine& machine, const std::string& value) {
    machine.runtime.SaveSetting("Name", value);
}

class SettingsStore : public ::testing::Test {
protected:
    SimMachine m;
};

TEST_F(SettingsStore, SavedTextIsStoredAsTextAndReadsBack) {
    // "True" stays text, and the byte above ASCII is kept as it is.
    for (const std::string value : {"True", "hello world", "caf\xe9", "x"}) {
        SCOPED_TRACE(value);
        SaveName(m, value);
        // Checks the stored kind as well as the read-back, so a value saved as another type would
        // fail here.
        EXPECT_EQ(m.settings.Get("Name"), sim::SimValue::Text(value));
        EXPECT_EQ(GetName(m), value);
    }
}

TEST_F(SettingsStore, MissingOrNonTextValuesGiveTheDefault) {
    struct Case {
        const char* what;
        std::function<void(sim::SimSettings&)> arrange;
    };
    const Case cases[] = {
        {"nothing stored", [](sim::SimSettings&) {}},
        {"another setting only", [](sim::SimSettings& s) { s.PutText("Other", "x"); }},
        {"a DWORD",
         [](sim::SimSettings& s) {
             // Four bytes under the right name but not of text kind: GetSetting must still fall
             // back to the default.
             s.Put("Name", sim::SimValue::Other({1, 0, 0, 0}));
         }},
        {"binary",
         [](sim::SimSettings& s) { s.Put("Name", sim::SimValue::Other(std::string("ab\0", 3))); }},
        {"settings that cannot be read",
         [](sim::SimSettings& s) {
             // Text is stored, but denied access makes the read fail, so the default comes back
             // anyway.
             s.PutText("Name", "x");
             s.DenyAccess();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case keeps one case's stored value or denial out of the next.
        SimMachine fresh;
        c.arrange(fresh.settings);
        EXPECT_EQ(GetName(fresh), "default");
    }
}

TEST_F(SettingsStore, ARefusedWriteRaisesAndStoresNothing) {
    struct Case {
        const char* what;
        std::function<void(sim::SimSettings&)> refuse;
    };
    const Case cases[] = {
        {"writes fail", [](sim::SimSettings& s) { s.FailWrites(true); }},
        {"settings denied", [](sim::SimSettings& s) { s.DenyAccess(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine fresh;
        c.refuse(fresh.settings);
        EXPECT_THROW(SaveName(fresh, "value"), RuntimeError);
        // A refused write must leave no partial value under "Name".
        EXPECT_FALSE(fresh.settings.Get("Name").has_value());
    }
}

}  // namespace
}  // namespace kestrune::testing
