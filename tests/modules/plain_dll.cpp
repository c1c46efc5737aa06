// A plain DLL with the C run-time's start-up, no records and no version: what module_check must
// refuse.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
