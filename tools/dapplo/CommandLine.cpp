/*
 * Matches words against declared options and writes each value straight through the pointer given
 * at its declaration. Options are declared first, then parse walks the words once from left to
 * right and stops at the first error. Targets must outlive the parse, and what earlier words
 * stored stays stored when a later word fails.
 */
#include "tools/dapplo/CommandLine.h"

CommandLine& CommandLine::value(const char* name, std::string* target)
{
    options_.push_back({name, target, nullptr});
    return *this;
}

CommandLine& CommandLine::flag(const char* name, bool* target)
{
    options_.push_back({name, nullptr, target});
    return *this;
}

const CommandLine::Option* CommandLine::find(const std::string& name) const
{
    for (const Option& option : options_)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool CommandLine::parse(int argc, char** argv)
{
    positional_.clear();
    error_.clear();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // A lone dash and single-dash words such as -q are positional too.
        if (optionsEnded || word.size() < 2 || word.compare(0, 2, "--") != 0) {
            positional_.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word;
        std::string inlineValue;
        bool hasInlineValue = false;
        // Split at the first equals sign: --save=a=b gives the name --save and the value a=b.
        if (std::size_t equals = word.find('='); equals != std::string::npos) {
            name = word.substr(0, equals);
            inlineValue = word.substr(equals + 1);
            hasInlineValue = true;
        }
        const Option* option = find(name);
        if (!option) {
            error_ = "unknown option " + name;
            return false;
        }
        // Without an inline value, a value option takes the next word whatever it looks like, even
        // one starting with dashes.
        if (option->flag) {
            if (hasInlineValue) {
                error_ = "option " + name + " takes no value";
                return false;
            }
            *option->flag = true;
        } else if (hasInlineValue) {
            *option->value = inlineValue;
        } else if (i + 1 < argc) {
            *option->value = argv[++i];
        } else {
            error_ = "option " + name + " needs a value";
            return false;
        }
    }
    return true;
}
