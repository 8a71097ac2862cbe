#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/window.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

namespace kiv::toolkit::qt {

// Mirrors any window model into a top-level Qt window: the menu bar of its
// menu items above a fixed client area holding a widget for every control
// that is not storage only. The close box asks the model, which decides.
// When the window closes the view hides and its control views detach; when
// the model is destroyed the view lets go of it. Its owner (the Desktop)
// deletes it.
class WindowView : public QMainWindow {
public:
    explicit WindowView(Window& model);
    ~WindowView() override;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Null once the model is gone.
    [[nodiscard]] Window* model() const { return m_model; }
    [[nodiscard]] QWidget* client_area() const { return m_client; }
    // The widget mirroring the named control; null for storage-only controls,
    // unknown names and once the window has closed.
    [[nodiscard]] QWidget* native_control(const std::string& control_name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<ControlView>>& control_views() const {
        return m_views;
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build_menu();
    void build_controls();
    void window_changed(Property p);
    void show_or_hide();
    void apply_size();
    void centre_on_screen();
    void check_frame();
    [[nodiscard]] QSize frame_extent() const;
    void window_closing();
    void window_destroyed();

    Window* m_model;
    QWidget* m_client;
    std::vector<std::unique_ptr<ControlView>> m_views;
    Connections m_connections;
    QSize m_frame_seen;
    bool m_shown_before = false;
};

} // namespace kiv::toolkit::qt
