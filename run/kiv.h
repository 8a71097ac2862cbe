#pragma once

#include "content/content.h"
#include "results/attempt.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/menu_item.h"
#include "toolkit/picture_box.h"
#include "toolkit/screen_fonts.h"
#include "toolkit/text_box.h"
#include "toolkit/window.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace kiv::appearance {
class Cwiat;
}
namespace kiv::run {

class Kiv_Graphika;

using Index16 = std::int16_t;

// Whether constructing the window runs its load step.
enum class LoadStep { Run, Skip };

// The main window and everything of the test run: the visible lists and
// buttons, the hidden working lists that run parallel to them, and the
// handlers of the learner's events. The names follow the program's own
// documentation (Slowo, dum_N, Uprawl_Click, ...).
class Kiv : public toolkit::Window {
public:
    explicit Kiv(const content::TestContent& content = content::built_in_content(),
                 LoadStep load = LoadStep::Run);
    ~Kiv() override;

    // Visible controls.
    std::array<toolkit::ListBox, 3> Slowo;    // left phrases, right phrases, answer lines
    std::array<toolkit::Button, 4> Uprawl;    // Избрах, Върни, Оцени, Обясни
    toolkit::Label Ndapis;                    // remaining count, then the grade
    std::array<toolkit::TextBox, 2> Prowerka; // explanation box, correct/wrong indicator
    std::array<toolkit::PictureBox, 2> Grafika; // picture area, blank picture
    toolkit::MenuItem Izhod;
    toolkit::MenuItem Cwqt;

    // Hidden working lists.
    std::array<toolkit::ListBox, 7> dum_N;
    toolkit::ListBox Nastroiki;
    std::array<toolkit::ListBox, 1> Cweta;

    long Correct_Count = 0;
    Index16 Current_Item = 0;

    // Start-up.
    void Form_Load();
    void Fill_Id_Lists();
    void Fill_Phrase_Lists();
    void Rebuild_Item_Ids();
    void Update_Evaluate_Button();
    void Izhod_Click();
    void Cwqt_Click();

    // Selection tracking.
    void Slowo_Click(Index16 Index);
    void dum_N_Click(Index16 Index);

    // Recording and withdrawing pairs.
    void Uprawl_Click(Index16 Index);
    void Record_Pair();
    void Withdraw_Pair();
    void Show_Remaining();

    // Evaluation.
    void Evaluate_Test();

    // Explanations.
    void Show_Explanation(Index16 Item);
    void Explain_Selected();
    void Explain_Recorded();

    // Pictures.
    void Show_Item_Picture(Index16 Item);
    void Grafika_Click(Index16 Index);

    [[nodiscard]] const content::TestContent& content() const { return m_content; }

    // The colour and font dialog while it is open, else null.
    [[nodiscard]] appearance::Cwiat* dialog() const;
    // The pictures window once created and until the learner closes it.
    [[nodiscard]] Kiv_Graphika* pictures_window() const;
    // Creates the pictures window, hidden, on first use.
    Kiv_Graphika& pictures();

    // The screen fonts the dialog offers; the front end sets the platform's.
    void set_screen_fonts(std::shared_ptr<const toolkit::ScreenFonts> fonts) {
        m_screen_fonts = std::move(fonts);
    }
    [[nodiscard]] const toolkit::ScreenFonts& screen_fonts() const;
    // The room on the screen for windows, in twips, as the front end finds
    // it when asked; unset, there is room for any picture.
    std::function<base::Rect()> screen_work_area;

    // The learner's answers as they stand: every recorded line as phrases,
    // whether "Оцени" graded them, when the test was shown and now as its
    // end. The learner is left empty for whoever keeps the record.
    [[nodiscard]] results::Attempt attempt() const;
    [[nodiscard]] bool graded() const { return m_graded; }

    // Ends the program at once; the front end sets how.
    std::function<void()> on_end_program;
    // "Оцени" has graded the lines: whoever keeps results gets the attempt
    // and calls show_grade once the record is safe; unset, the grade shows
    // at once.
    std::function<void(const results::Attempt&, std::function<void()> show_grade)> on_graded;
    // A new window came into being (the dialog, the pictures window): the
    // front end gives it a view.
    toolkit::Signal<toolkit::Window&> window_created;

private:
    void design();
    // The hidden lists the handlers keep their state in.
    void design_storage();
    void wire_handlers();
    void rebuild_repeated_ids(int side);
    // The enlarged view of a teacher's picture: whole, within the screen.
    void show_fitted(Kiv_Graphika& window, const toolkit::PictureBox& slot);
    void show_grade(long grade);

    const content::TestContent& m_content;
    std::unique_ptr<appearance::Cwiat> m_dialog;
    std::unique_ptr<Kiv_Graphika> m_pictures;
    std::shared_ptr<const toolkit::ScreenFonts> m_screen_fonts;
    std::chrono::system_clock::time_point m_shown_at;
    bool m_graded = false;
};

} // namespace kiv::run
