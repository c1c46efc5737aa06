// The PanelTone that panel_host carries as a resource, for check's safe-loading and lifecycle
// runs: the modules call nothing in it, so being loaded is all it does.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
