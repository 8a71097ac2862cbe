/*
 * Parses JSON through SAX into a JsonTree, keeping only the values a JsonShape asks for. JsonShape
 * turns its key paths into a tree of steps. While parsing, Builder follows that tree frame by
 * frame, adds a node for each value asked for, and skips any other container whole while still
 * counting depth. Kept values of an open container wait in m_open and move as one run into
 * m_children when it closes, so each container's children are contiguous; parse clears the vectors
 * but keeps their memory for the next file.
 */
#include "results/json_tree.h"

#include <nlohmann/json.hpp>

namespace kiv::results {

JsonShape::JsonShape(std::initializer_list<std::initializer_list<std::string_view>> paths) {
    // Step 0 is the document; each path walks from it, reusing steps that a shared prefix already
    // made.
    m_steps.emplace_back();
    for (const auto& path : paths) {
        int step = 0;
        for (std::string_view key : path) {
            const auto at = static_cast<std::size_t>(step);
            // Example: {"actor","name"} and {"actor","mbox"} make step 0 lead by actor to step 1,
            // and step 1 lead by name to step 2 and by mbox to step 3.
            int next = key == "[]" ? m_steps[at].items : member(step, key);
            if (next < 0) {
                next = static_cast<int>(m_steps.size());
                if (key == "[]")
                    m_steps[at].items = next;
                else
                    m_steps[at].members.emplace_back(std::string(key), next);
                // Added after linking, since next was taken as the old size and so names this
                // step.
                m_steps.emplace_back();
            }
            step = next;
        }
    }
}

int JsonShape::member(int step, std::string_view key) const {
    // Keys are compared in turn; the first match wins.
    for (const auto& [name, next] : m_steps[static_cast<std::size_t>(step)].members)
        if (name == key)
            return next;
    return -1;
}

std::string_view JsonTree::Value::text() const {
    return m_tree->stored(node().text_at, node().text_size);
}

std::optional<JsonTree::Value> JsonTree::Value::find(std::string_view key) const {
    const Node& n = node();
    if (n.kind != Kind::Object)
        return std::nullopt;
    // Searched from the last kept member, so a repeated key yields its last value.
    for (std::uint32_t i = n.kept; i-- > 0;) {
        const std::uint32_t child = m_tree->m_children[n.first + i];
        const Node& c = m_tree->m_nodes[child];
        if (m_tree->stored(c.key_at, c.key_size) == key)
            return Value(m_tree, child);
    }
    return std::nullopt;
}

std::optional<JsonTree::Value> JsonTree::Value::item(std::size_t i) const {
    const Node& n = node();
    // Kept items are the first ones of the list, in order, so i is also the item's position in the
    // list.
    if (n.kind != Kind::Array || i >= n.kept)
        return std::nullopt;
    return Value(m_tree, m_tree->m_children[n.first + i]);
}

// The SAX handler: keeps the values the shape asks for, skips the rest a
// whole subtree at a time, and counts the depth of everything.
class JsonTree::Builder {
public:
    using Json = nlohmann::json;

    Builder(JsonTree& tree, const JsonShape& shape, std::size_t max_depth, std::size_t max_items)
        : m_tree(tree), m_shape(shape), m_max_depth(max_depth), m_max_items(max_items) {
        m_frames.reserve(16);
    }

    Outcome outcome;

