#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kiv::toolkit {

namespace detail {

// What a signal shares with its scoped connections: a connection may outlive
// its signal (a model destroyed with its window while the view lives on) and
// then finds the list gone instead of touching freed memory.
class SlotList {
public:
    virtual ~SlotList() = default;
    virtual void disconnect(std::size_t id) = 0;
};

} // namespace detail

// A subscription that ends when the object goes; move-only. Ending it twice,
// or after the signal is gone, does nothing.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::SlotList> slots, std::size_t id)
        : m_slots(std::move(slots)), m_id(id) {}
    ~ScopedConnection() { disconnect(); }
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_id(std::exchange(other.m_id, 0)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_slots = std::move(other.m_slots);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void disconnect() {
        if (m_id == 0)
            return;
        if (const auto slots = m_slots.lock())
            slots->disconnect(m_id);
        m_slots.reset();
        m_id = 0;
    }

    // Whether the slot is still called: false once disconnected or once the
    // signal is gone.
    [[nodiscard]] bool connected() const { return m_id != 0 && !m_slots.expired(); }

private:
    std::weak_ptr<detail::SlotList> m_slots;
    std::size_t m_id = 0;
};

// The subscriptions of one listener (a view), all ending together: when the
// listener goes, or when it lets go of its model.
class Connections {
public:
    template <typename Sig, typename Slot> void listen(Sig& signal, Slot slot) {
        m_connections.push_back(signal.connect_scoped(std::move(slot)));
    }
    void clear() { m_connections.clear(); }
    [[nodiscard]] bool empty() const { return m_connections.empty(); }

private:
    std::vector<ScopedConnection> m_connections;
};

// A list of listeners. Models use it to tell their views what changed. A view
// holds a ScopedConnection for each subscription, so it stops listening when
// it goes; a listener that lives as long as the signal may connect() for good.
// Slots may disconnect (themselves or others) while a notification is running:
// a freed slot is skipped, never called.
template <typename... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Id = std::size_t;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Id connect(Slot slot) { return list().add(std::move(slot)); }

    // Connected until the returned object goes.
    [[nodiscard]] ScopedConnection connect_scoped(Slot slot) {
        const Id id = list().add(std::move(slot));
        return ScopedConnection(m_list, id);
    }

    void disconnect(Id id) {
        if (m_list)
            m_list->disconnect(id);
    }

    void emit(Args... args) {
        if (!m_list)
            return;
        // Held for the whole round: a slot may destroy the signal's owner.
        const std::shared_ptr<List> list = m_list;
        list->emit(args...);
    }

    [[nodiscard]] bool empty() const { return !m_list || m_list->empty(); }

private:
    class List final : public detail::SlotList {
    public:
        Id add(Slot slot) {
            m_slots.push_back(Entry{++m_last_id, std::move(slot)});
            return m_last_id;
        }

        void disconnect(Id id) override {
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

    List& list() {
        if (!m_list)
            m_list = std::make_shared<List>();
        return *m_list;
    }

    std::shared_ptr<List> m_list;
};

} // namespace kiv::toolkit
