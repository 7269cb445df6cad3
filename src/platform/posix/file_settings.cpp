// The program's settings read from and written whole to kestrune.conf.
#include "platform/posix/file_settings.h"

#include <optional>

#include "platform/posix/conf_format.h"
#include "platform/posix/posix_file.h"

namespace kestrune::posix {

FileSettings::FileSettings(const std::string& configDir)
    : folder_(JoinPath(configDir, "kestrune")), file_(JoinPath(folder_, "kestrune.conf")) {}

StoredValue FileSettings::Read(const std::string& name) {
    // As the registry store reads a key it cannot open: a file that cannot
    // be read reads as Missing, every value in it.
    const FileRead file = ReadWholeFile(file_);
    if (file.state != FileRead::State::Read) return {};
    const std::optional<std::string> escaped = ConfLines(file.bytes).Find(name);
    if (!escaped) return {};
    const std::optional<std::string> text = UnescapeValue(*escaped);
    if (!text) return {StoredValue::Kind::OtherType, ""};
    // As every store's text, it ends at its first NUL.
    return {StoredValue::Kind::Text, text->substr(0, text->find('\0'))};
}

bool FileSettings::Write(const std::string& name, const std::string& text) {
    if (!IsValueName(name)) return false;
    if (!MakeFolders(folder_, 0700)) return false;
    const FileRead file = ReadWholeFile(file_);
    // Writing over a file that cannot be read would lose what is in it.
    if (file.state == FileRead::State::Unreadable) return false;
    ConfLines lines(file.bytes);
    lines.Set(name, text);
    return ReplaceFile(file_, lines.Bytes(), 0600);
}

}  // namespace kestrune::posix
