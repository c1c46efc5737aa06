#include <windows.h>

// [loader: on every attach and detach] All module state is static data, zero at load; there is
// nothing to set up or tear down.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
