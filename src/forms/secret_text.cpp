// A password's text in locked pages of its own, wiped at every move.
#include "forms/secret_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/secret_memory.h"

namespace kestrune {

SecretText::~SecretText() { Release(); }

SecretText::SecretText(SecretText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void SecretText::Assign(std::string_view text) {
    // A part of its own text moves within the block it is in.
    if (data_ && text.data() >= data_ && text.data() < data_ + capacity_) {
        std::memmove(data_, text.data(), text.size());
        Resize(text.size());
        return;
    }
    Wipe();
    char* block = Reserve(text.size() + 1);
    if (!text.empty()) std::memcpy(block, text.data(), text.size());
    size_ = text.size();
    block[size_] = '\0';
}

void SecretText::Resize(std::size_t size) {
    char* block = Reserve(size + 1);
    if (size > size_) std::memset(block + size_, 0, size - size_);
    if (size < size_) WipeBytes(block + size, size_ - size);
    size_ = size;
    block[size_] = '\0';
}

void SecretText::Wipe() {
    if (data_) WipeBytes(data_, capacity_);
    size_ = 0;
}

// A new block takes the text over and the old one is wiped before it goes,
// so no copy is left where the text was.
char* SecretText::Reserve(std::size_t bytes) {
    if (data_ && bytes <= capacity_) return data_;
    const std::size_t page = SecretPageSize();
    const std::size_t capacity = std::max(page, (bytes + page - 1) / page * page);
    auto* grown = static_cast<char*>(TakeSecretPages(capacity));
    if (data_) std::memcpy(grown, data_, size_ + 1);
    const std::size_t size = size_;
    Release();
    data_ = grown;
    size_ = size;
    capacity_ = capacity;
    return grown;
}

void SecretText::Release() {
    if (!data_) return;
    WipeBytes(data_, capacity_);
    GiveBackSecretPages(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

}  // namespace kestrune
