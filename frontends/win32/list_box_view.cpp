#include "frontends/win32/accessible_answers.h"
#include "frontends/win32/control_view.h"
#include "platform/utf16.h"
#include "toolkit/list_box.h"
#include "toolkit/text_box.h"

#include <memory>
#include <oleacc.h>

namespace kiv::toolkit::win32 {
namespace {

// The row whose verdict a screen reader hears with it, and the verdict.
struct ToldVerdict {
    int row = -1;
    std::wstring text;
};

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
        // A screen reader speaks a row by its accessible name, so the verdict
        // goes there, said with the row in one breath; the row shows no
        // change. The answer reads the window, never the view, which may go
        // first.
        if (list().row_verdict()) {
            AccessibleAnswers answers;
            const HWND window = hwnd();
            answers.name = [window, told = m_told](long child) -> std::optional<std::wstring> {
                const long row = child - 1;
                if (child == CHILDID_SELF || row != told->row)
                    return std::nullopt;
                const auto length =
                    SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
                if (length == LB_ERR)
                    return std::nullopt;
                std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                text.resize(static_cast<std::size_t>(
                    SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(text.data()))));
                return text + L", " + told->text;
            };
            answer_accessible(window, std::move(answers));
        }
        SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
        for (const auto& entry : list().entries())
            SendMessageW(hwnd(), LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(platform::widen(entry).c_str()));
        SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
        show_selection();
    }

    void listen_to_model() override {
        ListBox& l = list();
        listen(l.inserted, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(platform::widen(list().text(pos)).c_str()));
        });
        listen(l.removed, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
        });
        listen(l.replaced, [this](int pos) {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
            SendMessageW(hwnd(), LB_INSERTSTRING, static_cast<WPARAM>(pos),
                         reinterpret_cast<LPARAM>(platform::widen(list().text(pos)).c_str()));
            show_selection();
        });
        listen(l.cleared, [this] {
            Mirroring mirroring(m_mirroring);
            SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
        });
        listen(l.selection_changed, [this](int) { show_selection(); });
        if (TextBox* verdict = l.row_verdict())
            listen(verdict->changed, [this](Property p) {
                if (p == Property::Text || p == Property::Visible)
                    tell_verdict();
            });
    }

    void show_selection() {
        Mirroring mirroring(m_mirroring);
        const int wanted = list().selected();
        if (static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)) != wanted)
            SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
        tell_verdict();
    }

    // The selected row carries the verdict while the verdict box shows one.
    void tell_verdict() {
        const TextBox* box = list().row_verdict();
        if (!box)
            return;
        const int row = box->visible() && !box->text().empty() ? list().selected() : -1;
        const std::wstring text = row >= 0 ? platform::widen(box->text()) : std::wstring();
        if (row == m_told->row && text == m_told->text)
            return;
        const int before = m_told->row;
        m_told->row = row;
        m_told->text = text;
        for (const int changed : {before, row})
            if (changed >= 0)
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd(), OBJID_CLIENT, changed + 1);
    }

    std::shared_ptr<ToldVerdict> m_told = std::make_shared<ToldVerdict>();
};

} // namespace

std::unique_ptr<ControlView> make_view(ListBox& model, ViewHost& host, int id) {
    return std::make_unique<ListBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
