// The guard a module calls the host through, called as a module calls it: with the direction flag
// set, a value on the x87 stack and its own control word, from inside a call the thunk makes. The
// host's function must see none of that, and the module all of it again once it returns.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/module/module_thunk.h"

namespace {

struct Seen {
  std::uint32_t flags, x87_tags, arguments[2];
  std::uint16_t control_word;
};

extern "C" {
// What the module does and what it finds once the host returns.
std::uint32_t module_sets_df asm("guard_test_sets_df") = 0;
std::uint16_t module_control_word asm("guard_test_control_word") = 0x0c7f;  // round to zero
const void* guarded_probe asm("guard_test_probe") = nullptr;
std::uint32_t returned asm("guard_test_returned") = 0;
std::uint32_t flags_after asm("guard_test_flags_after") = 0;
std::uint16_t control_word_after asm("guard_test_control_word_after") = 0;
double top_after asm("guard_test_top_after") = 0;
std::int32_t GAUGE_CALL module_click(PIXPOINT*, std::uint32_t) asm("guard_test_click");
}

asm(R"(
  .text
guard_test_click:
  subl $4, %esp
  fnstcw (%esp)
  fldcw guard_test_control_word
  fld1
  cmpl $0, guard_test_sets_df
  je 1f
  std
1:
  pushl $7
  pushl $5
  call *guard_test_probe
  movl %eax, guard_test_returned
  pushfl
  popl guard_test_flags_after
  cld
  fnstcw guard_test_control_word_after
  fstpl guard_test_top_after
  fldcw (%esp)
  addl $4, %esp
  xorl %eax, %eax
  ret $8
)");

Seen seen;

// The host's side: how it finds the machine.
__attribute__((stdcall, force_align_arg_pointer)) std::uint32_t probe(std::uint32_t a,
                                                                      std::uint32_t b) {
  std::uint32_t environment[7];
  asm volatile("pushfl\n popl %0" : "=r"(seen.flags));
  asm volatile("fnstenv %0\n fldenv %0" : "=m"(environment));
  asm volatile("fnstcw %0" : "=m"(seen.control_word));
  seen.x87_tags = environment[2] & 0xffff;
  seen.arguments[0] = a;
  seen.arguments[1] = b;
  return 12;
}

constexpr std::uint32_t DIRECTION_FLAG = 0x400;

std::uint16_t host_control_word() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

class ServiceGuard : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    guarded_probe = host::guard_of(reinterpret_cast<const void*>(&probe), 2, "probe");
    module_sets_df = GetParam() ? 1 : 0;
    seen = {};
  }
};

TEST_P(ServiceGuard, TheHostSeesItsOwnStateAndTheModuleItsOwn) {
  const bool with_df = GetParam();
  try {
    host::call_click(module_click, nullptr, 0);
    EXPECT_FALSE(with_df) << "a call with the direction flag set passed as kept";
  } catch (const host::ConventionBreach& breach) {
    EXPECT_TRUE(with_df) << breach.what();
    EXPECT_STREQ(breach.what(), "called probe with the direction flag set");
    EXPECT_EQ(breach.rules, 1u << static_cast<int>(host::Convention::direction_flag));
  }
  EXPECT_EQ(seen.flags & DIRECTION_FLAG, 0u) << "the host's code ran with the direction flag set";
  EXPECT_EQ(seen.x87_tags, 0xffffu) << "the host's code ran with the module's x87 stack";
  EXPECT_EQ(seen.control_word, host_control_word()) << "the host's code ran with the module's "
                                                       "control word";
  EXPECT_EQ(seen.arguments[0], 5u);
  EXPECT_EQ(seen.arguments[1], 7u);
  EXPECT_EQ(returned, 12u);
  EXPECT_EQ((flags_after & DIRECTION_FLAG) != 0, with_df) << "the module's own flag not put back";
  EXPECT_EQ(control_word_after, module_control_word);
  EXPECT_EQ(top_after, 1.0) << "the module's x87 stack not put back";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheFlag, ServiceGuard, testing::Bool());

}  // namespace
