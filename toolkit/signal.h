#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kiv::toolkit {

// A list of listeners. Models use it to tell their views what changed; a view
// disconnects in its destructor. Slots may disconnect (themselves or others)
// while a notification is running: a freed slot is skipped, never called.
template <typename... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Id = std::size_t;

    Id connect(Slot slot) {
        m_slots.push_back(Entry{++m_last_id, std::move(slot)});
        return m_last_id;
    }

    void disconnect(Id id) {
        for (auto& entry : m_slots) {
            if (entry.id == id) {
                entry.id = 0;
                entry.slot = nullptr;
            }
        }
        if (m_depth == 0)
            compact();
    }

    void emit(Args... args) {
        ++m_depth;
        // Index loop: a slot may connect more listeners and grow the vector.
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].id != 0) {
                auto slot = m_slots[i].slot;
                slot(args...);
            }
        }
        if (--m_depth == 0)
            compact();
    }

    [[nodiscard]] bool empty() const {
        for (const auto& entry : m_slots)
            if (entry.id != 0)
                return false;
        return true;
    }

private:
    struct Entry {
        Id id;
        Slot slot;
    };

    void compact() {
        std::erase_if(m_slots, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> m_slots;
    Id m_last_id = 0;
    int m_depth = 0;
};

} // namespace kiv::toolkit
