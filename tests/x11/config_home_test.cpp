// The user's config and state folders as the environment names them.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/config_home.h"

namespace kestrune::posix {
namespace {

// XDG_CONFIG_HOME counts only when it is set, non-empty and absolute, and then it wins even with
// HOME unset. Otherwise .config goes under HOME without doubling a trailing slash. A HOME that is
// unset, empty or relative then gives nullopt.
TEST(ConfigHome, XdgConfigHomeElseHomeDotConfig) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/home/ann/cfg", "/home/ann", "/home/ann/cfg"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {"", "/home/ann", "/home/ann/.config"},
        {"relative/cfg", "/home/ann", "/home/ann/.config"},
        {nullptr, "/home/ann/", "/home/ann/.config"},
        {nullptr, "/", "/.config"},
        {"/cfg", nullptr, "/cfg"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"cfg", "home/ann", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgConfigHome ? c.xdgConfigHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(ConfigHome(c.xdgConfigHome, c.home), c.folder);
    }
}

// The same rule applies with .local/state under HOME, and a relative st is passed over just as
// relative/cfg is.
TEST(StateHome, XdgStateHomeElseHomeDotLocalState) {
    EXPECT_EQ(StateHome("/home/ann/st", "/home/ann"), "/home/ann/st");
    EXPECT_EQ(StateHome(nullptr, "/home/ann"), "/home/ann/.local/state");
    EXPECT_EQ(StateHome("st", "/home/ann"), "/home/ann/.local/state");
    EXPECT_EQ(StateHome(nullptr, nullptr), std::nullopt);
}

}  // namespace
}  // namespace kestrune::posix
