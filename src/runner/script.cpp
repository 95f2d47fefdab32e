/*
 * Splits a script into lines and each line into words, the first being the command's name and the
 * rest its arguments. A line that cannot be read becomes a problem with its line number and
 * reading goes on, so one pass gathers the problems of the whole text. Whether a command exists is
 * not checked here.
 */
#include "runner/script.h"

#include <cctype>

namespace pw {

namespace {

bool SplitWords(const std::string& line, std::vector<ScriptWord>& words, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // Tested only where a word would start, so a `#` inside an unquoted word stays in it, as
        // in the path `/Root/#2`.
        if (c == '#') break;
        ScriptWord word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept: `\n` in quotes stays a backslash
                // and an n.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    d = line[i++];
                word.text += d;
            }
            if (!closed) {
                problem = "unterminated string";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
    ScriptParse parse;
    std::size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNo;
        // Moved on before the `continue`s below, so a bad or blank line is not read again; after
        // the last line it is one past the text's size, which ends the loop.
        start = end + 1;
        std::vector<ScriptWord> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) {
            parse.problems.push_back({lineNo, problem});
            continue;
        }
        if (words.empty()) continue;
        if (words[0].quoted) {
            parse.problems.push_back({lineNo, "a command name cannot be quoted"});
            continue;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.name = words[0].text;
        cmd.args.assign(words.begin() + 1, words.end());
        parse.commands.push_back(std::move(cmd));
        if (end == text.size()) break;
    }
    return parse;
}

}  // namespace pw
