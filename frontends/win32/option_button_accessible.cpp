/*
 * Installs accessible answers for a captionless option button: a fixed name, the radio-button
 * role, and a checked state read from the control at the moment it is asked.
 */
#include "frontends/win32/option_button_accessible.h"

#include "frontends/win32/accessible_answers.h"

#include <oleacc.h>

namespace kiv::toolkit::win32 {

void name_option_button(HWND button, const std::wstring& name) {
    AccessibleAnswers answers;
    answers.name = [name](long child) -> std::optional<std::wstring> {
        if (child != CHILDID_SELF)
            return std::nullopt;
        return name;
    };
    answers.role = [](long child) -> std::optional<long> {
        if (child != CHILDID_SELF)
            return std::nullopt;
        return ROLE_SYSTEM_RADIOBUTTON;
    };
    // Asked whenever a reader queries, so it first checks that the handle is still a window.
    answers.state = [button](long child, long standard) {
        if (child == CHILDID_SELF && IsWindow(button) &&
            SendMessageW(button, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED))
            return standard | STATE_SYSTEM_CHECKED;
        return standard;
    };
    answer_accessible(button, std::move(answers));
}

} // namespace kiv::toolkit::win32
