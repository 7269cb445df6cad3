// The settings in kestrune.conf as another program (or the user's editor)
// finds them: the file's bytes, its mode and its folder's, and every line
// that is not the written value kept as it was.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/file_settings.h"
#include "temp_folder.h"

namespace kestrune::posix::testing {
namespace {

using namespace std::string_literals;

// Each test works in a temp folder of its own, with the settings file at
// config/kestrune/kestrune.conf. Table-driven tests pass a name per case, so no case sees
// another's file.
class FileSettingsTest : public InTempFolder {
protected:
    // A config folder of the test's own, one for each case of a table.
    std::string Config(const std::string& name = "config") {
        std::string config = In(name);
        // ModeOf is nullopt for a path that is not there, so a config folder already made by an
        // earlier call is reused as it is.
        if (!ModeOf(config)) MakeFolder(config);
        return config;
    }
    static std::string Folder(const std::string& config) { return config + "/kestrune"; }
    static std::string File(const std::string& config) { return Folder(config) + "/kestrune.conf"; }
    // The file as the user left it, in its folder.
    static void PutConf(const std::string& config, const std::string& bytes) {
        MakeFolder(Folder(config));
        PutFile(File(config), bytes);
    }
};

// Neither path needs the kestrune folder or its file to exist; here the config folder is still
// empty.
TEST_F(FileSettingsTest, TheFileIsInItsFolderUnderTheConfigFolder) {
    const std::string config = Config();
    const FileSettings settings(config);
    EXPECT_EQ(settings.FolderPath(), Folder(config));
    EXPECT_EQ(settings.FilePath(), File(config));
}

// Every case writes the same name, so after each write the file holds just that one line. The
// value is escaped as EscapeValue does, with = left bare and no raw newline but the line's own.
TEST_F(FileSettingsTest, AWrittenValueIsItsLineAndReadsBack) {
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"True", "Password=True\n"},
        {"", "Password=\n"},
        {"a=b\nc\r\\", "Password=a=b\\nc\\r\\\\\n"},
        {"\x01\x1f\x7f\t", "Password=\\x01\\x1F\\x7F\\x09\n"},
        {"caf\xe9 \xff", "Password=caf\xe9 \xff\n"},
        {"#x", "Password=#x\n"},
    };
    const std::string config = Config();
    FileSettings settings(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(settings.Write("Password", c.text));
        EXPECT_EQ(FileBytes(File(config)), c.line);
        const StoredValue stored = settings.Read("Password");
        EXPECT_EQ(stored.kind, StoredValue::Kind::Text);
        EXPECT_EQ(stored.text, c.text);
    }
}

TEST_F(FileSettingsTest, EveryByteReadsBack) {
    const std::string config = Config();
    FileSettings settings(config);
    // Byte 0 is left to the NUL test. Each value is read through a new FileSettings on the same
    // folder, so it has to come back from the file's bytes.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string text = "x"s + static_cast<char>(byte) + "=y";
        ASSERT_TRUE(settings.Write("Password", text));
        const StoredValue stored = FileSettings(config).Read("Password");
        EXPECT_EQ(stored.kind, StoredValue::Kind::Text);
        EXPECT_EQ(stored.text, text);
    }
}

// A NUL is kept in the file; the text read ends at it, as in every store.
TEST_F(FileSettingsTest, ANulIsKeptInTheFileAndEndsTheTextRead) {
    const std::string config = Config();
    FileSettings settings(config);
    ASSERT_TRUE(settings.Write("Password", "ab\0cd"s));
    EXPECT_EQ(FileBytes(File(config)), "Password=ab\\0cd\n");
    const StoredValue stored = settings.Read("Password");
    EXPECT_EQ(stored.kind, StoredValue::Kind::Text);
    EXPECT_EQ(stored.text, "ab");
}

