/*
 * Writes one registry value of type REG_SZ or REG_DWORD, converting the variant to the form that
 * type needs. A number becomes its decimal text for REG_SZ, and text goes through TextToLong for
 * REG_DWORD. The platform's status comes back unchanged.
 */
#include "registry/mod_reg.h"

#include <vector>

#include "forms/conversions.h"

namespace kestrune {

namespace {

std::string AsText(const RegistryData& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<std::int32_t>(value));
}

std::int32_t AsNumber(const RegistryData& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return TextToLong(std::get<std::string>(value));
}

}  // namespace

long RegWriteValue(Desktop& desktop, KeyHandle key, const std::string& valueName,
                   std::uint32_t type, const RegistryData& value) {
    if (type == kRegSz) {
        std::string text = AsText(value);
        // The NUL is counted in the size passed below, so "ab" is written as three bytes and the
        // stored string keeps its terminator.
        text += '\0';
        return desktop.RegSetValueExA(key, valueName, 0, kRegSz,
                                      reinterpret_cast<const std::uint8_t*>(text.data()),
                                      static_cast<std::uint32_t>(text.size()));
    }
    if (type == kRegDword) {
        const std::int32_t number = AsNumber(value);
        return desktop.RegSetValueExA(key, valueName, 0, kRegDword,
                                      reinterpret_cast<const std::uint8_t*>(&number),
                                      sizeof number);
    }
    return 0;
}

}  // namespace kestrune
