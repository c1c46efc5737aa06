// A child process held in a job of its own: when the job goes (at the end of the run, or with
// this process however it ends) the child and every process started from it end too.
#pragma once

#include <windows.h>

#include <string>

namespace host::windows {

// Starts `command_line` suspended, in `folder` (null: this process's own), its standard input,
// output and error leading nowhere, ready to be put in a ChildJob and resumed. False, with
// GetLastError set, when it cannot be started.
bool start_suspended(std::wstring command_line, const wchar_t* folder,
                     PROCESS_INFORMATION& process);

class ChildJob {
 public:
  // `process` should not have run yet (started suspended), so that nothing it starts escapes.
  explicit ChildJob(HANDLE process);
  // Ends whatever of the job still runs.
  ~ChildJob();
  ChildJob(const ChildJob&) = delete;
  ChildJob& operator=(const ChildJob&) = delete;

  // False where the system gave no job (the child then runs outside one).
  bool holds() const { return job_ != nullptr; }

 private:
  HANDLE job_ = nullptr;
};

}  // namespace host::windows
