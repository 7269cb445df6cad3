// Pages for secrets on Linux: mmap'ed apart from the heap, mlock'ed, and
// wiped with explicit_bzero.
#include "platform/secret_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace kestrune {

void WipeBytes(void* bytes, std::size_t size) { explicit_bzero(bytes, size); }

std::size_t SecretPageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void* TakeSecretPages(std::size_t size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    // Left out of a core dump too, should one be made after all.
    madvise(pages, size, MADV_DONTDUMP);
    if (mlock(pages, size) != 0) {
        static bool told = false;
        if (!told) {
            told = true;
            const int error = errno;
            std::fprintf(stderr,
                         "kestrune: the password's memory cannot be locked (%s): it may be "
                         "written to swap\n",
                         std::strerror(error));
        }
    }
    return pages;
}

void GiveBackSecretPages(void* pages, std::size_t size) {
    munlock(pages, size);
    munmap(pages, size);
}

}  // namespace kestrune
