/*
 * Prints formulas one per line, either through the settings' printer on the shared standard-output
 * writer or, given a prefix, through write_file once per syntax name. Each file is opened, filled
 * and closed before the next one is tried.
 */
#include "formula-gen/Output.hpp"

#include <exception>
#include <memory>

#include "runtime/error.hpp"
#include "runtime/writer.hpp"

namespace zerl::FormulaGen {

namespace {

// One file of the prefix output; the caller swallows what it throws.
void write_file(const std::string& path, Printer printer, const std::vector<formula>& formulas) {
  std::unique_ptr<Writer> w = Writer::open_file(path);
  std::string line;
  for (const formula& f : formulas) {
    line.clear();
    printer(line, f);
    line += '\n';
    w->put(line);
  }
  w->close();
}

}  // namespace

void output(const OutputSettings& s, const std::vector<formula>& formulas) {
  if (!s.out_name) {
    std::string line;
    for (const formula& f : formulas) {
      line.clear();
      s.printer(line, f);
      line += '\n';
      out().put(line);
      out().flush();
    }
    return;
  }
  for (const std::string& name : syntax_names()) {
    try {
      // The printer comes from matchSyntax for each file, so the settings' own printer is used
      // only on standard output.
      write_file(*s.out_name + fileEnding(name), matchSyntax(name), formulas);
    } catch (const Error&) {
    } catch (const std::exception&) {
    }
  }
}

void outputSingle(const OutputSettings& s, const formula& f) { output(s, std::vector<formula>{f}); }

}  // namespace zerl::FormulaGen
