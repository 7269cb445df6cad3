// The registry helpers: writing one typed value into an open key, and
// CRegAPI's key paths and deletes.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "registry/creg_api.h"
#include "registry/mod_reg.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// Tests the registry helpers against the simulated registry. `RegWriteValue` stores a string with
// its terminating NUL and a DWORD as four bytes, low byte first, from a number or decimal text. It
// writes nothing and returns 0 for any other type, and passes through the platform's error codes.
// `CRegAPI` starts at the current user's Software key. Its `BuildKeyPath` joins prefix,
// application and an optional section, and its `DeleteSetting` removes one value or a whole
// section key. A delete of something missing or unreachable changes nothing, throws nothing and
// leaves no handle open.
constexpr const char* kKeyPath = "Software\\Demo\\Options";
// Windows registry type codes that `RegWriteValue` does not handle, used beside `kRegSz` and
// `kRegDword`.
constexpr std::uint32_t kRegNone = 0;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegMultiSz = 7;
constexpr std::uint32_t kRegQword = 11;

// Copies the characters alone with no terminator added; callers append '\0' themselves when they
// expect one.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Writes one value into kKeyPath through RegWriteValue; returns its result.
long Write(SimMachine& machine, std::uint32_t type, const RegistryData& value) {
    // The key is created or opened under the current user, written through, and closed before the
    // result is returned, so no handle stays open.
    KeyHandle key = 0;
    EXPECT_EQ(machine.desktop.RegCreateKeyExA(kHKeyCurrentUser, kKeyPath, 0xF003F, &key),
              kErrorSuccess);
    const long result = RegWriteValue(machine.desktop, key, "Value", type, value);
    machine.desktop.RegCloseKey(key);
    return result;
}

// The stored size is the text length plus one: "hello" is stored as 6 bytes. A number given for a
// string type is written as its decimal text, so -42 becomes "-42" plus NUL.
TEST(RegWriteValue, StringValueIsStoredWithItsNul) {
    struct Case {
        const char* what;
        RegistryData value;
        std::string text;
    };
    const Case cases[] = {
        {"text", std::string("hello"), "hello"},
        {"empty text", std::string(), ""},
        {"a command line", std::string("\"C:\\Program Files\\Kestrune\\Kestrune.exe\""),
         "\"C:\\Program Files\\Kestrune\\Kestrune.exe\""},
        {"a number", std::int32_t{-42}, "-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine machine;
        EXPECT_EQ(Write(machine, kRegSz, c.value), kErrorSuccess);
        const auto stored = machine.registry.Get(kKeyPath, "Value");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->type, kRegSz);
        EXPECT_EQ(stored->data.size(), c.text.size() + 1);
        EXPECT_EQ(stored->data, Bytes(c.text + '\0'));
    }
}

// Each value must be stored as four bytes, low byte first: 0x12345678 becomes 78 56 34 12, "258"
// becomes 02 01 00 00, and "-2" wraps to FE FF FF FF. Text above 65535, such as 70000, keeps all
// its bits.
TEST(RegWriteValue, DwordIsStoredAsFourBytesLowFirst) {
    struct Case {
        const char* what;
        RegistryData value;
        std::uint32_t number;
    };
    const Case cases[] = {
        {"0x12345678", std::int32_t{0x12345678}, 0x12345678u},
        {"zero", std::int32_t{0}, 0u},
        {"-1", std::int32_t{-1}, 0xFFFFFFFFu},
        {"decimal text", std::string("258"), 258u},
        {"negative decimal text", std::string("-2"), 0xFFFFFFFEu},
        {"decimal text beyond 16 bits", std::string("70000"), 70000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine machine;
        EXPECT_EQ(Write(machine, kRegDword, c.value), kErrorSuccess);
        const auto stored = machine.registry.Get(kKeyPath, "Value");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->type, kRegDword);
        // The expected bytes are built low byte first from the unsigned number, matching the
        // stored order.
        const std::vector<std::uint8_t> expected{static_cast<std::uint8_t>(c.number & 0xFF),
                                                 static_cast<std::uint8_t>((c.number >> 8) & 0xFF),
                                                 static_cast<std::uint8_t>((c.number >> 16) & 0xFF),
                                                 static_cast<std::uint8_t>(c.number >> 24)};
        EXPECT_EQ(stored->data, expected);
    }
}

