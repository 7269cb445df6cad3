// The settings store and the autostart entry in the registry, as another
// program finds them there: string values with their closing NUL, values of
// other types read as no setting or command, and nothing else touched.
// Under keys of the tests' own, so the user's own are never touched.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lock/autostart.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/windows_api.h"

namespace kestrune {
namespace {

constexpr const char* kTestRoot = "Software\\Olvenmark\\KestruneTests";
constexpr const char* kTestSettings = "Software\\Olvenmark\\KestruneTests\\Settings";
constexpr const char* kTestRun = "Software\\Olvenmark\\KestruneTests\\Run";
constexpr const char* kExe = "C:\\Program Files\\Kestrune\\kestrune.exe";

// A value as another program reads it: its type and raw bytes.
struct RawValue {
    DWORD type = 0;
    // String values keep their closing NUL here, so "value" written as REG_SZ reads back as 6
    // bytes.
    std::string bytes;
    bool operator==(const RawValue&) const = default;
};

// Queries twice: first with no buffer to learn type and size, then into a buffer of that size.
// Gives nullopt when the key cannot be opened, the value is absent or either query fails. The key
// is closed on every path past the open.
std::optional<RawValue> ReadRaw(const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.bytes.resize(size);
        status = RegQueryValueExA(key, name, nullptr, &value.type,
                                  reinterpret_cast<BYTE*>(value.bytes.data()), &size);
        // The second query writes back the count it actually copied, which can be smaller than the
        // first answer.
        value.bytes.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value;
}

// Writes type and bytes as given, adding no NUL, and RegSetKeyValueA creates the key if it is
// missing. The ASSERT_EQ only leaves this helper, not the calling test.
void PutRaw(const char* path, const char* name, const RawValue& value) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, path, name, value.type, value.bytes.data(),
                              static_cast<DWORD>(value.bytes.size())),
              ERROR_SUCCESS);
}

// A key counts as existing when it opens for query.
bool KeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class RegistryStores : public ::testing::Test {
protected:
    // A run that stopped half-way may have left the tree behind. Deleting it first means the
    // Settings key is absent at the start, which SavingASettingMakesItsKey relies on, while the
    // Run key exists as in a real profile.
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        MakeRunKey();
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot); }

    // Every profile has a Run key.
    void MakeRunKey() {
        HKEY key = nullptr;
        // RegCreateKeyExA also creates the missing keys above Run.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestRun, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Both stores are pointed at the test tree through their constructors.
    Win32Settings settings{kTestSettings};
    Win32AutostartEntry entry{kTestRun};
};

TEST_F(RegistryStores, ASavedSettingIsAStringValueWithItsNulAndReadsBack) {
    // The expected raw value is REG_SZ with exactly one NUL appended, for the byte 0xE9 and the
    // empty string alike.
    for (const std::string value : {"True", "hello world", "caf\xe9", "x", ""}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(settings.Write("Name", value));
        EXPECT_EQ(ReadRaw(kTestSettings, "Name"), (RawValue{REG_SZ, value + '\0'}));
        const StoredValue stored = settings.Read("Name");
        EXPECT_EQ(stored.kind, StoredValue::Kind::Text);
        EXPECT_EQ(stored.text, value);
    }
}

TEST_F(RegistryStores, SavingASettingMakesItsKey) {
    ASSERT_FALSE(KeyExists(kTestSettings));
    ASSERT_TRUE(settings.Write("Name", "value"));
    EXPECT_TRUE(KeyExists(kTestSettings));
    // The length 6 takes in the literal's terminating NUL.
    EXPECT_EQ(ReadRaw(kTestSettings, "Name"), (RawValue{REG_SZ, std::string("value", 6)}));
}

