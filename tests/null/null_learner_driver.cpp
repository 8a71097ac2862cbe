/*
 * Carries out the story's learner actions and readings against the null desktop's views. Each
 * action first finds the window's open view and the control's view there (open_view, shown,
 * shown_as), then calls the model's *_by_user entry point or the view's focus and key handling,
 * and ends with settle so that tasks posted meanwhile run before the next step. Readings use the
 * same lookups and give an empty string, empty list, -1 or false when the window is closed or the
 * control is missing or of another kind. Unmet preconditions are recorded through check(false,
 * ...) rather than thrown, so a story runs on and all its failures are read afterwards.
 */
#include "null/null_learner_driver.h"

#include "run/kiv.h"
#include "toolkit/control_kinds.h"

#include <cstdio>

namespace kiv::test_support {

namespace tk = kiv::toolkit;
namespace nl = kiv::toolkit::null;

void NullLearnerDriver::count_ends(run::Kiv& kiv) {
    // The program's end is replaced by a counter read through program_ended; the lambda captures
    // this, so the driver must outlive any end the Kiv reports.
    kiv.on_end_program = [this] { ++m_ends; };
}

nl::WindowView* NullLearnerDriver::open_view(const tk::Window& window) const {
    nl::WindowView* view = m_desktop->view(window);
    // A view that exists but is closed counts as none, so every lookup below treats a closed
    // window like a missing one.
    return view && view->open() ? view : nullptr;
}

tk::Control* NullLearnerDriver::shown(const tk::Window& window, const std::string& control) {
    const nl::WindowView* view = open_view(window);
    const nl::ControlView* shown = view ? view->native_control(control) : nullptr;
    // Each lookup of an absent control adds one failure, even from readings such as enabled or
    // visible, and null is still returned, so callers must test the pointer.
    if (!shown)
        check(false, "a view for " + control + " in the open window " + window.name());
    return shown ? shown->model() : nullptr;
}

template <typename Kind>
Kind* NullLearnerDriver::shown_as(const tk::Window& window, const std::string& name) {
    tk::Control* control = shown(window, name);
    // The kind tag is compared before the static_cast, so a control of another kind gives null
    // rather than a wrongly typed pointer; a wrong kind notes no failure.
    if (!control || control->kind() != tk::KindOf<Kind>::value)
        return nullptr;
    return static_cast<Kind*>(control);
}

void NullLearnerDriver::settle() {
    // Runs the tasks posted so far, as a return to the event loop would, so the story's next
    // reading sees their effects.
    nl::Desktop::run_posted();
}

void NullLearnerDriver::click_row(const tk::Window& window, const std::string& list, int row) {
    tk::ListBox* box = shown_as<tk::ListBox>(window, list);
    // The row must lie in 0..count-1 and the list be enabled: with 3 rows, row 3 is refused and
    // noted without touching the model.
    if (!box || row < 0 || row >= box->count() || !box->enabled()) {
        check(false, list + " has a row " + std::to_string(row) + " to click");
        return;
    }
    // Activation and focus come before the selection, in the order a real click gives them.
    m_desktop->activate(window);
    open_view(window)->set_focus(list);
    box->select_by_user(row);
    settle();
}

void NullLearnerDriver::click(const tk::Window& window, const std::string& control) {
    tk::Control* c = shown(window, control);
    if (!c)
        return;
    m_desktop->activate(window);
    // A hidden or disabled control is not focused, yet its click is still passed to click_by_user
    // below.
    if (c->visible() && c->enabled())
        open_view(window)->set_focus(control);
    // Only buttons, option buttons and picture boxes take a click; any other kind reaches settle
    // with nothing clicked and no failure noted.
    if (auto* button = shown_as<tk::Button>(window, control))
        button->click_by_user();
    else if (auto* option = shown_as<tk::OptionButton>(window, control))
        option->click_by_user();
    else if (auto* picture = shown_as<tk::PictureBox>(window, control))
        picture->click_by_user();
    settle();
}

void NullLearnerDriver::slide(const tk::Window& window, const std::string& slider, int value) {
    // The value is passed on as given, with no range check here.
    if (auto* s = shown_as<tk::Slider>(window, slider)) {
        open_view(window)->set_focus(slider);
        s->move_by_user(value);
    }
    settle();
}

void NullLearnerDriver::menu(const tk::Window& window, const std::string& caption) {
    // The first item whose caption matches exactly is clicked; a closed window or no match is
    // noted as a failure.
    if (open_view(window))
        for (tk::MenuItem* item : window.menu())
            if (item->caption() == caption) {
                item->click_by_user();
                settle();
                return;
            }
    check(false, window.name() + " has the menu command " + caption);
}

void NullLearnerDriver::close_box(const tk::Window& window) {
    // The story holds the window as const, but closing changes its state, hence the const_cast;
    // only a window with an open view is closed.
    if (open_view(window))
        const_cast<tk::Window&>(window).close_by_user();
    settle();
}

void NullLearnerDriver::focus(const tk::Window& window, const std::string& control) {
    nl::WindowView* view = open_view(window);
    // The window is activated even when it has no open view; the failure is noted whenever
    // set_focus refuses the control.
    m_desktop->activate(window);
    if (!view || !view->set_focus(control))
        check(false, control + " takes the keyboard focus");
    settle();
}

void NullLearnerDriver::key(story::Key key, bool shift) {
    // Keys go to the active window, not to a named one, as on a keyboard.
    nl::WindowView* view = m_desktop->active();
    if (!view) {
        check(false, "a window is open to take a key");
        return;
    }
    // Tab and Escape use the view's own handlers, and shift reaches only Tab; every other key maps
    // one for one onto a null front end key.
    switch (key) {
    case story::Key::Tab:
        view->tab(shift);
        break;
    case story::Key::Escape:
        view->escape();
        break;
    case story::Key::Space:
        view->key(nl::Key::Space);
        break;
    case story::Key::Enter:
        view->key(nl::Key::Enter);
        break;
    case story::Key::Up:
        view->key(nl::Key::Up);
        break;
    case story::Key::Down:
        view->key(nl::Key::Down);
        break;
    case story::Key::Home:
        view->key(nl::Key::Home);
        break;
    case story::Key::End:
        view->key(nl::Key::End);
        break;
    }
    settle();
}

void NullLearnerDriver::type(const std::string& text) {
    nl::WindowView* view = m_desktop->active();
    // Only an editable TextBox holding the focus can be typed into; a focused control of another
    // kind is refused like no focus.
    tk::Control* focus = view && view->focus() ? view->focus()->model() : nullptr;
    auto* box = focus && focus->kind() == tk::ControlKind::TextBox
                    ? static_cast<tk::TextBox*>(focus)
                    : nullptr;
    if (!box || !box->editable()) {
        check(false, "an editable box has the keyboard focus to type into");
        return;
    }
    // Letter by letter, as a box hands on every change.
    std::string typed = box->text();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // UTF-8 continuation bytes have their top two bits 10 and are gathered with their lead
        // byte, so no character is split: typing "é" (0xC3 0xA9) onto "ab" makes one edit, to
        // "abé".
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        typed += text.substr(i, length);
        box->edit_by_user(typed);
        i += length;
    }
    settle();
}

