// A stand-in PanelTone: the modules call nothing in it, so being loaded is all it does.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
