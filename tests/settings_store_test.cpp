// The per-user settings store behind GetSetting and SaveSetting: string
// values under HKEY_CURRENT_USER\Software\<app>\<section>.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/runtime_error.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

constexpr const char* kApp = "Demo";
constexpr const char* kSection = "Options";
constexpr const char* kPath = "Software\\Demo\\Options";

std::string GetName(SimMachine& machine) {
    return machine.runtime.GetSetting(kApp, kSection, "Name", "default");
}
void SaveName(SimMachine& machine, const std::string& value) {
    machine.runtime.SaveSetting(kApp, kSection, "Name", value);
}

// Writes a value as another program might, in any type.
void PutRaw(SimMachine& machine, const std::string& name, std::uint32_t type,
            const std::vector<std::uint8_t>& data) {
    KeyHandle key = 0;
    ASSERT_EQ(machine.registry.Create(kHKeyCurrentUser, kPath, &key), kErrorSuccess);
    ASSERT_EQ(machine.registry.SetValue(key, name, type, data.data(),
                                        static_cast<std::uint32_t>(data.size())),
              kErrorSuccess);
    machine.registry.Close(key);
}

class SettingsStore : public ::testing::Test {
protected:
    SimMachine m;
};

TEST_F(SettingsStore, SavedTextIsAStringValueWithItsNulAndReadsBack) {
    for (const std::string value : {"True", "hello world", "caf\xe9", "x"}) {
        SCOPED_TRACE(value);
        SaveName(m, value);
        const auto stored = m.registry.Get(kPath, "Name");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->type, kRegSz);
        std::vector<std::uint8_t> expected(value.begin(), value.end());
        expected.push_back(0);
        EXPECT_EQ(stored->data, expected);
        EXPECT_EQ(GetName(m), value);
        EXPECT_EQ(m.registry.OpenHandleCount(), 0u);
    }
}

TEST_F(SettingsStore, SavingCreatesTheKeyPath) {
    ASSERT_FALSE(m.registry.KeyExists("Software\\Demo"));
    SaveName(m, "value");
    EXPECT_TRUE(m.registry.KeyExists(kPath));
    EXPECT_EQ(m.registry.GetText(kPath, "Name"), "value");
    EXPECT_EQ(m.registry.OpenHandleCount(), 0u);
}

TEST_F(SettingsStore, MissingOrNonStringValuesGiveTheDefault) {
    struct Case {
        const char* what;
        std::function<void(SimMachine&)> arrange;
    };
    const Case cases[] = {
        {"no key", [](SimMachine&) {}},
        {"key without the value",
         [](SimMachine& t) {
             PutRaw(t, "Other", kRegSz, {'x', 0});
         }},
        {"a REG_DWORD",
         [](SimMachine& t) {
             PutRaw(t, "Name", kRegDword, {1, 0, 0, 0});
         }},
        {"a REG_BINARY",
         [](SimMachine& t) {
             PutRaw(t, "Name", 3, {'a', 'b', 0});
         }},
        {"a key that cannot be opened",
         [](SimMachine& t) {
             PutRaw(t, "Name", kRegSz, {'x', 0});
             t.registry.DenyAccess(kPath);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine fresh;
        c.arrange(fresh);
        EXPECT_EQ(GetName(fresh), "default");
        EXPECT_EQ(fresh.registry.OpenHandleCount(), 0u);
    }
}

TEST_F(SettingsStore, ARefusedWriteRaises) {
    struct Case {
        const char* what;
        std::function<void(sim::SimRegistry&)> refuse;
    };
    const Case cases[] = {
        {"writes fail", [](sim::SimRegistry& r) { r.FailWrites(true); }},
        {"key denied", [](sim::SimRegistry& r) { r.DenyAccess(kPath); }},
        {"parent key denied", [](sim::SimRegistry& r) { r.DenyAccess("Software\\Demo"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine fresh;
        c.refuse(fresh.registry);
        EXPECT_THROW(SaveName(fresh, "value"), RuntimeError);
        EXPECT_FALSE(fresh.registry.Get(kPath, "Name").has_value());
        EXPECT_EQ(fresh.registry.OpenHandleCount(), 0u);
    }
}

}  // namespace
}  // namespace kestrune::testing
