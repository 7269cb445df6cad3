/*
 * Builds one QApplication per test program on the first call, after setting its platform and
 * turning off high-DPI scaling; later calls ignore platform.
 */
#include "qt_test_app.h"

#include <cstdlib>

namespace kestrune {

QApplication& TestApp(const char* platform) {
    static int argc = 1;
    static char name[] = "kestrune_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [platform] {
        setenv("QT_QPA_PLATFORM", platform, 1);
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace kestrune