TEST(RegWriteValue, OtherTypesWriteNothingAndReturnZero) {
    for (std::uint32_t type : {kRegNone, kRegExpandSz, kRegBinary, kRegMultiSz, kRegQword}) {
        SCOPED_TRACE(type);
        SimMachine machine;
        // Both a string and an integer are tried for each type, and each must return 0 and leave
        // the value absent.
        EXPECT_EQ(Write(machine, type, std::string("text")), 0);
        EXPECT_EQ(Write(machine, type, std::int32_t{7}), 0);
        EXPECT_FALSE(machine.registry.Get(kKeyPath, "Value").has_value());
    }
}

TEST(RegWriteValue, ReturnsWhatThePlatformReturns) {
    SimMachine machine;
    // With writes failing, the access-denied code comes back unchanged and nothing is stored.
    machine.registry.FailWrites(true);
    EXPECT_EQ(Write(machine, kRegSz, std::string("text")), kErrorAccessDenied);
    EXPECT_EQ(Write(machine, kRegDword, std::int32_t{1}), kErrorAccessDenied);
    EXPECT_FALSE(machine.registry.Get(kKeyPath, "Value").has_value());
    // A key that was never opened.
    EXPECT_EQ(RegWriteValue(machine.desktop, 0, "Value", kRegSz, std::string("text")),
              kErrorInvalidHandle);
}

TEST(CRegAPI, StartsAtTheCurrentUsersSoftwareKey) {
    SimMachine machine;
    const CRegAPI api(machine.desktop);
    EXPECT_EQ(api.Root, kHKeyCurrentUser);
    EXPECT_EQ(api.KeyPrefix, "Software\\");
    EXPECT_EQ(api.BuildKeyPath("Olvenmark", "Kestrune"), "Software\\Olvenmark\\Kestrune");
}

TEST(CRegAPI, BuildKeyPath) {
    struct Case {
        const char* prefix;
        const char* appname;
        const char* section;
        const char* path;
    };
    // The section is joined with a backslash only when it is not empty: prefix "" with
    // "CurrentVersion" and "Run" gives "CurrentVersion\\Run", while "App" with no section gives
    // "App" alone.
    const Case cases[] = {
        {"", "App", "", "App"},
        {"Software\\", "App", "", "Software\\App"},
        {"Software\\Microsoft\\Windows\\", "CurrentVersion", "Run",
         "Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {"", "CurrentVersion", "Run", "CurrentVersion\\Run"},
    };
    SimMachine machine;
    CRegAPI api(machine.desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "prefix '" << c.prefix << "', section '" << c.section << "'");
        // `KeyPrefix` is a public field, reset on the same object for each case.
        api.KeyPrefix = c.prefix;
        EXPECT_EQ(api.BuildKeyPath(c.appname, c.section), c.path);
    }
}

// A registry with a few keys and values to delete from, and a picture of
// everything in it the deletes could touch.
class DeleteSetting : public ::testing::Test {
protected:
    // Options holds two values, so deleting one shows the other survives. Other has a value of the
    // same name, A, in a different key, and the Run key holds a second entry beside Kestrune.
    static void Populate(SimMachine& machine) {
        machine.registry.PutText("Software\\Demo", "Top", "t");
        machine.registry.PutText("Software\\Demo\\Options", "A", "1");
        machine.registry.PutText("Software\\Demo\\Options", "B", "2");
        machine.registry.PutText("Software\\Demo\\Other", "A", "3");
        machine.registry.PutText(kRunPath, "Kestrune", "\"C:\\k.exe\"");
        machine.registry.PutText(kRunPath, "Else", "\"C:\\e.exe\"");
    }

