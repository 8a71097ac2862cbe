#pragma once

#include "content/test_content.h"
#include "toolkit/window.h"

namespace kiv::content {

// The pictures window: the enlarged view of an item's picture.
class Kiv_Graphika : public toolkit::Window {
public:
    explicit Kiv_Graphika(const TestContent& content);

private:
    const TestContent& m_content;
};

} // namespace kiv::content
