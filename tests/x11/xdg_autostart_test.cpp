// The autostart entry as the desktop session finds it: the Desktop Entry
// file's bytes and mode, read, set and removed, and entries written by
// another hand read for their Exec line.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/desktop_exec.h"
#include "platform/posix/xdg_autostart.h"
#include "temp_folder.h"

namespace kestrune::posix::testing {
namespace {

using State = AutostartEntry::State;

// Fixture on a temporary folder: each test builds its own config folder, and the entry always sits
// at autostart/kestrune.desktop under it, which is the path XdgAutostart is expected to report and
// use.
class XdgAutostartTest : public InTempFolder {
protected:
    // Makes the folder only when ModeOf gives no value for it, so a second call with the same name
    // reuses the folder, while distinct names keep cases apart.
    std::string Config(const std::string& name = "config") {
        std::string config = In(name);
        if (!ModeOf(config)) MakeFolder(config);
        return config;
    }
    static std::string Folder(const std::string& config) { return config + "/autostart"; }
    static std::string File(const std::string& config) {
        return Folder(config) + "/kestrune.desktop";
    }
    // Writes raw bytes as the entry with mode 0644, making the autostart folder first if needed;
    // the bytes may be empty or hold control characters and NULs.
    static void PutEntry(const std::string& config, const std::string& bytes) {
        if (!ModeOf(Folder(config))) MakeFolder(Folder(config));
        PutFile(File(config), bytes, 0644);
    }
};

TEST_F(XdgAutostartTest, SetWritesTheWholeEntry) {
    struct Case {
        std::string path;
        std::string exec;
    };
    // The Exec value quotes the path and doubles '%'; '$', '"' and '\' get a backslash under Exec
    // quoting, and that backslash is doubled again as a string value, so $x is written as \\$x and
    // one backslash as four.
    const Case cases[] = {
        {"/usr/bin/kestrune", R"("/usr/bin/kestrune")"},
        {"/home/ann/My Programs/100% safe/kestrune",
         R"("/home/ann/My Programs/100%% safe/kestrune")"},
        {"/opt/$x/\"q\"\\k", R"("/opt/\\$x/\\"q\\"\\\\k")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Path lengths 17, 40 and 13 differ, so each case gets its own config folder.
        const std::string config = Config(std::to_string(c.path.size()));
        XdgAutostart entry(config);
        EXPECT_EQ(entry.FilePath(), File(config));
        ASSERT_TRUE(entry.Set(c.path));
        EXPECT_EQ(FileBytes(File(config)),
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Kestrune\n"
                  "Exec=" +
                      c.exec +
                      "\n"
                      "X-GNOME-Autostart-enabled=true\n"
                      "Hidden=false\n");
        EXPECT_EQ(ModeOf(File(config)), 0644);
        // Set gives the autostart folder 0700, not the 0644 of the file.
        EXPECT_EQ(ModeOf(Folder(config)), 0700);
        // Only the entry is listed, so nothing from the write is left beside it.
        EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.desktop"});
        const AutostartEntry::Reading reading = entry.Read();
        EXPECT_EQ(reading.state, State::Present);
        EXPECT_TRUE(reading.isText);
        EXPECT_EQ(reading.command, c.exec);
        // ExecProgram undoes the quoting and escaping, and the round trip must give back the exact
        // path, spaces and '%' included.
        EXPECT_EQ(ExecProgram(reading.command), c.path);
    }
}

TEST_F(XdgAutostartTest, ReadSetAndRemoveLeaveEverythingElse) {
    const std::string config = Config();
    // Putting and then unlinking the entry leaves the folder in place but the entry missing, next
    // to a sibling entry that must never be touched.
    PutEntry(config, "");
    PutFile(Folder(config) + "/other.desktop", "[Desktop Entry]\nExec=other\n", 0644);
    ASSERT_EQ(::unlink(File(config).c_str()), 0);
    XdgAutostart entry(config);
    EXPECT_EQ(entry.Read().state, State::Missing);
    EXPECT_TRUE(entry.Remove());  // nothing there is already gone
    ASSERT_TRUE(entry.Set("/usr/bin/kestrune"));
    ASSERT_TRUE(entry.Set("/opt/kestrune"));  // over the one before
    EXPECT_EQ(entry.Read().command, R"("/opt/kestrune")");
    EXPECT_EQ(Names(Folder(config)),
              (std::vector<std::string>{"kestrune.desktop", "other.desktop"}));
    EXPECT_TRUE(entry.Remove());
    EXPECT_EQ(entry.Read().state, State::Missing);
    EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"other.desktop"});
    EXPECT_EQ(FileBytes(Folder(config) + "/other.desktop"), "[Desktop Entry]\nExec=other\n");
}

TEST_F(XdgAutostartTest, SetMakesTheMissingFolders) {
    // In alone makes neither level, so Set must create both home/.config and its autostart folder.
    const std::string config = In("home/.config");
    ASSERT_TRUE(XdgAutostart(config).Set("/usr/bin/kestrune"));
    EXPECT_EQ(ModeOf(config), 0700);
    EXPECT_EQ(ModeOf(Folder(config)), 0700);
    EXPECT_EQ(ModeOf(File(config)), 0644);
}

TEST_F(XdgAutostartTest, APathTheEntryCannotCarryIsRefused) {
    const std::string config = Config();
    // Both the empty path and a path with a control byte are refused before anything is made: the
    // autostart folder must still have no mode after each try.
    for (const std::string& path : {std::string(), std::string("/opt/a\x01k")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(XdgAutostart(config).Set(path));
        EXPECT_EQ(ModeOf(Folder(config)), std::nullopt);
    }
}

TEST_F(XdgAutostartTest, AnEntryWrittenByAnotherHandReadsForItsExecLine) {
    struct Case {
        const char* what;
        std::string file;
        bool isText;
        std::string command;
    };
    // Read reports Present whenever the file exists. In these cases isText is true exactly when an
    // Exec key stands in the [Desktop Entry] group, and command is its raw value after '=', blanks
    // around '=' dropped but quotes kept. The last Exec wins. Comments, translated keys and other
    // groups do not count.
    const Case cases[] = {
        {"an Exec line", "[Desktop Entry]\nExec=/usr/bin/kestrune --x\n", true,
         "/usr/bin/kestrune --x"},
        {"blanks around '='", "[Desktop Entry]\nExec = \"/a b\"\n", true, "\"/a b\""},
        {"an empty Exec", "[Desktop Entry]\nExec=\n", true, ""},
        {"blank lines and comments", "\n[Desktop Entry]\n\n# Exec=no\n\nExec=yes\n\n", true, "yes"},
        {"the last of two", "[Desktop Entry]\nExec=a\nExec=b\n", true, "b"},
        {"a NUL in it", std::string("[Desktop Entry]\nExec=a\0b\n", 24), true, "a"},
        {"no Exec line", "[Desktop Entry]\nType=Application\nName=Kestrune\n", false, ""},
        {"an empty file", "", false, ""},
        {"junk", "\x01\x02 not an entry", false, ""},
        {"Exec outside the group", "Exec=x\n[Desktop Entry]\nName=K\n[Other]\nExec=y\n", false, ""},
        {"a translated key only", "[Desktop Entry]\nExec[de]=x\n#Exec=y\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string config = Config(c.what);
        PutEntry(config, c.file);
        const AutostartEntry::Reading reading = XdgAutostart(config).Read();
        EXPECT_EQ(reading.state, State::Present);
        EXPECT_EQ(reading.isText, c.isText);
        EXPECT_EQ(reading.command, c.command);
    }
}

TEST_F(XdgAutostartTest, AnEntryThatCannotBeReadIsUnreadable) {
    // Each place is set up so the entry exists but cannot be read. Read must then give no text and
    // an empty command. After reopen the folder still holds just the entry, so Read removed or
    // added nothing.
    for (const UnreadablePlace& c : UnreadablePlaces()) {
        SCOPED_TRACE(c.what);
        const std::string config = Config(c.what);
        c.make(Folder(config), File(config), "[Desktop Entry]\nExec=x\n");
        XdgAutostart entry(config);
        const AutostartEntry::Reading reading = entry.Read();
        EXPECT_EQ(reading.state, State::Unreadable);
        EXPECT_FALSE(reading.isText);
        EXPECT_EQ(reading.command, "");
        c.reopen(Folder(config), File(config));
        EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.desktop"});
    }
}

// The new file is written, but cannot take the place of a folder: Set
// fails, the new file goes again, and the folder stays.
TEST_F(XdgAutostartTest, SetOverAFolderInItsPlaceFailsAndLeavesNoNewFile) {
    const std::string config = Config();
    MakeFolder(Folder(config));
    MakeFolder(File(config));
    PutFile(File(config) + "/inside", "kept");
    XdgAutostart entry(config);
    EXPECT_FALSE(entry.Set("/usr/bin/kestrune"));
    // Remove also fails, because the entry path names a folder, which it does not delete.
    EXPECT_FALSE(entry.Remove());
    EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.desktop"});
    // The file inside shows the folder was neither replaced nor emptied.
    EXPECT_EQ(FileBytes(File(config) + "/inside"), "kept");
}

// An entry that cannot be changed: Set and Remove say so and leave it.
TEST_F(XdgAutostartTest, AnEntryInAReadOnlyFolderStaysAsItWas) {
    const std::string config = Config();
    PutEntry(config, "[Desktop Entry]\nExec=old\n");
    // 0500 keeps read and search but takes away write, so the entry can still be read but not
    // replaced or unlinked.
    ChangeMode(Folder(config), 0500);
    XdgAutostart entry(config);
    EXPECT_FALSE(entry.Set("/usr/bin/kestrune"));
    EXPECT_FALSE(entry.Remove());
    EXPECT_EQ(entry.Read().command, "old");
    // Write is given back before the last checks on the entry's bytes and the folder's names.
    ChangeMode(Folder(config), 0700);
    EXPECT_EQ(FileBytes(File(config)), "[Desktop Entry]\nExec=old\n");
    EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.desktop"});
}

}  // namespace
}  // namespace kestrune::posix::testing
