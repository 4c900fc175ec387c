// The named series of the formula generator and the four series records
// they run on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "runtime/error.hpp"
#include "series/ForLogic.hpp"

namespace zerl::FormulaGen {

// The program's own error.
struct Exc : MessageError {
  explicit Exc(std::string m) : MessageError("Formula-gen.Exc", std::move(m)) {}
};

// The series over library formulas: modality indices are role names (SK),
// grades at the role " " (SG), coalitions (SC) and probabilities at the
// role " " (SP).
struct SeriesInstances {
  series::ForLogic<builders::CoAlgProp, builders::KModal> SK{};
  series::ForLogic<builders::CoAlgProp, builders::GMLUniModal> SG{};
  series::ForLogic<builders::CoAlgProp, builders::CLModal> SC{};
  series::ForLogic<builders::CoAlgProp, builders::PMLUniModal> SP{};
};

// One formula, or a list of formulas.
struct SeriesResult {
  bool single;
  std::vector<formula> formulas;
};

// One of the accepted names, with what it evaluates.
struct SeriesEntry {
  const char* name;
  SeriesResult (*eval)(const SeriesInstances& s, std::int64_t size, std::int64_t amount);
};

// The forty entries in their order.
const std::vector<SeriesEntry>& series_entries();

// The entry of exactly that name; Exc "unsupported series" otherwise.
const SeriesEntry& matchSeries(const std::string& name);

}  // namespace zerl::FormulaGen
