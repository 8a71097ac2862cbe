/*
 * ListBoxView mirrors a ListBox model in a native LISTBOX. initialise copies every entry, and
 * listen_to_model replays each insert, removal, replacement and clear at the same position, so
 * rows stay aligned. show_selection pushes the model's selection to the native list. Every native
 * change runs under a Mirroring guard on m_mirroring, so any LBN_SELCHANGE it raises is not sent
 * back to the model; only the learner's picks reach select_by_user.
 */
#include "toolkit/list_box.h"
#include "toolkit/win32/control_view.h"
#include "toolkit/win32/utf.h"

namespace kiv::toolkit::win32 {
namespace {

// The native list holds the same texts at the same positions as the model;
// the model does the sorting, so the native list is never sorted itself.
class ListBoxView final : public ControlView {
public:
    using ControlView::ControlView;

    void command(int code) override {
        // Any change made while m_mirroring is set comes from the model itself, and echoing it
        // back would loop.
        if (code != LBN_SELCHANGE || m_mirroring)
            return;
        // LB_GETCURSEL gives -1 when no row is selected, and that -1 is passed on unchanged.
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
        // With redraw off, the list repaints once after the loop instead of once per added string.
        SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
        for (const auto& entry : list().entries())
            SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
        SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
        show_selection();
    }

    void listen_to_model() override {
        ListBox& l = list();
        listen(l.inserted, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            // An insert at pos, rather than LB_ADDSTRING, keeps each native row at the model's
            // index.
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(widen(list().text(pos)).c_str()));
        });
        listen(l.removed, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
        });
        listen(l.replaced, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            // Deleting the row also drops any native selection on it, so show_selection restores
            // the model's choice afterwards.
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(widen(list().text(pos)).c_str()));
            show_selection();
        });
        listen(l.cleared, [this] {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
        });
        listen(l.selection_changed, [this](int) { show_selection(); });
    }

    void show_selection() {
        Mirroring mirroring(m_mirroring);
        const int wanted = list().selected();
        // The selection is only set when it differs. A wanted value of -1 becomes the largest
        // WPARAM, which clears the native selection.
        if (static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)) != wanted)
            SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    }
};

} // namespace

std::unique_ptr<ControlView> make_list_box_view(Control& model, ViewHost& host, int id) {
    return std::make_unique<ListBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
