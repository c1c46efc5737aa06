// A child run of `check`: a copy of this panel_host in a scratch folder of its own, a PanelTone
// planted as asked, the run's output thrown away (what the module prints reaches no one), its
// answers read from a file, and the process group ended with the run or with its parent.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/edge/edge.h"
#include "host/linux/kernel32.h"
#include "host/linux/panel_tone_bytes.h"

namespace host::linux_x86 {
namespace {

// At most this much of an answers file is read: a run that wrote more is not believed past it.
constexpr std::size_t MAX_ANSWER_BYTES = 4u << 20;
// Where a kernel runs no 32-bit programs, our children start through the emulator this host runs
// under; its name can be set where it is installed under another one.
constexpr const char* DEFAULT_EMULATOR = "qemu-i386-static";

std::string errno_text(const std::string& what) {
  return what + " failed (" + std::strerror(errno) + ")";
}

constexpr const char* SCRATCH_PREFIX = "panel_host_check_";

// What the signals that end a process usually mean, in words.
struct SignalMeaning {
  int signal;
  const char* words;
};
constexpr SignalMeaning SIGNAL_MEANINGS[] = {
    {SIGSEGV, "a segmentation fault"}, {SIGBUS, "a bus error"}, {SIGILL, "an illegal instruction"},
    {SIGFPE, "an arithmetic fault"},   {SIGABRT, "an abort"},   {SIGKILL, "an outright kill"},
    {SIGTERM, "a request to end"},
};

// "killed by signal 11, a segmentation fault".
std::string killed_by(int signal) {
  std::string text = "killed by signal " + std::to_string(signal);
  for (const SignalMeaning& m : SIGNAL_MEANINGS) {
    if (m.signal == signal) text.append(", ").append(m.words);
  }
  return text;
}

std::string temporary_folder() {
  const char* temp = std::getenv("TMPDIR");
  return temp != nullptr && *temp != 0 ? temp : "/tmp";
}

// ROOT/app holds a copy of panel_host and perhaps a PanelTone beside it; ROOT/current is the
// child's current folder, perhaps with a PanelTone; ROOT/answers.txt is what the child answers.
struct Scratch {
  std::string root;
  std::string app() const { return root + "/app"; }
  std::string current() const { return root + "/current"; }
  std::string host_copy() const { return app() + "/panel_host"; }
  std::string tone_beside_host() const { return app() + "/PanelTone.dll"; }
  std::string tone_in_current() const { return current() + "/PanelTone.dll"; }
  std::string answers() const { return root + "/answers.txt"; }

  bool make(std::string* error) {
    std::string pattern =
        temporary_folder() + "/" + SCRATCH_PREFIX + std::to_string(getpid()) + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      *error = errno_text("making a temporary folder");
      return false;
    }
    root = pattern;
    if (mkdir(app().c_str(), 0700) != 0 || mkdir(current().c_str(), 0700) != 0) {
      *error = errno_text("making a temporary folder");
      return false;
    }
    return true;
  }
  // Only what a run puts there, and then the folders if they are empty: nothing else is removed,
  // and a link is removed as a link, never followed.
  void clear() const {
    for (const std::string& file : {host_copy(), tone_beside_host(), tone_in_current(), answers()})
      unlink(file.c_str());
    rmdir(app().c_str());
    rmdir(current().c_str());
    rmdir(root.c_str());
  }
  ~Scratch() {
    if (!root.empty()) clear();
  }
};

// Clears the scratch folders of checks that no longer run (ended from outside before they could
// remove their own), removing from each only the files a run puts there. A folder is left alone
// while its check runs, or when it cannot be told whether that process still runs.
void clear_abandoned() {
  const std::string temp = temporary_folder();
  DIR* dir = opendir(temp.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> abandoned;
  for (int seen = 0; seen < 100000; ++seen) {
    const dirent* e = readdir(dir);
    if (e == nullptr) break;
    const std::string_view name = e->d_name;
    if (!name.starts_with(SCRATCH_PREFIX)) continue;
    const std::string_view rest = name.substr(std::strlen(SCRATCH_PREFIX));
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos || underscore == 0) continue;
    const std::string pid(rest.substr(0, underscore));
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
    const std::string root = temp + "/" + std::string(name);
    struct stat s {};
    if (lstat(root.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != getuid()) continue;
    if (kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
    abandoned.push_back(root);
  }
  closedir(dir);
  for (const std::string& root : abandoned) {
    Scratch old;
    old.root = root;
  }
}

bool write_whole(const std::string& path, const void* data, std::size_t size, mode_t mode,
                 std::string* error, const char* what) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    *error = errno_text(what);
    return false;
  }
  const auto* at = static_cast<const char*>(data);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      *error = errno_text(what);
      close(fd);
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    *error = errno_text(what);
    return false;
  }
  return true;
}

