#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/text_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kiv::toolkit::qt {

// A read-only text box: multi-line with a vertical scroll bar, or one line
// with centred text. The learner can scroll and select, never edit.
class TextBoxView : public ControlView {
public:
    TextBoxView(TextBox& model, QWidget& client);
    ~TextBoxView() override;
    TextBoxView(const TextBoxView&) = delete;
    TextBoxView& operator=(const TextBoxView&) = delete;

    // Null when the box is the other kind.
    [[nodiscard]] QPlainTextEdit* multi_line() const;
    [[nodiscard]] QLineEdit* single_line() const;

protected:
    void property_changed(Property p) override;
    void release_model() override;
    [[nodiscard]] QPalette::ColorRole background_role() const override { return QPalette::Base; }
    [[nodiscard]] QPalette::ColorRole foreground_role() const override { return QPalette::Text; }

private:
    TextBox* m_box;
};

} // namespace kiv::toolkit::qt
