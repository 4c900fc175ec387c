# Included by ctest after the discovered tests of this directory.
# Deep recursion needs more stack than the job thread has once every frame
# carries red zones; the out-of-memory probe is refused by the sanitizer's
# allocator before it can fail; the caught stack overflow makes the
# sanitizer warn on standard error; the pools hand out plain allocations.
set(zerl_no_sanitizer
  JobRunner.DeepRecursionFitsTheJobStack
  JobRunner.RunawayRecursionIsReportedAsStackOverflow
  Cases/RuntimeReport.EndsAsExpected/oom
  NodeRef.FreedMemoryIsReused
  Nnf.DeepFormulas
  ALCQ.DeepConceptsConvertAndFree
  IsplExpression.LongChainsPrintAndFree)
foreach(test IN LISTS runtime_tests_TESTS formula_tests_TESTS model_tests_TESTS)
  # Parameterised tests are named with their parameter after "  # ".
  string(REGEX REPLACE "  # .*" "" name "${test}")
  list(FIND zerl_no_sanitizer "${name}" found)
  if(found GREATER -1)
    set_tests_properties("${test}" PROPERTIES LABELS no-sanitizer)
  endif()
endforeach()
