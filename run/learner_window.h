#pragma once

#include "results/attempt.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/text_box.h"
#include "toolkit/window.h"

#include <functional>
#include <optional>
#include <string>

namespace kiv::run {

// The small window before a test whose results are kept: the learner's name,
// the class when the teacher asks for it, and where the result will go.
// "Започни" or Enter takes what was typed if it passes the rules
// (learner_name.h), else says in the window what to mend; "Изход", Esc and
// the close box end Kiv with nothing written.
class Kiv_Uchenik : public toolkit::Window {
public:
    // folder: where the record goes, as the learner should read it.
    Kiv_Uchenik(const std::string& folder, bool ask_class);

    toolkit::Label Nadpis_ime;
    toolkit::TextBox Ime;
    toolkit::Label Nadpis_klas;
    toolkit::TextBox Klas;
    toolkit::Label Kade;      // where the result will go
    toolkit::Label Zabelezka; // what to mend, said at once to a screen reader
    toolkit::Button Zapochni;
    toolkit::Button Izhod;

    void Zapochni_Click();
    void Izhod_Click();

    // Set once the learner confirmed a name that passes the rules.
    [[nodiscard]] const std::optional<results::Learner>& learner() const { return m_learner; }

    // The window closed: with a learner, or without one when the learner
    // chose to end Kiv.
    std::function<void()> on_finished;

private:
    void design(const std::string& folder);
    void finish();

    bool m_ask_class;
    std::optional<results::Learner> m_learner;
};

} // namespace kiv::run