TEST_F(FileSettingsTest, ANameNoLineCanHoldIsRefused) {
    const std::string config = Config();
    FileSettings settings(config);
    for (const std::string& name : {""s, "a=b"s, "a\nb"s, "#Password"s, "a\0b"s}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(settings.Write(name, "x"));
        EXPECT_EQ(settings.Read(name).kind, StoredValue::Kind::Missing);
        // A refused write makes nothing on disk; not even the kestrune folder appears.
        EXPECT_EQ(ModeOf(Folder(config)), std::nullopt);
    }
}

TEST_F(FileSettingsTest, TheFileIsTheUsersAloneAndSoIsItsFolderWhateverTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        const std::string config = Config("config" + std::to_string(mask));
        // The umask is set for this one write and put back at once, so other cases and tests keep
        // the mask they had. The modes must come out the same under each mask.
        const mode_t was = ::umask(mask);
        const bool written = FileSettings(config).Write("Password", "x");
        ::umask(was);
        ASSERT_TRUE(written);
        EXPECT_EQ(ModeOf(File(config)), 0600);
        EXPECT_EQ(ModeOf(Folder(config)), 0700);
    }
}

// Every missing folder on the way, home and .config included, is made with mode 0700.
TEST_F(FileSettingsTest, AMissingConfigFolderIsMade) {
    const std::string config = In("home/.config");
    ASSERT_TRUE(FileSettings(config).Write("Password", "x"));
    EXPECT_EQ(FileBytes(File(config)), "Password=x\n");
    EXPECT_EQ(ModeOf(In("home")), 0700);
    EXPECT_EQ(ModeOf(config), 0700);
    EXPECT_EQ(ModeOf(Folder(config)), 0700);
}

// A kestrune folder made beforehand with 0750 is not narrowed, and the new file still gets 0600.
TEST_F(FileSettingsTest, AFolderThatIsThereKeepsItsMode) {
    const std::string config = Config();
    MakeFolder(Folder(config), 0750);
    ASSERT_TRUE(FileSettings(config).Write("Password", "x"));
    EXPECT_EQ(ModeOf(Folder(config)), 0750);
    EXPECT_EQ(ModeOf(File(config)), 0600);
}

TEST_F(FileSettingsTest, AWriteKeepsEveryOtherLineByteForByte) {
    const std::string start =
        "# Kestrune's settings\n"
        "\n"
        "TrapOnStart=True\n"
        "junk without an equals sign\n"
        "Password=first\n"
        "  Password=indented is another name\n"
        "=no name\n"
        "#Password=commented out\n"
        "Password=second\n"
        "HideOnStart=bad\\escape\n"
        "Other=\xe9\t\r\n"
        "Password=last\n";
    const std::string end = "LoadWithWin=False";  // no newline
    struct Case {
        std::string name;
        std::string text;
        std::string after;
    };
    // The last line of start, Password=last plus its newline, is 14 bytes, so substr(0, size - 14)
    // is everything before it. Comments, junk, the indented name, the nameless line, earlier
    // duplicates, a bad escape under another name, and a raw tab and CR are all kept.
    const Case cases[] = {
        // the last of the duplicates is replaced in place
        {"Password", "new\n", start.substr(0, start.size() - 14) + "Password=new\\n\n" + end},
        // a value of another type is replaced in place
        {"HideOnStart", "True",
         "# Kestrune's settings\n\nTrapOnStart=True\njunk without an equals sign\n"
         "Password=first\n  Password=indented is another name\n=no name\n"
         "#Password=commented out\nPassword=second\nHideOnStart=True\n"
         "Other=\xe9\t\r\nPassword=last\n" +
             end},
        // the last line, without its newline, is replaced by a line with one
        {"LoadWithWin", "True", start + "LoadWithWin=True\n"},
        // a new name goes at the end, after a newline for the last line
        {"TrapHotkey", "113", start + end + "\nTrapHotkey=113\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = Config(c.name);
        PutConf(config, start + end);
        FileSettings settings(config);
        ASSERT_TRUE(settings.Write(c.name, c.text));
        EXPECT_EQ(FileBytes(File(config)), c.after);
        EXPECT_EQ(settings.Read(c.name).text, c.text);
        // The write leaves no other file behind in the folder.
        EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.conf"});
    }
}

// A name counts only at the start of a line with = right after it, so blanks around it or a
// leading # make it another name. The last duplicate decides. If its value cannot be unescaped (a
// bad escape, a trailing backslash, a raw CR), the read is OtherType with empty text.
TEST_F(FileSettingsTest, WhatTheFileHoldsReadsAsMissingTextOrAnotherType) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file
        StoredValue::Kind kind;
        std::string text;
    };
    const Case cases[] = {
        {"no file", std::nullopt, StoredValue::Kind::Missing, ""},
        {"an empty file", "", StoredValue::Kind::Missing, ""},
        {"another name only", "Other=x\n", StoredValue::Kind::Missing, ""},
        {"a comment only", "#Password=x\n", StoredValue::Kind::Missing, ""},
        {"blanks around the name", " Password = x\n", StoredValue::Kind::Missing, ""},
        {"text", "Password=x\n", StoredValue::Kind::Text, "x"},
        {"text without a newline", "Password=x", StoredValue::Kind::Text, "x"},
        {"an empty text", "Password=\n", StoredValue::Kind::Text, ""},
        {"the last of duplicates", "Password=a\nPassword=b\nOther=c\n", StoredValue::Kind::Text,
         "b"},
        {"the last is a bad escape", "Password=a\nPassword=\\q\n", StoredValue::Kind::OtherType,
         ""},
        {"a backslash at the end", "Password=a\\", StoredValue::Kind::OtherType, ""},
        {"a CR before the newline", "Password=x\r\n", StoredValue::Kind::OtherType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string config = Config(c.what);
        if (c.file) PutConf(config, *c.file);
        const StoredValue stored = FileSettings(config).Read("Password");
        EXPECT_EQ(stored.kind, c.kind);
        EXPECT_EQ(stored.text, c.text);
    }
}