TEST_F(RegistryStores, WhatIsStoredReadsAsMissingTextOrAnotherType) {
    struct Case {
        const char* what;
        std::optional<RawValue> other;  // stored under "Other"
        std::optional<RawValue> name;   // stored under "Name"
        StoredValue::Kind kind;
        std::string text;
    };
    // "text up to a NUL" stores "ab\0cd" plus a closing NUL, 6 bytes, and reads as "ab".
    // REG_EXPAND_SZ counts as another type, not as text.
    const Case cases[] = {
        {"no key", std::nullopt, std::nullopt, StoredValue::Kind::Missing, ""},
        {"the key without the value", RawValue{REG_SZ, std::string("x", 2)}, std::nullopt,
         StoredValue::Kind::Missing, ""},
        {"text", std::nullopt, RawValue{REG_SZ, std::string("True", 5)}, StoredValue::Kind::Text,
         "True"},
        {"text up to a NUL", std::nullopt, RawValue{REG_SZ, std::string("ab\0cd", 6)},
         StoredValue::Kind::Text, "ab"},
        {"a REG_DWORD", std::nullopt, RawValue{REG_DWORD, std::string("\1\0\0\0", 4)},
         StoredValue::Kind::OtherType, ""},
        {"a REG_BINARY", std::nullopt, RawValue{REG_BINARY, std::string("ab", 3)},
         StoredValue::Kind::OtherType, ""},
        {"a REG_EXPAND_SZ", std::nullopt, RawValue{REG_EXPAND_SZ, std::string("x", 2)},
         StoredValue::Kind::OtherType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no tree, so "no key" really has no Settings key; PutRaw makes it
        // for the others.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        if (c.other) PutRaw(kTestSettings, "Other", *c.other);
        if (c.name) PutRaw(kTestSettings, "Name", *c.name);
        const StoredValue stored = settings.Read("Name");
        EXPECT_EQ(stored.kind, c.kind);
        EXPECT_EQ(stored.text, c.text);
    }
}

TEST_F(RegistryStores, TheEntryIsReadSetAndRemovedAndNothingElseIsTouched) {
    // A neighbouring value in the Run key, checked at the end to show Set and Remove touch only
    // the entry's own value.
    PutRaw(kTestRun, "Other", RawValue{REG_SZ, std::string("other.exe", 10)});
    EXPECT_EQ(entry.Read().state, AutostartEntry::State::Missing);
    // Removing an entry that is not there counts as success.
    EXPECT_TRUE(entry.Remove());  // nothing there is already gone
    ASSERT_TRUE(entry.Set(kExe));
    EXPECT_EQ(ReadRaw(kTestRun, kAutostartValueName),
              (RawValue{REG_SZ, AutostartCommand(kExe) + '\0'}));
    const AutostartEntry::Reading reading = entry.Read();
    EXPECT_EQ(reading.state, AutostartEntry::State::Present);
    EXPECT_TRUE(reading.isText);
    EXPECT_TRUE(AutostartStarts(reading.command, kExe));
    EXPECT_TRUE(entry.Remove());
    // ReadRaw gives nullopt here because the value is gone, yet the Run key itself must remain.
    EXPECT_FALSE(ReadRaw(kTestRun, kAutostartValueName));
    EXPECT_TRUE(KeyExists(kTestRun));
    EXPECT_EQ(ReadRaw(kTestRun, "Other"), (RawValue{REG_SZ, std::string("other.exe", 10)}));
}

TEST_F(RegistryStores, AnEntryOfAnotherTypeIsThereButIsNoCommand) {
    // A REG_DWORD under the entry's name is present but carries no command, so isText is false.
    PutRaw(kTestRun, kAutostartValueName, RawValue{REG_DWORD, std::string("\1\0\0\0", 4)});
    const AutostartEntry::Reading reading = entry.Read();
    EXPECT_EQ(reading.state, AutostartEntry::State::Present);
    EXPECT_FALSE(reading.isText);
}

// A Run key that cannot be opened: unreadable, and neither set nor removed.
TEST_F(RegistryStores, AnEntryWhoseKeyCannotBeOpenedIsUnreadableAndStaysSo) {
    // Deleting the whole root also removes the Run key SetUp made, so the key cannot be opened,
    // and Set must not create it again.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
    EXPECT_EQ(entry.Read().state, AutostartEntry::State::Unreadable);
    EXPECT_FALSE(entry.Set(kExe));
    EXPECT_FALSE(entry.Remove());
    EXPECT_FALSE(KeyExists(kTestRun));
}

}  // namespace
}  // namespace kestrune
