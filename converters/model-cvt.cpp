// zerl-model-cvt: reads one model from standard input and prints it again,
// as an effectivity frame model, or as an interpreted system in ISPL.

#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgMiscTables.hpp"
#include "MiscSolver.hpp"
#include "EffectivityFrames.hpp"
#include "Model.hpp"
#include "ModelCompat.hpp"
#include "ModelParser.hpp"
#include "ZerlParser.hpp"
#include "ZerlUtils.hpp"
#include "ZerlUtilsArgs.hpp"
#include "genAndComp.hpp"
#include "runtime/error.hpp"
#include "runtime/input.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace zerl {
namespace {

enum class model_type { CGF, EF, MCMAS };

// Matches the exact, case-sensitive words; anything else, "ef" included, throws InvalidArgument.
model_type model_type_of_string(const std::string& s) {
  if (s == "MCMAS") return model_type::MCMAS;
  if (s == "CGF") return model_type::CGF;
  if (s == "EF") return model_type::EF;
  throw InvalidArgument("Unsupported model type: " + s);
}

std::string string_of_model_type(model_type t) {
  switch (t) {
    case model_type::CGF: return "CGF";
    case model_type::EF: return "EF";
    case model_type::MCMAS: return "MCMAS";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

// (input type, output type)
using settings = std::pair<model_type, model_type>;

const std::vector<Args::arg_option<settings>>& options() {
  static const std::vector<Args::arg_option<settings>> opts = {
      {"input_type", 'i', "input model type",
       Args::Param<settings>{"MODELTYPE",
                             [](const std::string& s, const settings& c) {
                               // Replaces the input type and keeps the output type, so the two
                               // options may come in either order.
                               return settings{model_type_of_string(s), c.second};
                             }}},
      {"output_type", 'o', "output model type",
       Args::Param<settings>{"MODELTYPE",
                             [](const std::string& s, const settings& c) {
                               return settings{c.first, model_type_of_string(s)};
                             }}},
  };
  return opts;
}

[[noreturn]] void printUsage() {
  Writer& o = out();
  o.put("zerl-model-cvt OPTIONS\n"
        "Reads the input model from STDIN and outputs the resulting model to STDOUT\n"
        "\n"
        "Options:\n");
  Args::help(o, 11, options());
  exit_program(1);
}

void convert(const settings& s, const functor_element& model) {
  // Inside this function out names the output type and hides the writer out(), so printing here
  // goes through the print helpers.
  const auto [in, out] = s;
  // Equal types reprint the parsed model unchanged, so -i EF -o EF converts nothing.
  if (in == out) {
    print_functor_element(model);
  } else if (in == model_type::CGF && out == model_type::EF) {
    print_functor_element(keep_until_exit(EffectivityFrames::eFModel_from_CGFModel(model)));
  } else if (in == model_type::CGF && out == model_type::MCMAS) {
    // The MCMAS model is built with an empty first argument and "s1", then kept until exit before
    // it is printed as ISPL.
    ModelCompat::I.print_interpreter_system(
        keep_until_exit(ModelCompat::mcmas_model_of_cl_model({}, "s1", model)));
  } else {
    throw Failure("Unsupported conversion from " + string_of_model_type(in) + " to " +
                  string_of_model_type(out));
  }
}

// The model of the text; the text is released once it is read.
functor_element read_model(InputText text) {
  // text is taken by value, so the moved-in input is destroyed when this function returns, before
  // the caller converts anything.
  ModelLexer::Lexbuf buf(text);
  return ZerlParser::model_of_buffer(buf);
}

void job(const std::vector<std::string>& argv) {
  // Standard input is read before the options are parsed, so a usage error is printed only after
  // the input ends.
  InputText text = read_input(0);
  // The defaults are CGF in and EF out, so with no options the model goes through
  // eFModel_from_CGFModel.
  Args::result<settings> r = Args::parse(argv, 1, options(), settings{model_type::CGF, model_type::EF});
  if (!r.ok()) {
    out().put(r.error());
    out().put("\n\n");
    // Does not return, so r.value() below is read only after a successful parse.
    printUsage();
  }
  // Its own statement, so that the text is gone before the conversion.
  const functor_element& model = keep_until_exit(read_model(std::move(text)));
  convert(r.value(), model);
}

}  // namespace
}  // namespace zerl

// The arguments are copied into strings before run_job; the init calls then run inside the job,
// before job reads anything.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return zerl::run_job([&] {
    zerl::ZerlUtils_init();
    zerl::CoAlgFormula_init();
    zerl::MiscSolver_init();
    zerl::CoAlgMisc_init();
    zerl::Model_init();
    zerl::GenAndComp_init();
    zerl::job(args);
  });
}
