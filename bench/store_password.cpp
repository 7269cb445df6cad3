// Stores a password in Kestrune's settings as the program stores it, so
// that the benchmark can start Kestrune with a password set (the hotkey and
// the idle trap are armed only then).
//
//   bench-store-password <password>
#include <windows.h>

#include <cstdio>
#include <string>

#include "protect/cipher.h"
#include "protect/cipher_keys.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-store-password <password>\n");
        return 2;
    }
    std::string stored = argv[1];
    kestrune::SecretText passed;
    for (const char* key : kestrune::kCipherKeys) {
        kestrune::CipherPass(stored, kestrune::FoldKey(key), kestrune::CipherDirection::Encipher,
                             passed);
        stored = passed.View();
    }
    HKEY settings = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Olvenmark\\Kestrune", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &settings, nullptr) != ERROR_SUCCESS)
        return 1;
    const LONG result = RegSetValueExA(settings, "Password", 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(stored.c_str()),
                                       static_cast<DWORD>(stored.size() + 1));
    RegCloseKey(settings);
    return result == ERROR_SUCCESS ? 0 : 1;
}
