// What a child run of `check` leaves behind: its scratch folder goes with it, a folder of a check
// ended from outside is cleared by the next one (and nothing else is), and the child does not
// outlive its job.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host/windows/child_runs/child_job.h"
#include "host/windows/child_runs/scratch_folder.h"

namespace {

using host::windows::ChildJob;
using host::windows::ScratchFolder;
using host::windows::ScratchLayout;

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void touch(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(file);
}

std::wstring own_program() {
  wchar_t path[MAX_PATH + 1];
  return {path, GetModuleFileNameW(nullptr, path, MAX_PATH + 1)};
}

// This test program started with `arguments`, writing nowhere, left suspended when asked.
PROCESS_INFORMATION start(const std::wstring& arguments, bool suspended = false) {
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(
      host::windows::start_suspended(L"\"" + own_program() + L"\" " + arguments, nullptr, process))
      << GetLastError();
  if (!suspended) ResumeThread(process.hThread);
  return process;
}

void close(PROCESS_INFORMATION& process) {
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// A folder of the test's own under the temporary folder, so that no check running beside the
// test sees what it makes.
struct ChildRunTest : testing::Test {
  std::wstring temp;
  void SetUp() override {
    wchar_t path[MAX_PATH + 1];
    temp = std::wstring(path, GetTempPathW(MAX_PATH + 1, path)) + L"child_run_test_" +
           std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr)) << GetLastError();
  }
  void TearDown() override {
    // What a test left on purpose, then the folder, which must then be empty.
    for (const std::wstring& left : made) {
      if (!DeleteFileW(left.c_str())) RemoveDirectoryW(left.c_str());
    }
    EXPECT_TRUE(RemoveDirectoryW(temp.c_str())) << "something was left in the test's folder";
  }
  std::vector<std::wstring> made;  // to be removed by the test, last first

  // A scratch folder as a run of check owned by `pid` leaves it, every file a run makes in it.
  ScratchLayout abandoned(DWORD pid, const std::wstring& rest) {
    const ScratchLayout where{temp + L"\\panel_host_check_" + std::to_wstring(pid) + rest};
    for (const std::wstring& folder : {where.root, where.app(), where.current()}) {
      EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    }
    for (const std::wstring& file : where.files()) touch(file);
    return where;
  }
};

TEST_F(ChildRunTest, AScratchFolderGoesWithEverythingTheRunPutInIt) {
  std::wstring root;
  {
    ScratchFolder scratch(temp);
    const ScratchLayout& where = scratch.where();
    root = where.root;
    ASSERT_TRUE(scratch.make());
    for (const std::wstring& file : where.files()) {
      touch(file);
      scratch.made(file);
    }
    EXPECT_TRUE(exists(where.answers()));
  }
  EXPECT_FALSE(exists(root));
}

TEST_F(ChildRunTest, OnlyTheFoldersOfChecksThatNoLongerRunAreCleared) {
  // A process that has ended, its handle kept so that its number is not given to another.
  PROCESS_INFORMATION ended = start(L"--gtest_list_tests");
  ASSERT_EQ(WaitForSingleObject(ended.hProcess, 30000), WAIT_OBJECT_0);
  const DWORD gone = ended.dwProcessId;

  const ScratchLayout left = abandoned(gone, L"_1_100");
  const ScratchLayout running = abandoned(GetCurrentProcessId(), L"_2_200");
  const ScratchLayout with_more = abandoned(gone, L"_3_300");
  const std::wstring stranger = with_more.current() + L"\\notes.txt";
  touch(stranger);
  const std::wstring unlike = temp + L"\\panel_host_check_" + std::to_wstring(gone) + L"x";
  ASSERT_TRUE(CreateDirectoryW(unlike.c_str(), nullptr));

  host::windows::clear_abandoned_scratch_folders(temp);
  close(ended);

  EXPECT_FALSE(exists(left.root));
  for (const std::wstring& file : running.files()) EXPECT_TRUE(exists(file));
  // Of a folder that holds a file no run makes, only what a run makes goes.
  EXPECT_TRUE(exists(stranger));
  EXPECT_FALSE(exists(with_more.answers()));
  EXPECT_FALSE(exists(with_more.app()));
  EXPECT_TRUE(exists(unlike));

  for (const ScratchLayout& where : {running, with_more}) {
    for (const std::wstring& file : where.files()) made.push_back(file);
  }
  made.push_back(stranger);
  for (const ScratchLayout& where : {running, with_more}) {
    for (const std::wstring& folder : {where.current(), where.app(), where.root})
      made.push_back(folder);
  }
  made.push_back(unlike);
}

TEST_F(ChildRunTest, AChildEndsWithItsJob) {
  // Repeating no test for ever: a child that never ends by itself.
  PROCESS_INFORMATION child = start(L"--gtest_filter=NoSuchTest --gtest_repeat=-1", true);
  {
    const ChildJob job(child.hProcess);
    ASSERT_TRUE(job.holds());
    ResumeThread(child.hThread);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT));
  }
  EXPECT_EQ(WaitForSingleObject(child.hProcess, 10000), WAIT_OBJECT_0);
  TerminateProcess(child.hProcess, 1);  // should the job not have ended it
  close(child);
}

}  // namespace
