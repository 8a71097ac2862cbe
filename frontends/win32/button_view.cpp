/*
 * Adapts a Button model to an owner-drawn Win32 BUTTON. The control reports clicks through
 * WM_COMMAND, and draw() paints the face, edge, caption and focus rectangle from the model's
 * colours and font. Mouse clicks, double clicks and Enter all become click_by_user on the model.
 * Caption changes are set as window text and repainted.
 */
#include "frontends/win32/control_view.h"
#include "platform/utf16.h"
#include "toolkit/button.h"

namespace kiv::toolkit::win32 {
namespace {

// A command button that paints its own background colour: owner-drawn, so
// that the colour shows whatever the visual style.
class ButtonView final : public ControlView {
public:
    using ControlView::ControlView;

    void command(int code) override {
        // A quick second click arrives as a double click; for the learner it
        // is a second press.
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED)
            button().click_by_user();
    }

    void enter_pressed() override { button().click_by_user(); }

    bool draw(const DRAWITEMSTRUCT& item) override {
        const HDC dc = item.hDC;
        RECT r = item.rcItem;
        // The face is filled first with the model's background, or COLOR_BTNFACE without one, and
        // the edge is drawn over it. A pushed button sinks, and its caption shifts one pixel right
        // and down.
        FillRect(dc, &r, host().brush(background()));
        const bool pushed = (item.itemState & ODS_SELECTED) != 0;
        DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (pushed)
            OffsetRect(&r, 1, 1);

        const std::wstring caption = platform::widen(button().caption());
        // The previous font is put back after the text is drawn, so the DC is returned as it was
        // given.
        const HGDIOBJ old_font = SelectObject(dc, host().font(model().font()));
        SetBkMode(dc, TRANSPARENT);
        const bool disabled = (item.itemState & ODS_DISABLED) != 0;
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : foreground());
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old_font);

        // The focus rectangle is skipped when ODS_NOFOCUSRECT hides keyboard cues. It is inset 4
        // pixels from the item rectangle and does not shift when pushed.
        if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
            RECT focus = item.rcItem;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
        return true;
    }

private:
    Button& button() const { return static_cast<Button&>(model()); }

    NativeClass native_class() const override {
        // The caption is shown as window text, so the button names itself and needs no hidden
        // label. It is a tab stop with no extended style.
        return {L"BUTTON", BS_OWNERDRAW, 0, true, true, false};
    }

    void initialise() override { set_text(button().caption()); }

    void property_changed(Property p) override {
        if (p == Property::Text) {
            set_text(button().caption());
            // Invalidating the whole control makes draw() run again, and draw() reads the new
            // caption from the model.
            InvalidateRect(hwnd(), nullptr, TRUE);
        }
    }

    COLORREF default_background() const override { return GetSysColor(COLOR_BTNFACE); }
    COLORREF default_foreground() const override { return GetSysColor(COLOR_BTNTEXT); }
};

} // namespace

std::unique_ptr<ControlView> make_view(Button& model, ViewHost& host, int id) {
    return std::make_unique<ButtonView>(model, host, id);
}

} // namespace kiv::toolkit::win32
