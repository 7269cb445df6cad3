// Resource identifiers shared by kestrune.rc and the program's C++ code.
#pragma once

// Application icon: lowest id, so Explorer shows it for the .exe.
#define IDI_KESTRUNE 1