bool copy_program(const std::string& to, std::string* error) {
  const int in = open(program_path().c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = errno_text("reading panel_host");
    return false;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(in);
  return write_whole(to, bytes.data(), bytes.size(), 0700, error, "copying panel_host");
}

std::string read_answers(const std::string& path) {
  std::string text;
  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return text;
  char buffer[65536];
  while (text.size() < MAX_ANSWER_BYTES) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(in);
  if (text.size() > MAX_ANSWER_BYTES) text.resize(MAX_ANSWER_BYTES);
  return text;
}

// Whether the answers file ends in a loading of the module, and how long it is: a loading that
// stays the last line while nothing more is written has not returned.
struct Progress {
  bool loading = false;
  off_t size = 0;
};

Progress progress_of(const std::string& answers) {
  Progress p;
  const int in = open(answers.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return p;
  struct stat s {};
  const std::string_view loading = LOADING_LINE;
  if (fstat(in, &s) == 0 && s.st_size >= static_cast<off_t>(loading.size())) {
    char tail[16];
    const ssize_t n =
        pread(in, tail, loading.size(), s.st_size - static_cast<off_t>(loading.size()));
    p.loading = n > 0 && std::string_view(tail, static_cast<std::size_t>(n)) == loading;
    p.size = s.st_size;
  }
  close(in);
  return p;
}

double seconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// In the child, before exec: its own process group, ended with its parent, no output, the
// current folder and PATH as asked.
[[noreturn]] void become_child(const std::vector<std::string>& args, const std::string& folder,
                               const std::string* path_first, int report, const sigset_t& signals) {
  sigprocmask(SIG_SETMASK, &signals, nullptr);
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  if (chdir(folder.c_str()) != 0) _exit(127);
  if (path_first != nullptr) {
    const char* path = std::getenv("PATH");
    const std::string value = *path_first + (path != nullptr ? std::string(":") + path : "");
    setenv("PATH", value.c_str(), 1);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // A kernel that runs no 32-bit programs: through the emulator, as this host itself runs.
  if (errno == ENOEXEC) {
    const char* emulator = std::getenv("PANEL_HOST_EMULATOR");
    std::vector<char*> through = {
        const_cast<char*>(emulator != nullptr && *emulator != 0 ? emulator : DEFAULT_EMULATOR)};
    through.insert(through.end(), argv.begin(), argv.end());
    execvp(through[0], through.data());
  }
  // The parent learns why from the pipe that an exec would have closed.
  const int why = errno;
  if (write(report, &why, sizeof why) < 0) _exit(127);
  _exit(127);
}

// Waits for the child at most `wait_seconds`, and, with `load_seconds`, as long in one loading of
// the module that `answers` shows; true when it ended by itself, with its status.
bool wait_for(pid_t child, const ChildRequest& request, const std::string& answers, ChildRun& run,
              int* status) {
  const double end = seconds_now() + request.wait_seconds;
  Progress stuck;
  double stuck_since = 0;
  for (;;) {
    const pid_t done = waitpid(child, status, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) return true;
    const double now = seconds_now();
    if (now >= end) {
      run.timed_out = true;
      return false;
    }
    if (request.load_seconds != 0) {
      const Progress p = progress_of(answers);
      if (!p.loading) {
        stuck = {};
      } else if (!stuck.loading || p.size != stuck.size) {
        stuck = p;
        stuck_since = now;
      } else if (now - stuck_since >= request.load_seconds) {
        run.load_timed_out = true;
        return false;
      }
    }
    // Woken at once by the child's end (SIGCHLD is held for this), else after a slice.
    const timespec slice{0, 20 * 1000 * 1000};
    sigset_t child_ended;
    sigemptyset(&child_ended);
    sigaddset(&child_ended, SIGCHLD);
    sigtimedwait(&child_ended, nullptr, &slice);
  }
}

}  // namespace
}  // namespace host::linux_x86

namespace host::edge {

using namespace linux_x86;

ChildRun run_child(const ChildRequest& request) {
  // Once per process, first clear what checks that were ended from outside left behind.
  static const bool cleared = (clear_abandoned(), true);
  (void)cleared;
  ChildRun failed;
  Scratch scratch;
  if (!scratch.make(&failed.error)) return failed;
  if (!copy_program(scratch.host_copy(), &failed.error)) return failed;
  if (request.place != TonePlace::none) {
    const std::string tone = request.place == TonePlace::application_directory
                                 ? scratch.tone_beside_host()
                                 : scratch.tone_in_current();
    const std::span<const unsigned char> bytes = panel_tone_bytes();
    if (!write_whole(tone, bytes.data(), bytes.size(), 0600, &failed.error,
                     "writing PanelTone.dll")) {
      return failed;
    }
  }
  std::vector<std::string> args = {scratch.host_copy(), request.command,
                                   absolute_path(request.module), "--answers", scratch.answers()};
  args.insert(args.end(), request.options.begin(), request.options.end());
  const std::string current = scratch.current();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    failed.error = errno_text("starting a child run");
    return failed;
  }
  // SIGCHLD held from before the fork, so that the end of the child is waited for, not polled.
  sigset_t held, signals;
  sigemptyset(&held);
  sigaddset(&held, SIGCHLD);
  sigprocmask(SIG_BLOCK, &held, &signals);
  struct Unhold {
    const sigset_t& to;
    ~Unhold() { sigprocmask(SIG_SETMASK, &to, nullptr); }
  } unhold{signals};
  const pid_t child = fork();
  if (child < 0) {
    failed.error = errno_text("starting a child run");
    close(report[0]);
    close(report[1]);
    return failed;
  }
  if (child == 0) {
    close(report[0]);
    become_child(args, current, request.place == TonePlace::current_directory ? &current : nullptr,
                 report[1], signals);
  }
  close(report[1]);
  setpgid(child, child);
  int exec_error = 0;
  ssize_t told = 0;
  do {
    told = read(report[0], &exec_error, sizeof exec_error);
  } while (told < 0 && errno == EINTR);
  close(report[0]);
  if (told == sizeof exec_error) {
    waitpid(child, nullptr, 0);
    errno = exec_error;
    failed.error = errno_text("starting panel_host for a child run");
    return failed;
  }
  ChildRun run;
  int status = 0;
  if (!wait_for(child, request, scratch.answers(), run, &status)) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // Anything the module started in the child's group ends with it.
  kill(-child, SIGKILL);
  run.ran = true;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (WIFSIGNALED(status)) run.ended_by = killed_by(WTERMSIG(status));
  run.output = read_answers(scratch.answers());
  return run;
}

}  // namespace host::edge
