#include "toolkit/list_box.h"
#include "toolkit/win32/native.h"
#include "toolkit/win32/utf.h"

namespace kiv::toolkit::win32 {
namespace {

// The native list holds the same texts at the same positions as the model;
// the model does the sorting, so the native list is never sorted itself.
class ListBoxView final : public ControlView {
public:
    using ControlView::ControlView;

    void command(int code) override {
        if (code != LBN_SELCHANGE || m_mirroring)
            return;
        const auto row = static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
        list().select_by_user(row);
        // A disabled list refuses the pick; the handler may also have moved
        // the selection on. Either way the model has the last word.
        if (attached())
            show_selection();
    }

private:
    ListBox& list() const { return static_cast<ListBox&>(model()); }

    NativeClass native_class() const override {
        return {L"LISTBOX",
                LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                WS_EX_CLIENTEDGE,
                true,
                false,
                true};
    }

    void initialise() override {
        SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
        for (const auto& entry : list().entries())
            SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
        SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
        show_selection();
    }

    void connect_extra() override {
        ListBox& l = list();
        m_inserted = l.inserted.connect([this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(widen(list().text(pos)).c_str()));
        });
        m_removed = l.removed.connect([this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
        });
        m_replaced = l.replaced.connect([this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(widen(list().text(pos)).c_str()));
            show_selection();
        });
        m_cleared = l.cleared.connect([this] {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
        });
        m_selection = l.selection_changed.connect([this](int) { show_selection(); });
    }

    void disconnect_extra() override {
        ListBox& l = list();
        l.inserted.disconnect(m_inserted);
        l.removed.disconnect(m_removed);
        l.replaced.disconnect(m_replaced);
        l.cleared.disconnect(m_cleared);
        l.selection_changed.disconnect(m_selection);
    }

    void show_selection() {
        Mirroring mirroring(m_mirroring);
        const int wanted = list().selected();
        if (static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)) != wanted)
            SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    }

    Signal<int>::Id m_inserted = 0;
    Signal<int>::Id m_removed = 0;
    Signal<int>::Id m_replaced = 0;
    Signal<>::Id m_cleared = 0;
    Signal<int>::Id m_selection = 0;
};

} // namespace

std::unique_ptr<ControlView> make_list_box_view(Control& model, ViewHost& host, int id) {
    return std::make_unique<ListBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
