/*
 * Gives each control kind of the screenless front end its keyboard behaviour. A make_view overload
 * picks the view class for the kind, and each view's key() turns a pressed key into the model's
 * by_user action. tab_stop() together with takes_focus() decides whether the keyboard may land on
 * a control. Views reach their model through kind(), which is null once the window view has
 * forgotten the model. Only the option button view keeps its window view, to ask whether its
 * window has a checked option.
 */
#include "frontends/null/control_view.h"

#include "frontends/null/window_view.h"

#include <algorithm>

namespace kiv::toolkit::null {

ControlView::ControlView(Control& model) : m_model(&model) {}

bool ControlView::takes_focus() const {
    // All four must hold: a hidden or disabled control, a detached view and a kind that is no tab
    // stop each keep the focus away.
    return attached() && m_model->visible() && m_model->enabled() && tab_stop();
}

namespace {

// A list moves its selection with the arrows, Home and End, as a picked row.
class ListBoxView : public KindView<ListBox> {
public:
    using KindView::KindView;
    bool key(Key key) override {
        ListBox* list = kind();
        // An empty list, or one whose model is gone, handles no key.
        if (!list || list->count() == 0)
            return false;
        const int last = list->count() - 1;
        int row = list->selected();
        switch (key) {
        case Key::Up:
            // The row is clamped, not wrapped: with five rows, Down on row 4 selects row 4 again
            // and still counts as handled.
            row = std::max(row - 1, 0);
            break;
        case Key::Down:
            row = std::min(row + 1, last);
            break;
        case Key::Home:
            row = 0;
            break;
        case Key::End:
            row = last;
            break;
        default:
            return false;
        }
        list->select_by_user(row);
        return true;
    }
};

// A button is pressed by Space or Enter where it has the focus.
class ButtonView : public KindView<Button> {
public:
    using KindView::KindView;
    bool key(Key key) override {
        // The key counts as handled even when the model is gone, since kind() is only checked
        // afterwards.
        if (key != Key::Space && key != Key::Enter)
            return false;
        if (Button* button = kind())
            button->click_by_user();
        return true;
    }
};

class TextBoxView : public KindView<TextBox> {
public:
    using KindView::KindView;
    bool key(Key key) override {
        if (key != Key::Enter)
            return false;
        if (TextBox* box = kind())
            box->enter_by_user();
        return true;
    }
};

// A label is read, never reached by the keyboard.
class LabelView : public KindView<Label> {
public:
    using KindView::KindView;

protected:
    bool tab_stop() const override { return false; }
};

class PictureBoxView : public KindView<PictureBox> {
public:
    using KindView::KindView;
    bool key(Key key) override {
        if (key != Key::Space && key != Key::Enter)
            return false;
        if (PictureBox* box = kind())
            box->click_by_user();
        return true;
    }
};

// Tab stops at the group's chosen button, as on Windows; with none chosen,
// at every one.
class OptionButtonView : public KindView<OptionButton> {
public:
    OptionButtonView(OptionButton& model, WindowView& window) : KindView(model), m_window(window) {}
    bool key(Key key) override {
        // Only Space picks an option; Enter is left unhandled here.
        if (key != Key::Space)
            return false;
        if (OptionButton* option = kind())
            option->click_by_user();
        return true;
    }

protected:
    bool tab_stop() const override {
        const OptionButton* option = kind();
        // Whether any option is checked is asked of the whole window view.
        return option && (option->checked() || !m_window.has_checked_option());
    }

private:
    WindowView& m_window;
};

class SliderView : public KindView<Slider> {
public:
    using KindView::KindView;
    bool key(Key key) override {
        Slider* slider = kind();
        if (!slider)
            return false;
        // Up and Down move by one and stop at the ends, while Home and End jump to them. Each of
        // the four keys counts as handled even when the value does not change.
        switch (key) {
        case Key::Home:
            slider->move_by_user(slider->minimum());
            return true;
        case Key::End:
            slider->move_by_user(slider->maximum());
            return true;
        case Key::Up:
            slider->move_by_user(std::min(slider->value() + 1, slider->maximum()));
            return true;
        case Key::Down:
            slider->move_by_user(std::max(slider->value() - 1, slider->minimum()));
            return true;
        default:
            return false;
        }
    }
};

} // namespace

// The window view is passed to every overload but used only by the option button's.
std::unique_ptr<ControlView> make_view(ListBox& model, WindowView& /*window*/) {
    return std::make_unique<ListBoxView>(model);
}
std::unique_ptr<ControlView> make_view(Button& model, WindowView& /*window*/) {
    return std::make_unique<ButtonView>(model);
}
std::unique_ptr<ControlView> make_view(TextBox& model, WindowView& /*window*/) {
    return std::make_unique<TextBoxView>(model);
}
std::unique_ptr<ControlView> make_view(Label& model, WindowView& /*window*/) {
    return std::make_unique<LabelView>(model);
}
std::unique_ptr<ControlView> make_view(PictureBox& model, WindowView& /*window*/) {
    return std::make_unique<PictureBoxView>(model);
}
std::unique_ptr<ControlView> make_view(OptionButton& model, WindowView& window) {
    return std::make_unique<OptionButtonView>(model, window);
}
std::unique_ptr<ControlView> make_view(Slider& model, WindowView& /*window*/) {
    return std::make_unique<SliderView>(model);
}

} // namespace kiv::toolkit::null