namespace {

// Drops the carriage return of each CRLF so texts compare with single line feeds: "a\r\nb" becomes
// "a\nb"; a lone \r is kept.
std::string with_line_feeds(std::string text) {
    // The search resumes at the same index, because erasing moves the line feed there.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace

bool NullLearnerDriver::is_open(const tk::Window& window) {
    return open_view(window) != nullptr;
}

int NullLearnerDriver::open_windows_titled(const std::string& title) {
    // The desktop's windows are the ones the story can name; count those.
    int count = 0;
    // A window counts only when open and titled exactly so; two open windows with one title give
    // 2.
    for (const tk::Window* window : m_desktop->windows())
        count += open_view(*window) && window->title() == title ? 1 : 0;
    return count;
}

std::string NullLearnerDriver::title(const tk::Window& window) {
    return open_view(window) ? window.title() : std::string();
}

std::vector<std::string> NullLearnerDriver::menu_captions(const tk::Window& window) {
    std::vector<std::string> captions;
    if (open_view(window))
        for (const tk::MenuItem* item : window.menu())
            captions.push_back(item->caption());
    return captions;
}

std::string NullLearnerDriver::text(const tk::Window& window, const std::string& control) {
    // Labels and text boxes have their line ends normalised; button and option captions are
    // returned as they are; any other kind gives an empty string.
    if (auto* label = shown_as<tk::Label>(window, control))
        return with_line_feeds(label->caption());
    if (auto* button = shown_as<tk::Button>(window, control))
        return button->caption();
    if (auto* option = shown_as<tk::OptionButton>(window, control))
        return option->caption();
    if (auto* box = shown_as<tk::TextBox>(window, control))
        return with_line_feeds(box->text());
    return {};
}

std::vector<std::string> NullLearnerDriver::rows(const tk::Window& window,
                                                 const std::string& list) {
    const auto* box = shown_as<tk::ListBox>(window, list);
    return box ? box->entries() : std::vector<std::string>{};
}

int NullLearnerDriver::selected_row(const tk::Window& window, const std::string& list) {
    const auto* box = shown_as<tk::ListBox>(window, list);
    // -1 when the list has no view or is of another kind.
    return box ? box->selected() : -1;
}

bool NullLearnerDriver::enabled(const tk::Window& window, const std::string& control) {
    const tk::Control* c = shown(window, control);
    return c && c->enabled();
}

bool NullLearnerDriver::visible(const tk::Window& window, const std::string& control) {
    const tk::Control* c = shown(window, control);
    return c && c->visible();
}

bool NullLearnerDriver::checked(const tk::Window& window, const std::string& option) {
    const auto* o = shown_as<tk::OptionButton>(window, option);
    return o && o->checked();
}

int NullLearnerDriver::slider_value(const tk::Window& window, const std::string& slider) {
    const auto* s = shown_as<tk::Slider>(window, slider);
    return s ? s->value() : -1;
}

std::string NullLearnerDriver::tooltip(const tk::Window& window, const std::string& control) {
    const tk::Control* c = shown(window, control);
    return c ? c->tooltip() : std::string();
}

std::string NullLearnerDriver::accessible_name(const tk::Window& window,
                                               const std::string& control) {
    const tk::Control* c = shown(window, control);
    return c ? c->accessible_name() : std::string();
}

std::string NullLearnerDriver::focused(const tk::Window& window) {
    const nl::WindowView* view = open_view(window);
    const nl::ControlView* focus = view ? view->focus() : nullptr;
    return focus && focus->model() ? focus->model()->name() : std::string();
}

tk::Colour NullLearnerDriver::background(const tk::Window& window, const std::string& control) {
    // No widget is handed a colour: what the model holds is what a front end
    // would hand on; the platform's default has none to read.
    const tk::Control* c = shown(window, control);
    // A control with no colour of its own reads as unreadable_colour, as a pixel does.
    return c && c->background() ? *c->background() : story::unreadable_colour;
}

tk::Colour NullLearnerDriver::pixel(const tk::Window& /*window*/, const std::string& /*control*/,
                                    int /*x*/, int /*y*/) {
    // Nothing is painted, so every pixel is unreadable, matching sees_pixels returning false.
    return story::unreadable_colour;
}

bool NullLearnerDriver::program_ended() {
    // Reading clears the count, so each call answers whether the program ended since the last
    // call; two ends in between still read as one true.
    const bool ended = m_ends > 0;
    m_ends = 0;
    return ended;
}

std::string NullLearnerDriver::differs_from_model(const tk::Window& window) {
    const nl::WindowView* view = open_view(window);
    // The view must be the one built for this very window object, not only one bearing its name.
    if (!view || view->model() != &window)
        return window.name() + " has no view";
    for (const tk::Control* control : window.controls())
        if (!control->storage_only() && !view->native_control(control->name()))
            return control->name() + " has no view in " + window.name();
    return {};
}

void NullLearnerDriver::check(bool ok, const std::string& what) {
    // A passing check is only counted; a failing one keeps its sentence for the report.
    if (ok)
        ++m_passed;
    else
        m_failures.push_back(what);
}

void NullLearnerDriver::skip(const std::string& what) {
    // A skipped check counts neither as passed nor as failed.
    m_skipped.push_back(what);
}

} // namespace kiv::test_support
