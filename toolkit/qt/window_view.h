#pragma once

#include "toolkit/qt/control_view.h"
#include "toolkit/window.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

namespace kiv::toolkit::qt {

// Who deletes a window view.
enum class ViewLifetime {
    Owned,        // its creator; the view only hides when the window closes
    FollowsModel, // itself, once its window closes or is destroyed
};

// Mirrors any window model into a top-level Qt window: the menu bar of its
// menu items above a fixed client area holding a widget for every control
// that is not storage only. The close box asks the model, which decides.
class QtWindowView : public QMainWindow {
public:
    explicit QtWindowView(Window& model, ViewLifetime lifetime = ViewLifetime::Owned);
    ~QtWindowView() override;
    QtWindowView(const QtWindowView&) = delete;
    QtWindowView& operator=(const QtWindowView&) = delete;

    // Null once the model is gone.
    [[nodiscard]] Window* model() const { return m_model; }
    [[nodiscard]] QWidget* client_area() const { return m_client; }
    // The widget mirroring the named control; null for storage-only controls.
    [[nodiscard]] QWidget* widget_for(const std::string& control_name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<ControlView>>& control_views() const {
        return m_views;
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build_menu();
    void build_controls();
    void mirror(Property p);
    void show_or_hide();
    void apply_size();
    void centre_on_screen();
    void check_frame();
    [[nodiscard]] QSize frame_extent() const;
    void model_closing();
    void model_destroyed();
    void detach();

    Window* m_model;
    ViewLifetime m_lifetime;
    QWidget* m_client;
    std::vector<std::unique_ptr<ControlView>> m_views;
    std::vector<std::function<void()>> m_disconnects;
    QSize m_frame_seen;
    bool m_shown_before = false;
};

} // namespace kiv::toolkit::qt
