/*
 * Runs a separate probe program with one case name as its only argument and checks its whole
 * standard output, standard error and exit status through run_process. The parameterized suite
 * covers a normal end, an explicit exit status, and many uncaught exceptions, each reported on
 * standard error as "Fatal error: exception ..." with status 2, while output written before the
 * failure still appears. Two more tests check that very deep recursion finishes without error and
 * that runaway recursion is reported as a stack overflow.
 */
#include <gtest/gtest.h>

#include "support/process.hpp"

namespace {

using zerl::test::run_process;

// One run of the probe: the case name it is given, and the exact texts and status expected back.
struct ReportCase {
  const char* name;
  const char* out;
  const char* err;
  int status;
};

class RuntimeReport : public testing::TestWithParam<ReportCase> {};

// The three checks compare whole texts, so any missing trailing newline or extra output fails the
// case.
TEST_P(RuntimeReport, EndsAsExpected) {
  const ReportCase& c = GetParam();
  auto r = run_process(RUNTIME_PROBE, {c.name});
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// Only the runaway test builds its expected text from this prefix; the parameterized cases spell
// it out in full.
constexpr const char* kFatal = "Fatal error: exception ";

// The last argument names each test after its case, so a failure reads as
// Cases/RuntimeReport.failure; case names must therefore be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeReport,
    testing::Values(
        ReportCase{"ok", "done", "", 0},
        ReportCase{"exit3", "before exit", "", 3},
        ReportCase{"failure", "partial output",
                   "Fatal error: exception Failure(\"say \\\"hi\\\" \\\\ 'q'\\n\\t\\r\\b\\001 "
                   "\\206\\188\")\n",
                   2},
        ReportCase{"system", "",
                   "Fatal error: exception Zerl.CoAlgFormula.CoAlgException(\"bad formula\")\n", 2},
        ReportCase{"arguments", "", "Fatal error: exception Zerl.Test.Args(-3, 1., 0, 1, _, \"x\")\n",
                   2},
        ReportCase{"noargs", "", "Fatal error: exception Zerl.ZerlUtils.No_value\n", 2},
        ReportCase{"invalid", "", "Fatal error: exception Invalid_argument(\"List.init\")\n", 2},
        ReportCase{"notfound", "", "Fatal error: exception Not_found\n", 2},
        ReportCase{"syserror", "",
                   "Fatal error: exception Sys_error(\"x.zerl: No such file or directory\")\n", 2},
        ReportCase{"division", "", "Fatal error: exception Division_by_zero\n", 2},
        ReportCase{"eof", "", "Fatal error: exception End_of_file\n", 2},
        ReportCase{"assert", "",
                   "Fatal error: exception File \"src/MiscSolver\", line 120, characters 4-10: "
                   "Assertion failed\n",
                   2},
        ReportCase{"match", "",
                   "Fatal error: exception File \"src/ZerlUtils\", line 7, characters 2-7: "
                   "Pattern matching failed\n",
                   2},
        ReportCase{"oom", "", "Fatal error: exception Out of memory\n", 2},
        ReportCase{"toolong", "", "Fatal error: exception Out of memory\n", 2},
        ReportCase{"hook", "from hook", "Fatal error: exception Failure(\"after hook\")\n", 2}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The probe must print the depth it reached, 5000000, with nothing on standard error and status 0.
TEST(JobRunner, DeepRecursionFitsTheJobStack) {
  auto r = run_process(RUNTIME_PROBE, {"deep"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5000000");
}

TEST(JobRunner, RunawayRecursionIsReportedAsStackOverflow) {
  auto r = run_process(RUNTIME_PROBE, {"runaway"});
  // Text written before the overflow still reaches standard output, and the report uses the same
  // fatal prefix and status 2 as other uncaught exceptions.
  EXPECT_EQ(r.out, "unflushed");
  EXPECT_EQ(r.err, std::string(kFatal) + "Stack overflow\n");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
