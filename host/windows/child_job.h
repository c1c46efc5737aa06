// A child process held in a job of its own: when the job goes (at the end of the run, or with
// this process however it ends) the child and every process started from it end too.
#pragma once

#include <windows.h>

namespace host::windows {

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
