// The script language of the runner: parsing.
//
// One command a line; `#` starts a comment (outside a quoted string); blank lines are
// skipped. Words are separated by blanks; a "quoted string" is one word, in which a
// backslash escapes a quote or another backslash.
#pragma once

#include <string>
#include <vector>

namespace pw {

struct ScriptWord {
    std::string text;
    bool quoted = false;
};

struct ScriptCommand {
    int line = 0;  // 1-based line of the script
    std::string name;
    std::vector<ScriptWord> args;
};

struct ScriptProblem {
    int line = 0;
    std::string text;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptProblem> problems;  // in line order
};

ScriptParse ParseScript(const std::string& text);

}  // namespace pw
