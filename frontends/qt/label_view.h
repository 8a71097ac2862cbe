#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/label.h"
#include "toolkit/live_status.h"

#include <QLabel>
#include <memory>

namespace kiv::toolkit::qt {

// A caption on its own background; the text wraps at the label's width and
// starts at its top, as a Windows label draws it.
class LabelView : public ControlView {
public:
    LabelView(Label& model, QWidget& client);

    [[nodiscard]] QLabel* label() const { return static_cast<QLabel*>(widget()); }

protected:
    void property_changed(Property p) override;
    void release_model() override { m_live.reset(); }

private:
    void speak_status();

    Label* m_label;
    // For a live status: what is to be spoken when the event loop is back.
    std::unique_ptr<LiveStatus> m_live;
    bool m_speaking_queued = false;
};

} // namespace kiv::toolkit::qt
