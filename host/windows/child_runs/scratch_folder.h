// The temporary folder of one child run of `check`, and the clearing of those whose check was
// ended from outside (a closed console, Ctrl+C, a killed process) before it could remove its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host::windows {

// Where a scratch folder keeps what a child run needs: ROOT\app holds a copy of panel_host and
// perhaps a PanelTone beside it; ROOT\current is the child's current folder, perhaps with a
// PanelTone; ROOT\answers.txt is what the child answers.
struct ScratchLayout {
  std::wstring root;
  std::wstring app() const { return root + L"\\app"; }
  std::wstring current() const { return root + L"\\current"; }
  std::wstring host_copy() const { return app() + L"\\panel_host.exe"; }
  // The PanelTone beside the copy, or in its current folder.
  std::wstring tone_beside_host() const { return app() + L"\\PanelTone.dll"; }
  std::wstring tone_in_current() const { return current() + L"\\PanelTone.dll"; }
  std::wstring answers() const { return root + L"\\answers.txt"; }
  // Every file a run may put there: all that is ever removed of an abandoned folder.
  std::vector<std::wstring> files() const {
    return {host_copy(), tone_beside_host(), tone_in_current(), answers()};
  }
};

// A scratch folder named after this process, in `temp` (the system's temporary folder when
// empty), removed when it goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::wstring temp = {});
  // Removes what make() and made() recorded, files first, and nothing else: a folder that holds
  // anything more stays.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // ROOT, ROOT\app and ROOT\current; false, with GetLastError set, when one cannot be made.
  bool make();
  // Records a file that this run put into the folder, to be removed with it.
  void made(const std::wstring& path) { files_.push_back(path); }

  const ScratchLayout& where() const { return where_; }

 private:
  ScratchLayout where_;
  std::vector<std::wstring> folders_;
  std::vector<std::wstring> files_;
};

// The scratch folders in `temp` (the system's when empty) of checks that no longer run: of each,
// the files a run puts there and its folders, and nothing else. A folder is left alone while its
// check runs, or when it cannot be told whether that process still runs.
void clear_abandoned_scratch_folders(std::wstring temp = {});

}  // namespace host::windows
