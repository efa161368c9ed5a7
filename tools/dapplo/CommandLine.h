#pragma once

#include <string>
#include <vector>

// Option parsing for the commands: `--name VALUE`, `--name=VALUE` and
// `--flag`; "--" ends the options; everything else is positional. Each
// command declares what it accepts, then parses.
class CommandLine {
public:
    CommandLine& value(const char* name, std::string* target);
    CommandLine& flag(const char* name, bool* target);

    // Parses argv[1] to argv[argc - 1] (argv[0] is the command's name).
    // False on an unknown option or a value left out; error() says which.
    bool parse(int argc, char** argv);

    const std::vector<std::string>& positional() const { return positional_; }
    const std::string& error() const { return error_; }

private:
    struct Option {
        std::string name;
        std::string* value = nullptr;
        bool* flag = nullptr;
    };
    const Option* find(const std::string& name) const;

    std::vector<Option> options_;
    std::vector<std::string> positional_;
    std::string error_;
};
