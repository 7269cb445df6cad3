// A fresh folder for each test of the stores, removed afterwards, and the
// files in it as another program finds them: bytes, modes and names.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune::posix::testing {

// Each test runs in a folder of its own. Run as root, the test runs as an
// ordinary user (uid and gid 65534) while it lasts, so that modes refuse
// it what they refuse the program's user.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the folder.
    std::string In(const std::string& name) const { return dir_ + '/' + name; }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
    bool asOtherUser_ = false;
};

// The file's bytes; none when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path);
// Makes the file hold bytes, with mode.
void PutFile(const std::string& path, const std::string& bytes, mode_t mode = 0600);
void MakeFolder(const std::string& path, mode_t mode = 0700);
void ChangeMode(const std::string& path, mode_t mode);
// The permission bits of what is at path; none when nothing is there.
std::optional<mode_t> ModeOf(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& dir);

// The ways a store's file can be there and yet not be read: each is made at
// file, in folder, holding bytes; reopen lets the test look at it again.
struct UnreadablePlace {
    const char* what;
    void (*make)(const std::string& folder, const std::string& file, const std::string& bytes);
    void (*reopen)(const std::string& folder, const std::string& file);
};
const std::vector<UnreadablePlace>& UnreadablePlaces();

}  // namespace kestrune::posix::testing
