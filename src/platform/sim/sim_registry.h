// An in-memory registry: keys, sub keys and typed values, reached through
// handles, with the platform's error codes and failures a test can ask for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kestrune::sim {

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

class SimRegistry {
public:
    SimRegistry();

    long Open(KeyHandle root, const std::string& path, KeyHandle* result);
    long Create(KeyHandle root, const std::string& path, KeyHandle* result);
    long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                  const std::uint8_t* data, std::uint32_t length);
    long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                    std::vector<std::uint8_t>* data);
    long DeleteValue(KeyHandle key, const std::string& name);
    long Close(KeyHandle key);

    // For tests, by full path below HKEY_CURRENT_USER.
    std::optional<RegistryValue> Get(const std::string& path, const std::string& name) const;
    std::optional<std::string> GetText(const std::string& path, const std::string& name) const;
    void PutText(const std::string& path, const std::string& name, const std::string& text);
    bool KeyExists(const std::string& path) const;
    size_t OpenHandleCount() const { return handles_.size(); }
    // Every open or create below this path is refused with access denied.
    void DenyAccess(const std::string& path) { denied_.insert(Fold(path)); }
    // Every value write is refused with access denied.
    void FailWrites(bool fail) { failWrites_ = fail; }

private:
    struct Key {
        std::map<std::string, RegistryValue> values;          // by folded name
        std::map<std::string, std::shared_ptr<Key>> subKeys;  // by folded name
    };

    static std::string Fold(const std::string& name);
    static std::vector<std::string> Split(const std::string& path);
    std::shared_ptr<Key> KeyOf(KeyHandle handle) const;
    std::shared_ptr<Key> Find(const std::shared_ptr<Key>& from, const std::string& path) const;
    bool Denied(KeyHandle root, const std::string& path) const;
    KeyHandle NewHandle(std::shared_ptr<Key> key);

    std::shared_ptr<Key> currentUser_;
    std::map<KeyHandle, std::shared_ptr<Key>> handles_;
    std::map<KeyHandle, std::string> handlePaths_;
    KeyHandle nextHandle_ = 0x1000;
    std::set<std::string> denied_;
    bool failWrites_ = false;
};

}  // namespace kestrune::sim
