// The fault shield on the real thing: faults of several kinds in a row, each reported, then calls
// that work as before; shields inside shields; an exception carried across.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "host/module/module_call.h"
#include "tests/support/this_platform.h"

namespace {

// The pointer is itself volatile, so the compiler has to load it and cannot assume it is null.
// What it points at is volatile too, so even a read whose value is dropped is carried out.
volatile int* volatile nowhere = nullptr;
// Volatile, so that the division happens at run time and is not worked out or removed by the
// compiler.
volatile int zero = 0;
volatile int seven = 7;

void read_null(void*) {
  static_cast<void>(*nowhere);
}
void write_null(void*) {
  *nowhere = 1;
}
void divide(void* result) {
  *static_cast<int*>(result) = seven / zero;
}
void (*volatile no_function)() = nullptr;
void call_null(void*) {
  no_function();
}
// The harmless call run after a fault: the count reaching 1 shows that the function really ran,
// not just that the shield reported success.
void add_one(void* n) {
  ++*static_cast<int*>(n);
}
// The volatile array makes each frame at least 256 bytes, and adding frame[1] after the inner call
// keeps that call from becoming a jump that reuses the frame. A depth of 1 << 30 would need some
// 256 GiB, so the stack runs out first.
int recurse(int depth) {
  volatile int frame[64] = {depth};
  return depth <= 0 ? frame[0] : recurse(depth - 1) + frame[1];
}
void overflow(void*) {
  recurse(1 << 30);
}

struct FaultCase {
  const char* name;
  void (*fn)(void*);
  const char* description;
};

TEST(FaultShield, ReportsEachFaultAndKeepsWorkingAfterIt) {
  // The order matters. A stack overflow can use up the guard page that reveals it, so three in a
  // row check that each later one is still caught, and the final read checks that other faults are
  // still told apart afterwards.
  const FaultCase cases[] = {
      {"read", read_null, "access violation reading 0x00000000"},
      {"write", write_null, "access violation writing 0x00000000"},
      {"divide", divide, "integer division by zero"},
      {"call", call_null, "access violation executing 0x00000000"},
      {"overflow", overflow, "stack overflow"},
      {"overflow again", overflow, "stack overflow"},
      {"overflow a third time", overflow, "stack overflow"},
      {"read again", read_null, "access violation reading 0x00000000"},
  };
  for (const FaultCase& c : cases) {
    // Handed to every case because they share one signature; of these functions only divide uses
    // it, as the place for its quotient.
    int result = 0;
    std::string fault;
    EXPECT_FALSE(this_platform::run_shielded(c.fn, &result, &fault)) << c.name;
    EXPECT_NE(fault.find(c.description), std::string::npos) << c.name << ": " << fault;
    int n = 0;
    EXPECT_TRUE(this_platform::run_shielded(add_one, &n, &fault)) << "after " << c.name;
    EXPECT_EQ(n, 1);
  }
}

// Frames of about N ints, each written from its lowest address: over a run of sizes the overflow
// lands at every place in a page, also past the guard page where the system has no room left to
// report it.
template <int N>
int recurse_in(int depth) {
  volatile int frame[N] = {depth};
  return depth <= 0 ? frame[0] : recurse_in<N>(depth - 1) + frame[1];
}
template <int N>
void overflow_in(void*) {
  recurse_in<N>(1 << 30);
}
template <int... N>
constexpr std::array<void (*)(void*), sizeof...(N)> overflows_in(std::integer_sequence<int, N...>) {
  // Turns 0 to 31 into frames of 240 to 271 ints, that is 960 to 1084 bytes of array, growing by 4
  // bytes each time.
  return {overflow_in<N + 240>...};
}

TEST(FaultShield, ReportsAnOverflowWhereverItLands) {
  for (auto* overflow_in_frames : overflows_in(std::make_integer_sequence<int, 32>())) {
    // Each frame size overflows three times running, so a size that is caught only the first time
    // fails too.
    for (int i = 0; i < 3; ++i) {
      std::string fault;
      EXPECT_FALSE(this_platform::run_shielded(overflow_in_frames, nullptr, &fault));
      EXPECT_NE(fault.find("stack overflow"), std::string::npos) << fault;
    }
  }
  int n = 0;
  std::string fault;
  EXPECT_TRUE(this_platform::run_shielded(add_one, &n, &fault)) << fault;
  EXPECT_EQ(n, 1);
}

// Volatile, so the loop has to read it on each turn. A loop with no visible effect could otherwise
// be assumed to end and be removed.
volatile bool forever = true;
void spin(void*) {
  while (forever) {
  }
}

TEST(FaultShield, StopsACallThatOutlivesTheTimeLimit) {
  // Set once for the calls below, so the second round also shows that the limit still holds after
  // a call has been stopped.
  this_platform::limit_calls(300);
  for (int i = 0; i < 2; ++i) {
    std::string fault;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(this_platform::run_shielded(spin, nullptr, &fault));
    EXPECT_NE(fault.find("did not return within 300 ms"), std::string::npos) << fault;
    // Far above the 300 ms limit, to leave room for a slow machine while still catching a call
    // that is stopped much too late.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int n = 0;
    EXPECT_TRUE(this_platform::run_shielded(add_one, &n, &fault)) << fault;
    EXPECT_EQ(n, 1);
  }
  // The limit outlasts a single call, so it is set back to 0 here to keep the 300 ms from applying
  // to later tests in the same process.
  this_platform::limit_calls(0);
}

TEST(FaultShield, AnInnerFaultReturnsToTheInnerShield) {
  // The shield takes a plain function pointer, so the lambda can capture nothing and its results
  // travel through this struct. inner_ok starts true, so finding it false proves that the inner
  // shield returned and the outer function carried on to store its answer.
  struct Outer {
    bool inner_ok = true;
    std::string inner_fault;
  } outer;
  std::string fault;
  const bool ok = this_platform::run_shielded(
      [](void* arg) {
        auto* o = static_cast<Outer*>(arg);
        o->inner_ok = this_platform::run_shielded(write_null, nullptr, &o->inner_fault);
      },
      &outer, &fault);
  EXPECT_TRUE(ok) << fault;
  EXPECT_FALSE(outer.inner_ok);
  EXPECT_NE(outer.inner_fault.find("writing"), std::string::npos);
}

TEST(FaultShield, NamesTheModuleAndCallbackAndCarriesExceptionsAcross) {
  const host::CallShield shield{this_platform::run_shielded, this_platform::limit_calls};
  try {
    // A fault inside the callback must surface as a HostError whose text begins with the module
    // and callback names given here. Reaching the next line means nothing was thrown.
    host::call_module(shield, "x.gau", "value callback of element 2", [] { read_null(nullptr); });
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with(
        "x.gau: crashed in value callback of element 2 (access violation reading"))
        << e.what();
  }
  // An exception thrown by the callback is no fault: it has to reach the caller as one that can be
  // caught as std::runtime_error.
  EXPECT_THROW(host::call_module(shield, "x.gau", "init", [] { throw std::runtime_error("no"); }),
               std::runtime_error);
  // After a fault and an exception, an ordinary call must still run its callback exactly once.
  int n = 0;
  host::call_module(shield, "x.gau", "init", [&] { ++n; });
  EXPECT_EQ(n, 1);
}

}  // namespace
