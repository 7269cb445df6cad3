// Qt's text as the program's 8-bit text, for what a box may hold secret.
#include "platform/qt/qt_text.h"

namespace kestrune {

namespace {

char AnsiOf(QChar c) {
    const char16_t code = c.unicode();
    return code <= 0xFF ? static_cast<char>(static_cast<unsigned char>(code)) : '?';
}

}  // namespace

void ToAnsi(const QString& text, SecretText& into) {
    into.Resize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        into.Data()[static_cast<std::size_t>(i)] = AnsiOf(text[i]);
}

bool SameAnsi(const QString& text, std::string_view ansi) {
    if (static_cast<std::size_t>(text.size()) != ansi.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (AnsiOf(text[i]) != ansi[static_cast<std::size_t>(i)]) return false;
    return true;
}

}  // namespace kestrune
