#pragma once

#include "toolkit/window.h"

#include <memory>
#include <string>

namespace kiv::toolkit::win32 {

// One native top-level window for one toolkit::Window: its menu bar, one
// native control per shown control, tooltips, colours and fonts, all
// following the model. The close box asks the model, which decides. When the
// window closes the native window goes and the control views detach; when the
// model is destroyed the view lets go of it. Its owner (the Desktop) deletes
// it. Native handles are passed as void* so that this header needs no
// <windows.h>.
class WindowView {
public:
    explicit WindowView(Window& model);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Null once the model is gone.
    [[nodiscard]] Window* model() const;
    // The HWND; null once the window was closed.
    [[nodiscard]] void* native_handle() const;
    // The HWND mirroring the named control; null for storage-only controls,
    // unknown names and once the window has closed.
    [[nodiscard]] void* native_control(const std::string& control_name) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace kiv::toolkit::win32
