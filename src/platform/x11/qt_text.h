// The program's text is 8-bit bytes, one character each (Latin-1 here, as
// the ANSI code page is on Windows); Qt's is Unicode. Every byte survives the
// way in; a character Latin-1 cannot hold comes back as '?'.
#pragma once

#include <QIcon>
#include <QString>
#include <string>

namespace kestrune {

inline QString FromAnsi(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToAnsi(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The program's icon, built into the program.
QIcon ProgramIcon();

}  // namespace kestrune
