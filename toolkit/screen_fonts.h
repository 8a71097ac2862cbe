#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kiv::toolkit {

// The platform's list of screen fonts, as the colour and font dialog reads it.
class ScreenFonts {
public:
    virtual ~ScreenFonts() = default;
    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] virtual std::string name(int index) const = 0;
};

// A fixed list, for tests and for platforms that give the names up front.
class FixedScreenFonts : public ScreenFonts {
public:
    explicit FixedScreenFonts(std::vector<std::string> names) : m_names(std::move(names)) {}
    [[nodiscard]] int count() const override { return static_cast<int>(m_names.size()); }
    [[nodiscard]] std::string name(int index) const override {
        return index >= 0 && index < count() ? m_names[static_cast<std::size_t>(index)]
                                             : std::string();
    }

private:
    std::vector<std::string> m_names;
};

} // namespace kiv::toolkit
