#pragma once

// Whether every widget of an open window shows what its model holds: the one
// check of the Qt front end's mirrors, for the random learner and the story.
#include "frontends/qt/window_view.h"
#include "toolkit/control.h"

#include <QPalette>
#include <QString>
#include <QWidget>

namespace kiv::test_support {

// The palette roles each view paints the model's colours in.
QPalette::ColorRole background_role(toolkit::ControlKind kind);
QPalette::ColorRole foreground_role(toolkit::ControlKind kind);

// The first difference between one widget and its model, empty if none:
// visibility, enabled state, geometry, tooltip, font, colours, and what the
// kind of control shows (rows and selection, caption, text, picture, check,
// value).
QString control_differs(const toolkit::Control& model, QWidget& widget);

// The first difference between an open window's view, or any of its control
// views, and the models; empty if none.
QString window_differs(const toolkit::qt::WindowView& view);

} // namespace kiv::test_support
