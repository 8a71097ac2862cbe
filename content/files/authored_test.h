#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kiv::content::files {

// Where a piece of a test file stands, counted from 1; 0 when unknown (a
// whole-file problem).
struct SourcePosition {
    int line = 0;
    int column = 0;
};

// One problem with a test file, said so that a teacher can mend it: the
// file's name as given, the place, and a sentence in Bulgarian.
struct LoadError {
    std::string file;
    SourcePosition where;
    std::string message;
};

// One left phrase with its partner, as a teacher writes it: the k-th pair of
// a test is its correct combination k.
struct AuthoredPair {
    std::string left;
    std::string right;
    // Shown by "Обясни" after the sentence that names the partner.
    std::vector<std::string> explanation;
    // A picture file, relative to the test file's folder; empty: none.
    std::string picture;
    // Where the pair starts in its file, for errors found after reading.
    SourcePosition where;
};

// A phrase offered on one side only: a distractor.
struct AuthoredPhrase {
    std::string text;
    SourcePosition where;
};

// The five layout numbers of the main window, in twips.
struct AuthoredLayout {
    int window_width = 11250;
    int left_list_left = 120;
    int left_list_width = 3135;
    int right_list_left = 3360;
    int right_list_width = 7175;
};

// A test as every reader of files gives it, whatever the file's kind: what a
// teacher means, before it is laid out as the lists the main window reads.
// Phrases keep every character, spaces at either end included.
struct AuthoredTest {
    std::string title;
    AuthoredLayout layout;
    // Line ends are kept as written; the built-in test uses CR LF.
    std::string instruction;
    std::vector<AuthoredPair> pairs;
    std::vector<AuthoredPhrase> left_only;
    std::vector<AuthoredPhrase> right_only;
};

} // namespace kiv::content::files
