// The simulated registry: keys, values and handles, and failures on request.
#include "platform/sim/sim_registry.h"

#include "forms/ansi_text.h"

namespace kestrune::sim {

// HKEY_CURRENT_USER is the one root key: it lives as long as the registry and is never put in
// handles_, so KeyOf answers it before looking there.
SimRegistry::SimRegistry() : currentUser_(std::make_shared<Key>()) {}

// Key and value names match without regard to case, because every name is lowered with the ANSI
// rules before it is stored or looked up.
std::string SimRegistry::Fold(const std::string& name) { return LowerCaseAnsi(name); }

// Backslashes separate the parts, and empty parts are dropped, so "\\App\\\\Keys\\" gives {"app",
// "keys"}. An empty path gives no parts, which means the starting key itself.
std::vector<std::string> SimRegistry::Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(Fold(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(Fold(part));
    return parts;
}

// Null for a handle that was never given out or is already closed; callers turn that into
// kErrorInvalidHandle.
std::shared_ptr<SimRegistry::Key> SimRegistry::KeyOf(KeyHandle handle) const {
    if (handle == kHKeyCurrentUser) return currentUser_;
    const auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : found->second;
}

// Returns from itself for an empty path, and null at the first part that has no sub key; from must
// not be null.
std::shared_ptr<SimRegistry::Key> SimRegistry::Find(const std::shared_ptr<Key>& from,
                                                    const std::string& path) const {
    std::shared_ptr<Key> key = from;
    for (const std::string& part : Split(path)) {
        const auto next = key->subKeys.find(part);
        if (next == key->subKeys.end()) return nullptr;
        key = next->second;
    }
    return key;
}

// Builds the folded full path below HKEY_CURRENT_USER with a backslash after every part, such as
// "software\\app\\" for a handle opened at "software" plus "App". Each denied path is matched with
// a backslash added, so denying "software\\ap" does not catch "software\\app".
bool SimRegistry::Denied(KeyHandle root, const std::string& path) const {
    std::string full;
    if (root != kHKeyCurrentUser) {
        const auto known = handlePaths_.find(root);
        if (known != handlePaths_.end()) full = known->second + "\\";
    }
    for (const std::string& part : Split(path)) full += part + "\\";
    for (const std::string& denied : denied_)
        if (full.rfind(denied + "\\", 0) == 0) return true;
    return false;
}

// Handles count up by 4 from 0x1000 and are never given out again after Close.
KeyHandle SimRegistry::NewHandle(std::shared_ptr<Key> key) {
    const KeyHandle handle = nextHandle_;
    nextHandle_ += 4;
    handles_[handle] = std::move(key);
    return handle;
}

// The result is zeroed first so every failure leaves 0. The checks run in order: invalid handle,
// then access denied, then not found.
long SimRegistry::Open(KeyHandle root, const std::string& path, KeyHandle* result) {
    *result = 0;
    const auto base = KeyOf(root);
    if (!base) return kErrorInvalidHandle;
    if (Denied(root, path)) return kErrorAccessDenied;
    auto key = Find(base, path);
    if (!key) return kErrorFileNotFound;
    *result = NewHandle(key);
    // The handle's full path is kept so that a later Open or Create relative to this handle is
    // checked against the denied paths.
    std::string full = root == kHKeyCurrentUser ? "" : handlePaths_[root] + "\\";
    handlePaths_[*result] = full + Fold(path);
    return kErrorSuccess;
}

// Missing keys along the path are made, and existing ones keep their values. An empty path gives a
// new handle to the root key itself.
long SimRegistry::Create(KeyHandle root, const std::string& path, KeyHandle* result) {
    *result = 0;
    auto key = KeyOf(root);
    if (!key) return kErrorInvalidHandle;
    if (Denied(root, path)) return kErrorAccessDenied;
    for (const std::string& part : Split(path)) {
        // operator[] inserts an empty pointer for a new part, which the next line fills in.
        auto& next = key->subKeys[part];
        if (!next) next = std::make_shared<Key>();
        key = next;
    }
    *result = NewHandle(key);
    std::string full = root == kHKeyCurrentUser ? "" : handlePaths_[root] + "\\";
    handlePaths_[*result] = full + Fold(path);
    return kErrorSuccess;
}

long SimRegistry::SetValue(KeyHandle handle, const std::string& name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t length) {
    const auto key = KeyOf(handle);
    // HKEY_CURRENT_USER itself takes no values: a write needs a handle from Open or Create. The
    // handle is checked before failWrites_, so a bad handle still reports invalid handle.
    if (!key || handle == kHKeyCurrentUser) return kErrorInvalidHandle;
    if (failWrites_) return kErrorAccessDenied;
    // Any earlier value of that name is replaced; exactly length bytes are taken from data.
    key->values[Fold(name)] = RegistryValue{type, std::vector<std::uint8_t>(data, data + length)};
    return kErrorSuccess;
}

long SimRegistry::QueryValue(KeyHandle handle, const std::string& name, std::uint32_t* type,
                             std::vector<std::uint8_t>* data) {
    const auto key = KeyOf(handle);
    if (!key) return kErrorInvalidHandle;
    const auto value = key->values.find(Fold(name));
    if (value == key->values.end()) return kErrorFileNotFound;
    *type = value->second.type;
    *data = value->second.data;
    return kErrorSuccess;
}

long SimRegistry::DeleteValue(KeyHandle handle, const std::string& name) {
    const auto key = KeyOf(handle);
    if (!key || handle == kHKeyCurrentUser) return kErrorInvalidHandle;
    if (failWrites_) return kErrorAccessDenied;
    // erase returns how many were removed, so a missing value reports not found.
    return key->values.erase(Fold(name)) ? kErrorSuccess : kErrorFileNotFound;
}

// HKEY_CURRENT_USER is not in handles_, so closing it reports an invalid handle.
long SimRegistry::Close(KeyHandle handle) {
    handlePaths_.erase(handle);
    return handles_.erase(handle) ? kErrorSuccess : kErrorInvalidHandle;
}

std::optional<RegistryValue> SimRegistry::Get(const std::string& path,
                                              const std::string& name) const {
    const auto key = Find(currentUser_, path);
    if (!key) return std::nullopt;
    const auto value = key->values.find(Fold(name));
    if (value == key->values.end()) return std::nullopt;
    return value->second;
}

std::optional<std::string> SimRegistry::GetText(const std::string& path,
                                                const std::string& name) const {
    const auto value = Get(path, name);
    // Only REG_SZ values count as text. One trailing NUL is dropped, so the bytes "ab\0" give
    // "ab".
    if (!value || value->type != kRegSz) return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

void SimRegistry::PutText(const std::string& path, const std::string& name,
                          const std::string& text) {
    KeyHandle handle = 0;
    // When Create is refused because of a denied path, handle stays 0 and SetValue rejects it, so
    // nothing is written.
    Create(kHKeyCurrentUser, path, &handle);
    std::vector<std::uint8_t> data(text.begin(), text.end());
    // The terminating NUL is part of the stored data and of its length.
    data.push_back(0);
    // A write made through this path goes through even while FailWrites is on; the setting is put
    // back afterwards.
    const bool failing = failWrites_;
    failWrites_ = false;
    SetValue(handle, name, kRegSz, data.data(), static_cast<std::uint32_t>(data.size()));
    failWrites_ = failing;
    Close(handle);
}

bool SimRegistry::KeyExists(const std::string& path) const {
    // Denied paths do not hide keys here.
    return Find(currentUser_, path) != nullptr;
}

}  // namespace kestrune::sim
