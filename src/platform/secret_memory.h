// Memory for text that holds a password: whole pages of their own, kept out
// of swap where the system allows it, and a wipe the compiler cannot leave out.
#pragma once

#include <cstddef>

namespace kestrune {

// Overwrites size bytes with zeros; never dropped as a dead store.
void WipeBytes(void* bytes, std::size_t size);

// The smallest block TakeSecretPages hands out; every block is a multiple of it.
std::size_t SecretPageSize();

// New zeroed pages of their own (size a multiple of SecretPageSize()),
// locked in memory. A lock the system refuses is reported once, on the
// program's error output, and the pages are used all the same. Throws
// std::bad_alloc when there is no memory.
void* TakeSecretPages(std::size_t size);

// Unlocks and releases pages from TakeSecretPages; the caller wiped them.
void GiveBackSecretPages(void* pages, std::size_t size);

}  // namespace kestrune
