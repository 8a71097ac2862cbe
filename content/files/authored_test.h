#pragma once

#include "content/phrase_order.h"

#include <array>
#include <cstdint>
#include <memory>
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
    // The picture's bytes when the test file carries the picture itself (one
    // embedded in a Moodle file, an entry of a content package): `picture` is
    // then only its name, for messages, and nothing is read from the folder.
    std::shared_ptr<const std::vector<std::uint8_t>> carried_picture;
    // Where the pair starts in its file, for errors found after reading.
    SourcePosition where;
    // Where its picture is named; where when unknown.
    SourcePosition picture_where;
    // Where each phrase is written; line 0: where the pair starts.
    SourcePosition left_where;
    SourcePosition right_where;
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

// What the lists of a test hold beyond what a teacher writes: things a test
// may carry for its own reasons, such as lines kept but not shown. A reader
// that knows none of it leaves it empty, and the test then gets what a
// teacher's pairs say: an explanation flag and a picture flag per item, set
// where the item has lines or a picture.
struct AuthoredStore {
    // The web address that starts the title of the pictures window.
    std::optional<std::string> address;
    // The first entry of the explanation flags, never shown.
    std::optional<std::string> explanation_header;
    // The explanation flags of items 1, 2, ... exactly as kept; given, they
    // take the place of the flags the pairs would set.
    std::optional<std::vector<std::string>> explanation_flags;
    // Explanation lines of the items after the pairs: the left phrases
    // without partner, then items without a phrase at all.
    std::vector<std::vector<std::string>> explanations_after_pairs;
    // The first entry of the picture flags, never shown.
    std::optional<std::string> picture_header;
    // The picture flags of items 1, 2, ... exactly as kept.
    std::optional<std::vector<std::string>> picture_flags;
    // Picture files of the items after the pairs; an empty name: none.
    std::vector<std::string> pictures_after_pairs;
    // Where the store starts in its file.
    SourcePosition where;
};

// Where the learners' results go, as Kiv's own file writes it in [results]:
// the folder as written (absolute, relative to the test file's folder, or a
// UNC path), the pass mark, and whether the learner is asked the class.
struct AuthoredResults {
    std::string folder;
    std::optional<int> pass_percent;
    bool ask_class = false;
    SourcePosition where;
    SourcePosition folder_where;
};

// A test as every reader of files gives it, whatever the file's kind: what a
// teacher means, before it is laid out as the lists the main window reads.
// Phrases keep every character, spaces at either end included.
struct AuthoredTest {
    std::string title;
    AuthoredLayout layout;
    // Line ends are kept as written; the built-in test uses CR LF.
    std::string instruction;
    // Where the title and the instruction are written, for errors found
    // after reading; Kiv's own file names them at its start.
    SourcePosition title_where{1, 1};
    SourcePosition instruction_where{1, 1};
    std::vector<AuthoredPair> pairs;
    std::vector<AuthoredPhrase> left_only;
    std::vector<AuthoredPhrase> right_only;
    // Rarely needed details; empty for every test a teacher writes.
    AuthoredStore store;
    // How the main window orders the left phrases and the right ones.
    std::array<PhraseOrder, 2> order{PhraseOrder::Alphabet, PhraseOrder::Alphabet};
    // Set when the file asks for the learners' results to be kept.
    std::optional<AuthoredResults> results;
};

} // namespace kiv::content::files
