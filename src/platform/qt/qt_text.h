// The program's text is 8-bit bytes, one character each (Latin-1 here, as
// the ANSI code page is on Windows); Qt's is Unicode. Every byte survives the
// way in; a character Latin-1 cannot hold comes back as '?'.
#pragma once

#include <QIcon>
#include <QString>
#include <string>
#include <string_view>

#include "forms/secret_text.h"

namespace kestrune {

inline QString FromAnsi(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToAnsi(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The same straight into a SecretText, with no copy on the way: for what a
// text box holds, which may be a password.
void ToAnsi(const QString& text, SecretText& into);

// Whether text is what ToAnsi would make of it, without making it.
bool SameAnsi(const QString& text, std::string_view ansi);

// The program's icon, built into the program.
QIcon ProgramIcon();

}  // namespace kestrune
