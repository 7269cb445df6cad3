// Text that holds a password. It lives in pages of its own, locked in memory
// where the system allows it, and every byte it ever held is wiped: when it
// is emptied, when it grows into a new block, and when it goes. It is never
// copied; what reads it sees it through a view.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrune {

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) { Assign(text); }
    ~SecretText();
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;

    std::string_view View() const { return {data_ ? data_ : "", size_}; }
    // Always ends in a NUL, for the calls that want one.
    const char* CStr() const { return data_ ? data_ : ""; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    void Assign(std::string_view text);
    // The text becomes size bytes long (new bytes are NUL), for a system
    // call to write into through Data(); what it held before is kept.
    void Resize(std::size_t size);
    char* Data() { return data_; }
    // Overwrites what it holds and empties it; the block is kept for reuse.
    void Wipe();

private:
    // The block, at least bytes long.
    char* Reserve(std::size_t bytes);
    void Release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;  // bytes of the block, the NUL included
};

}  // namespace kestrune
