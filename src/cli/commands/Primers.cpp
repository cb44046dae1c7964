#include <ostream>

#include "Cli.h"

namespace basepad::cli {

int cmdPrimers(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

int cmdEvaluate(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

} // namespace basepad::cli
