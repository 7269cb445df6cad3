// Closing a window by sliding it off the screen, one step per pump of events.
#include "program/slide_out.h"

#include <cmath>

#include "lock/placement.h"

namespace kestrune {

namespace {

enum class Edge { Left, Top };

struct Slide {
    Edge edge;
    int step;
    float threshold;
};

constexpr Slide kDown{Edge::Top, 300, 7200};
constexpr Slide kLeft{Edge::Left, -300, -6300};
constexpr Slide kRight{Edge::Left, 300, 9600};
constexpr Slide kUp{Edge::Top, -300, -4500};

float Position(Form& window, Edge edge) { return edge == Edge::Top ? window.Top() : window.Left(); }

bool Passed(const Slide& slide, float position) {
    return slide.step > 0 ? position > slide.threshold : position < slide.threshold;
}

// Moves the window until it has passed the threshold; false when the window
// went away during the slide.
bool SlideOff(Program& program, Form& window, const Slide& slide) {
    // A window no one sees goes at once: from where a minimized window sits
    // (-32000 pixels) the slide would take minutes.
    if (window.Loaded()) {
        const Rect rect = program.Api().WindowRect(window.hWnd());
        if (!window.Visible() || window.WindowState() == kWindowStateMinimized ||
            !OnSomeMonitor(rect, program.Monitors()))
            return true;
    }
    do {
        if (!window.Loaded()) return false;
        const float next = NextSlidePosition(Position(window, slide.edge), slide.step);
        if (slide.edge == Edge::Top)
            window.SetTop(next);
        else
            window.SetLeft(next);
        program.Rt().DoEvents();
        if (!window.Loaded()) return false;
    } while (!Passed(slide, Position(window, slide.edge)));
    return Passed(slide, Position(window, slide.edge));
}

// Slides the window off, then unloads it unless it went away meanwhile.
void SlideOffAndUnload(Program& program, Form& window, const Slide& slide) {
    if (SlideOff(program, window, slide) && window.Loaded()) program.Rt().Unload(window);
}

}  // namespace

float NextSlidePosition(float position, int step) {
    // Rounded down and moved by a whole step: a whole number of twips.
    return std::floor(position) + static_cast<float>(step);
}

void SlideDownAndUnload(Program& program, Form& window) {
    SlideOffAndUnload(program, window, kDown);
}

void SlideLeftAndUnload(Program& program, Form& window) {
    SlideOffAndUnload(program, window, kLeft);
}

void SlideRightAndUnload(Program& program, Form& window) {
    SlideOffAndUnload(program, window, kRight);
}

void SlideUpAndUnload(Program& program, Form& window) { SlideOffAndUnload(program, window, kUp); }

}  // namespace kestrune