    bool null() {
        scalar(Kind::Null);
        return true;
    }
    bool boolean(bool value) {
        if (Node* n = scalar(Kind::Boolean))
            n->boolean = value;
        return true;
    }
    // Every number is stored as a double, so integers beyond 2^53 lose precision.
    bool number_integer(Json::number_integer_t value) { return number(static_cast<double>(value)); }
    bool number_unsigned(Json::number_unsigned_t value) {
        return number(static_cast<double>(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return number(value); }
    bool string(Json::string_t& value) {
        if (Node* n = scalar(Kind::String)) {
            n->text_at = static_cast<std::uint32_t>(m_tree.m_text.size());
            n->text_size = static_cast<std::uint32_t>(value.size());
            m_tree.m_text += value;
        }
        return true;
    }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& key) {
        // Keys inside a skipped container are not looked up.
        if (m_skipping > 0)
            return true;
        Frame& f = m_frames.back();
        // The step is -1 for a key not asked for, which makes take drop that member's value.
        f.member_step = m_shape.member(f.step, key);
        // Only the key of a kept member is copied into m_text.
        if (f.member_step >= 0) {
            f.key_at = static_cast<std::uint32_t>(m_tree.m_text.size());
            f.key_size = static_cast<std::uint32_t>(key.size());
            m_tree.m_text += key;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        // Returning false stops sax_parse; byte is the parser's position.
        outcome.status = Outcome::Status::NotJson;
        outcome.byte = position;
        return false;
    }

private:
    struct Frame {
        std::uint32_t node;
        int step;
        std::size_t open_at;      // where its kept values begin in m_open
        int member_step = -1;     // of the member whose key came last
        std::uint32_t key_at = 0; // that key, in m_text
        std::uint32_t key_size = 0;
    };
    struct Taken {
        Node* node = nullptr;
        int step = -1;
    };

    // The next value's node when it is kept, with its step of the shape.
    Taken take(Kind kind) {
        // Inside a skipped container nothing is kept or counted.
        if (m_skipping > 0)
            return {};
        int step = 0;
        std::uint32_t key_at = 0;
        std::uint32_t key_size = 0;
        // No frame means this is the top value: it gets step 0 and, as the first node, index 0,
        // which root() reads.
        if (!m_frames.empty()) {
            Frame& f = m_frames.back();
            Node& parent = m_tree.m_nodes[f.node];
            if (parent.kind == Kind::Array) {
                // count grows for every item, kept or not, so size() gives the list's full length.
                ++parent.count;
                // Only this list's kept items lie in m_open past open_at, since nested containers
                // move theirs out when they close; after max_items of them, further items are
                // dropped.
                step = m_tree.m_open.size() - f.open_at < m_max_items ? m_shape.items(f.step) : -1;
            } else {
                step = f.member_step;
                key_at = f.key_at;
                key_size = f.key_size;
            }
            if (step < 0)
                return {};
            // The new node's index, recorded as a kept child of the open container.
            m_tree.m_open.push_back(static_cast<std::uint32_t>(m_tree.m_nodes.size()));
        }
        Node& n = m_tree.m_nodes.emplace_back();
        n.kind = kind;
        n.key_at = key_at;
        n.key_size = key_size;
        // The caller uses the pointer at once, before another node can be added and move the
        // vector.
        return {&n, step};
    }
    Node* scalar(Kind kind) { return take(kind).node; }
    bool number(double value) {
        if (Node* n = scalar(Kind::Number))
            n->number = value;
        return true;
    }
    bool open(Kind kind) {
        // Depth also counts skipped containers, so TooDeep applies to parts not asked for.
        if (++m_depth > m_max_depth) {
            outcome.status = Outcome::Status::TooDeep;
            return false;
        }
        if (m_skipping > 0) {
            ++m_skipping;
            return true;
        }
        const Taken taken = take(kind);
        if (!taken.node) {
            // A container not asked for starts a skip of depth 1, which its own close ends.
            m_skipping = 1;
            return true;
        }
        // The index is stored, not the pointer, because later nodes may move the vector.
        const auto index = static_cast<std::uint32_t>(taken.node - m_tree.m_nodes.data());
        m_frames.push_back({index, taken.step, m_tree.m_open.size()});
        return true;
    }
    bool close() {
        --m_depth;
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        const Frame f = m_frames.back();
        m_frames.pop_back();
        Node& n = m_tree.m_nodes[f.node];
        // Example: a root object with kept members at nodes 1 and 2 leaves m_open as 1, 2. They
        // are appended to m_children, first marks where they begin, kept is 2, and m_open is cut
        // back.
        n.first = static_cast<std::uint32_t>(m_tree.m_children.size());
        n.kept = static_cast<std::uint32_t>(m_tree.m_open.size() - f.open_at);
        const auto from = m_tree.m_open.begin() + static_cast<std::ptrdiff_t>(f.open_at);
        m_tree.m_children.insert(m_tree.m_children.end(), from, m_tree.m_open.end());
        m_tree.m_open.erase(from, m_tree.m_open.end());
        return true;
    }

    JsonTree& m_tree;
    const JsonShape& m_shape;
    std::size_t m_max_depth;
    std::size_t m_max_items;
    std::size_t m_depth = 0;
    std::size_t m_skipping = 0; // depth inside a container not asked for
    std::vector<Frame> m_frames;
};

JsonTree::Outcome JsonTree::parse(std::string_view text, const JsonShape& shape,
                                  std::size_t max_depth, std::size_t max_items) {
    // Cleared, not freed, so the capacity is reused from file to file.
    m_nodes.clear();
    m_children.clear();
    m_open.clear();
    m_text.clear();
    Builder builder(*this, shape, max_depth, max_items);
    // sax_parse returns false only when parse_error or a too-deep open stops it; in either case
    // outcome already names the cause.
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        builder.outcome.status = Outcome::Status::Parsed;
    return builder.outcome;
}

} // namespace kiv::results
