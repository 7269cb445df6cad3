// Pages for secrets on Windows: VirtualAlloc'ed apart from the heap,
// VirtualLock'ed, and wiped with SecureZeroMemory.
#include "platform/secret_memory.h"

#include <cstdio>
#include <new>

#include "platform/win32/windows_api.h"

namespace kestrune {

void WipeBytes(void* bytes, std::size_t size) { SecureZeroMemory(bytes, size); }

std::size_t SecretPageSize() {
    // The page size is asked of Windows once, on the first call; the static local keeps it for
    // every later call.
    static const std::size_t size = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    return size;
}

void* TakeSecretPages(std::size_t size) {
    // Fresh committed pages, apart from the heap; a failure throws std::bad_alloc, as new would.
    void* pages = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!pages) throw std::bad_alloc();
    // A failed lock is not fatal: the pages are still returned, and the debugger message is
    // written only once per process.
    if (!VirtualLock(pages, size)) {
        static bool told = false;
        if (!told) {
            told = true;
            char text[128];
            std::snprintf(text, sizeof text,
                          "Kestrune: the password's memory cannot be locked (%lu): it may be "
                          "written to the page file\n",
                          GetLastError());
            OutputDebugStringA(text);
        }
    }
    return pages;
}

void GiveBackSecretPages(void* pages, std::size_t size) {
    // Unlocked first; MEM_RELEASE needs size 0 and the address VirtualAlloc returned.
    VirtualUnlock(pages, size);
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace kestrune