    // Lists every key the deletes could reach, missing ones marked "(none)", with each value's
    // type and bytes. Comparing a picture taken before a delete with one taken after catches any
    // change, including a key created by mistake.
    static std::string Picture(const SimMachine& machine) {
        const char* keys[] = {"Software",
                              "Software\\Demo",
                              "Software\\Demo\\Options",
                              "Software\\Demo\\Other",
                              "Software\\Demo\\Missing",
                              "Software\\Missing",
                              kRunPath};
        const char* names[] = {"Top", "A", "B", "Kestrune", "Else", "Absent"};
        std::ostringstream picture;
        for (const char* key : keys) {
            picture << key << (machine.registry.KeyExists(key) ? "\n" : " (none)\n");
            for (const char* name : names) {
                const auto value = machine.registry.Get(key, name);
                if (!value) continue;
                picture << "  " << name << " type " << value->type << ":";
                // `int{byte}` prints the number rather than the character.
                for (std::uint8_t byte : value->data) picture << ' ' << int{byte};
                picture << '\n';
            }
        }
        return picture.str();
    }

    void SetUp() override { Populate(m); }

    SimMachine m;
    // Declared after `m`, so `api` is built on the machine's desktop after the machine exists.
    CRegAPI api{m.desktop};
};

TEST_F(DeleteSetting, WithAValueNameDeletesThatValueOnly) {
    api.DeleteSetting("Demo", "Options", "A");
    EXPECT_FALSE(m.registry.Get("Software\\Demo\\Options", "A").has_value());
    EXPECT_EQ(m.registry.GetText("Software\\Demo\\Options", "B"), "2");
    EXPECT_EQ(m.registry.GetText("Software\\Demo\\Other", "A"), "3");
    EXPECT_EQ(m.registry.GetText("Software\\Demo", "Top"), "t");
    // A zero handle count shows the delete closed every key it opened.
    EXPECT_EQ(m.registry.OpenHandleCount(), 0u);
}

TEST_F(DeleteSetting, WithoutAValueNameDeletesTheSectionKey) {
    // An empty value name removes the whole section key, leaving its sibling and parent alone.
    api.DeleteSetting("Demo", "Options", "");
    EXPECT_FALSE(m.registry.KeyExists("Software\\Demo\\Options"));
    EXPECT_EQ(m.registry.GetText("Software\\Demo\\Other", "A"), "3");
    EXPECT_EQ(m.registry.GetText("Software\\Demo", "Top"), "t");
    EXPECT_EQ(m.registry.OpenHandleCount(), 0u);
}

TEST_F(DeleteSetting, TheAutostartValueGoesAndTheRunKeyStays) {
    // With this prefix the path built from "CurrentVersion" and "Run" is the Run key, and only the
    // Kestrune value goes.
    api.KeyPrefix = "Software\\Microsoft\\Windows\\";
    api.DeleteSetting("CurrentVersion", "Run", "Kestrune");
    EXPECT_FALSE(m.registry.Get(kRunPath, "Kestrune").has_value());
    EXPECT_EQ(m.registry.GetText(kRunPath, "Else"), "\"C:\\e.exe\"");
    EXPECT_EQ(m.registry.OpenHandleCount(), 0u);
}

TEST_F(DeleteSetting, NothingThereOrNoAccessChangesNothingAndRaisesNothing) {
    struct Case {
        const char* what;
        const char* denied;  // a key made unreachable first, if not null
        const char* appname;
        const char* section;
        const char* key;
    };
    const Case cases[] = {
        {"absent value", nullptr, "Demo", "Options", "Absent"},
        {"value in a missing section", nullptr, "Demo", "Missing", "A"},
        {"value of a missing application", nullptr, "Missing", "Options", "A"},
        {"missing section", nullptr, "Demo", "Missing", ""},
        {"section of a missing application", nullptr, "Missing", "Options", ""},
        {"value in a key that cannot be opened", "Software\\Demo\\Options", "Demo", "Options", "A"},
        {"section below a key that cannot be opened", "Software\\Demo", "Demo", "Options", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine machine;
        Populate(machine);
        // Access is denied before the picture is taken, so the comparison covers the registry as
        // the delete found it.
        if (c.denied) machine.registry.DenyAccess(c.denied);
        const std::string before = Picture(machine);
        CRegAPI regApi(machine.desktop);
        EXPECT_NO_THROW(regApi.DeleteSetting(c.appname, c.section, c.key));
        EXPECT_EQ(Picture(machine), before);
        EXPECT_EQ(machine.registry.OpenHandleCount(), 0u);
    }
}

}  // namespace
}  // namespace kestrune::testing
