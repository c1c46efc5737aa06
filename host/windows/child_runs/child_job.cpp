/*
 * Starts a process with its main thread held and ties its life to a job. The order is
 * start_suspended, then ChildJob, then resuming the thread: resumed earlier, the process could
 * start others outside the job.
 */
#include "host/windows/child_runs/child_job.h"

namespace host::windows {

bool start_suspended(std::wstring command_line, const wchar_t* folder,
                     PROCESS_INFORMATION& process) {
  // The child can use NUL only through an inheritable handle, hence TRUE here and in
  // CreateProcessW.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = nothing;
  startup.hStdError = nothing;
  process = {};
  const BOOL started =
      CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, folder, &startup, &process);
  // Kept across CloseHandle, which may overwrite the error the caller reads.
  const DWORD start_error = GetLastError();
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  SetLastError(start_error);
  return started != FALSE;
}

ChildJob::ChildJob(HANDLE process) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
      !AssignProcessToJobObject(job, process)) {
    // The job holds no process at this point, so closing it ends nothing.
    CloseHandle(job);
    return;
  }
  job_ = job;
}

ChildJob::~ChildJob() {
  if (job_ == nullptr) return;
  TerminateJobObject(job_, 1);
  CloseHandle(job_);
}

}  // namespace host::windows
