#pragma once
// The engine's messages as the alignment model's tests need them: errors kept, questions answered Yes.
#include <string>
#include <vector>

#include "core/align/EngineMessages.h"

namespace basepad::testing {

struct ErrorRecorder : align::EngineMessages {
    std::vector<std::string> errors;
    char prompt(const std::string &) override { return 'y'; }
    void fatal(const std::string &t) override { errors.push_back(t); }
    void error(const std::string &t) override { errors.push_back(t); }
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

} // namespace basepad::testing
