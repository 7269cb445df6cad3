// What the main window's notice line shows while trapped: nothing, the
// standing word that the hold is in place, why it is not, or a notice the
// program would otherwise have shown in a box. The face that holds the input
// decides what the line says of the hold; a notice is the program's.
#pragma once

namespace kestrune {

enum class LineShows { Nothing, Held, Why, Notice };

}  // namespace kestrune
