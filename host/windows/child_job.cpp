/*
 * Ties a process to a kill-on-close job, from construction until the destructor ends both.
 */
#include "host/windows/child_job.h"

namespace host::windows {

ChildJob::ChildJob(HANDLE process) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  // The limit is set first, and job_ only after both calls succeed, so a failure leaves holds()
  // false.
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
      !AssignProcessToJobObject(job, process)) {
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
