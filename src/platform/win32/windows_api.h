// The Windows headers as the Windows layer uses them: ANSI calls only, no
// min/max macros, and no macro renaming FormHost::MessageBox.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifdef UNICODE
#error "The Windows layer uses the ANSI forms of the Windows calls; build without UNICODE"
#endif

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
#include <wtsapi32.h>

#undef MessageBox
