// Expectations on the errors of the data library.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/error.hpp"

namespace pg_data_test {

// Runs f and expects Invalid_argument with the given text.
template <class F>
void expect_invalid(F f, const std::string& text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected Invalid_argument(\"" << text << "\")";
  } catch (const zerl::InvalidArgument& e) {
    EXPECT_EQ(e.message, text);
  }
}

template <class F>
void expect_failure(F f, const std::string& text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected Failure(\"" << text << "\")";
  } catch (const zerl::Failure& e) {
    EXPECT_EQ(e.message, text);
  }
}

}  // namespace pg_data_test
