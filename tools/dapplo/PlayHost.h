#pragma once

#include "host/inprocess/InProcessBackend.h"

#include <string>

// The puzzle screen of `dapplo play`: the host calls the core makes,
// answered for a desktop window, and what the window's title shows.
//
// Device facts: the size is the window's (as it is when the core asks),
// the density and the tablet flag come from the options, the rotation code
// is 0 (the core corrects it by the window's shape). The cursor tip and
// toasts become alerts: a log line on standard error, and the title for a
// few seconds. Change codes are logged and refresh the title.
class PlayHost {
public:
    struct Facts {
        bool tablet = false;
        float density = 1;
    };
    // How long an alert stays in the title.
    static constexpr double alertSeconds = 4;

    // Registers the puzzle screen's and the utilities' methods on `backend`
    // (the desktop host's, which already answers the family name and draws
    // the bitmaps).
    PlayHost(host::InProcessBackend& backend, Facts facts);

    void setWindowSize(int width, int height);
    void setPuzzleName(std::string name) { puzzleName_ = std::move(name); }

    // Shown until the board changes: the count of a check, the category of
    // a hint (-1: no move found).
    void showErrorCount(int errors);
    void showHintCategory(int category);
    // A line on standard error and, for alertSeconds, in the title.
    void alert(const std::string& text);

    // The title as it stands now: the puzzle's name, the play time, the
    // error count after a check, the hint category after a hint, "solved"
    // when solved, and a current alert.
    std::string title() const;
    // True when something the title shows changed since the last call
    // (alerts expiring and the play time moving on included).
    bool takeTitleChange();

private:
    void changed(int code);

    Facts facts_;
    int width_ = 0;
    int height_ = 0;
    std::string puzzleName_;
    int errors_ = -1;
    int hintCategory_ = -2; // none asked
    std::string alert_;
    double alertUntil_ = 0;
    std::string lastTitle_;
};