// As the registry store reads a key it cannot open; and a file that cannot
// be read is not written over, which would lose what is in it.
TEST_F(FileSettingsTest, AFileThatCannotBeReadReadsAsMissingAndStaysAsItWas) {
    // Each place from UnreadablePlaces is built by make with the file holding Password=x. reopen
    // runs before the folder is listed and the file is read back.
    for (const UnreadablePlace& c : UnreadablePlaces()) {
        SCOPED_TRACE(c.what);
        const std::string config = Config(c.what);
        c.make(Folder(config), File(config), "Password=x\n");
        FileSettings settings(config);
        const StoredValue stored = settings.Read("Password");
        EXPECT_EQ(stored.kind, StoredValue::Kind::Missing);
        EXPECT_EQ(stored.text, "");
        EXPECT_FALSE(settings.Write("Password", "y"));
        c.reopen(Folder(config), File(config));
        EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.conf"});
        // The bytes are compared only where the place left a regular file at the path.
        if (std::filesystem::is_regular_file(File(config))) {
            EXPECT_EQ(FileBytes(File(config)), "Password=x\n");
        }
    }
}

// The folder is read-only: no new file can be made beside the old one.
TEST_F(FileSettingsTest, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
    const std::string config = Config();
    PutConf(config, "# mine\nPassword=old\n");
    // With 0500 the folder can be read and entered but not written.
    ChangeMode(Folder(config), 0500);
    FileSettings settings(config);
    EXPECT_FALSE(settings.Write("Password", "new"));
    // After the failed write, the old value is still what is read.
    EXPECT_EQ(settings.Read("Password").text, "old");
    ChangeMode(Folder(config), 0700);
    EXPECT_EQ(FileBytes(File(config)), "# mine\nPassword=old\n");
    // The old file keeps its bytes and its 0600 mode, and no new file is left beside it.
    EXPECT_EQ(ModeOf(File(config)), 0600);
    EXPECT_EQ(Names(Folder(config)), std::vector<std::string>{"kestrune.conf"});
}

}  // namespace
}  // namespace kestrune::posix::testing
