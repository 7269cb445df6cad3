// The password in memory: while the program runs it holds the password in
// one place only, and once it has gone nothing of it is left behind, neither
// what was typed nor the lower-case form the lock compares.
//
// The test reads its own writable memory (through /proc/self/mem on Linux,
// ReadProcessMemory over VirtualQuery's regions on Windows). The
// password is never written as a literal: each character comes from a
// formula, and the scan compares memory against that formula, so the only
// copies it can find are the ones the program made.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include "platform/win32/windows_api.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "forms/secret_text.h"
#include "platform/secret_memory.h"
#include "sim_machine.h"

// NOLINTBEGIN(misc-new-delete-overloads)
void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void*) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}
// NOLINTEND(misc-new-delete-overloads)

namespace kestrune::testing {
namespace {

constexpr std::size_t kSecretLength = 18;  // longer than any inline short string

// The owner's password as typed: letters in mixed case, unlikely anywhere else.
char TypedAt(std::size_t i) {
    const char letter = static_cast<char>('a' + (i * 11 + 7) % 26);
    return i % 2 == 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
}
char LowerAt(std::size_t i) { return static_cast<char>('a' + (i * 11 + 7) % 26); }

struct Copies {
    int typed = 0;
    int lower = 0;
};

bool MatchesAt(const unsigned char* bytes, char (*at)(std::size_t)) {
    for (std::size_t i = 0; i < kSecretLength; ++i)
        if (bytes[i] != static_cast<unsigned char>(at(i))) return false;
    return true;
}

struct Region {
    std::uintptr_t start, end;
};

#if defined(_WIN32)

// Committed writable memory that is the process's own (not a mapped file's
// view, which another process could share), leaving out the block at skip.
std::vector<Region> WritableRegions(const void* skip) {
    std::vector<Region> regions;
    MEMORY_BASIC_INFORMATION info{};
    constexpr DWORD kWritable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    for (auto at = std::uintptr_t{0};
         VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == sizeof info;
         at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type != MEM_MAPPED && (info.Protect & kWritable) &&
            !(info.Protect & PAGE_GUARD) && info.AllocationBase != skip) {
            const auto base = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
            regions.push_back({base, base + info.RegionSize});
        }
        if (info.RegionSize == 0) break;
    }
    return regions;
}

std::size_t ReadOwnMemory(std::uintptr_t at, unsigned char* buffer, std::size_t size) {
    SIZE_T read = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(at), buffer, size,
                           &read))
        return 0;
    return read;
}

#else

// Every writable private mapping, leaving out the one at skip.
std::vector<Region> WritableRegions(const void* skip) {
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        if (perms.size() < 4 || perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
        if (line.find("[vvar") != std::string::npos) continue;
        const std::size_t dash = range.find('-');
        const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (start != reinterpret_cast<std::uintptr_t>(skip)) regions.push_back({start, end});
    }
    return regions;
}

std::size_t ReadOwnMemory(std::uintptr_t at, unsigned char* buffer, std::size_t size) {
    static const int mem = open("/proc/self/mem", O_RDONLY);
    const ssize_t got = pread(mem, buffer, size, static_cast<off_t>(at));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

#endif

// Counts both forms in the process's writable memory. The buffer the scan
// reads into is a block of its own, left out of the scan.
Copies CopiesInMemory() {
    const std::size_t chunk = 256 * SecretPageSize();
    auto* buffer = static_cast<unsigned char*>(TakeSecretPages(chunk));
    Copies found;
    for (const Region& region : WritableRegions(buffer)) {
        // Chunks overlap by one password less a byte, so none is cut in two.
        for (std::uintptr_t at = region.start; at < region.end;) {
            const std::size_t size =
                ReadOwnMemory(at, buffer, std::min<std::uintptr_t>(chunk, region.end - at));
            if (size < kSecretLength) break;
            for (std::size_t i = 0; i + kSecretLength <= size; ++i) {
                if (MatchesAt(buffer + i, TypedAt)) ++found.typed;
                if (MatchesAt(buffer + i, LowerAt)) ++found.lower;
            }
            if (at + size >= region.end) break;
            at += size - (kSecretLength - 1);
        }
    }
    WipeBytes(buffer, chunk);
    GiveBackSecretPages(buffer, chunk);
    return found;
}

std::string TypedPassword() {
    std::string typed;
    for (std::size_t i = 0; i < kSecretLength; ++i) typed.push_back(TypedAt(i));
    return typed;
}

// The type the program keeps it in: one copy wherever it moves, none once wiped.
TEST(PasswordInMemory, ASecretTextLeavesNoCopyWhenItGrowsOrIsWiped) {
    SecretText secret;
    secret.Resize(kSecretLength);
    for (std::size_t i = 0; i < kSecretLength; ++i) secret.Data()[i] = LowerAt(i);
    EXPECT_EQ(CopiesInMemory().lower, 1);
    // Past a page: a new block, the old one wiped and given back.
    secret.Resize(5 * SecretPageSize());
    EXPECT_EQ(CopiesInMemory().lower, 1);
    EXPECT_EQ(secret.View().substr(0, 2), std::string({LowerAt(0), LowerAt(1)}));
    // A part of its own text assigned back moves within its block.
    secret.Assign(secret.View().substr(0, kSecretLength));
    EXPECT_EQ(secret.Size(), kSecretLength);
    EXPECT_EQ(CopiesInMemory().lower, 1);
    secret.Wipe();
    EXPECT_TRUE(secret.Empty());
    EXPECT_EQ(CopiesInMemory().lower, 0);
}

// Sets the password in the change-password dialog, traps, frees with the
// prompt, and ends: every path the password takes through the program.
TEST(PasswordInMemory, IsHeldOnceWhileRunningAndNowhereOnceFreedAndEnded) {
    std::string typed = TypedPassword();
    auto machine = std::make_unique<SimMachine>();
    SimMachine& m = *machine;
    const auto trapAndFree = [&](Program& run) {
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(30);
        ASSERT_TRUE(run.Lock.IsTrapped());
        m.host.WhenShown("frmPass", [&m, &typed] {
            m.user.TypeInto("frmPass", "txtPassword", typed);
            m.user.PressEnter("frmPass");
        });
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
        m.host.RunFor(200);
        ASSERT_FALSE(run.Lock.IsTrapped());
    };
    {
        auto first = std::make_unique<Program>(m.runtime);
        m.host.Attach(*first);
        first->Start();
        m.host.RunFor(50);
        m.host.WhenShown("frmChangePass", [&m, &typed] {
            m.user.TypeInto("frmChangePass", "txtNew", typed);
            m.user.TypeInto("frmChangePass", "txtNewConfirm", typed);
            m.user.PressEnter("frmChangePass");
        });
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
        m.host.RunFor(200);
        ASSERT_TRUE(first->Lock.HasPassword());
        trapAndFree(*first);
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
        m.host.RunFor(500);
    }
    // The next start reads the stored password back.
    auto second = std::make_unique<Program>(m.runtime);
    m.host.Attach(*second);
    second->Start();
    m.host.RunFor(50);
    trapAndFree(*second);
    WipeBytes(typed.data(), typed.size());
    const Copies running = CopiesInMemory();
    EXPECT_EQ(running.typed, 0);
    EXPECT_EQ(running.lower, 1) << "the lock's own copy, and no other";

    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    m.host.RunFor(500);
    second.reset();
    machine.reset();
    const Copies ended = CopiesInMemory();
    EXPECT_EQ(ended.typed, 0);
    EXPECT_EQ(ended.lower, 0);
}

}  // namespace
}  // namespace kestrune::testing
