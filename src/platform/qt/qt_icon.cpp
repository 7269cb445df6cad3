// The program's icon, from the icon file built into the program.
#include <QIcon>

#include "platform/qt/qt_text.h"

namespace kestrune {

QIcon ProgramIcon() {
    static const QIcon icon(QStringLiteral(":/kestrune/kestrune.ico"));
    return icon;
}

}  // namespace kestrune
