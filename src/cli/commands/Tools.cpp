#include <ostream>

#include "Cli.h"

namespace basepad::cli {

int cmdReverse(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

int cmdTranslate(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

int cmdFind(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

int cmdOrf(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

int cmdVector(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    err << "basepad-cli: '" << args.command << "' is not available yet\n";
    return kExitFailure;
}

} // namespace basepad::cli
