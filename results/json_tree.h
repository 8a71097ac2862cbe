#pragma once
// JSON read through nlohmann's SAX interface into a small tree that holds
// only the members a reader asks for. A folder of records is read thousands
// of files at a time: a node for every value of every file, each member in a
// map of its own, cost more than the reading itself. What is not asked for is
// looked at by the parser and dropped; what is kept lives in a few vectors
// that serve file after file.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiv::results {

// The members to keep, each a path of keys from the top; "[]" stands for
// every item of a list: {"object", "definition", "source", "[]", "id"}.
// Every value on the way to a kept member is kept too, so that a reader can
// say that "actor" is no object when it is a list.
class JsonShape {
public:
    JsonShape(std::initializer_list<std::initializer_list<std::string_view>> paths);

private:
    friend class JsonTree;
    struct Step {
        std::vector<std::pair<std::string, int>> members;
        int items = -1;
    };
    // The step a member or item leads to, or -1 for one not asked for.
    int member(int step, std::string_view key) const;
    int items(int step) const { return m_steps[static_cast<std::size_t>(step)].items; }
    std::vector<Step> m_steps; // [0] is the document itself
};

class JsonTree {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Object, Array };

private:
    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        double number = 0;
        std::uint32_t key_at = 0, key_size = 0;   // in m_text, for a member
        std::uint32_t text_at = 0, text_size = 0; // in m_text, for a string
        std::uint32_t first = 0, kept = 0;        // in m_children, for a list or object
        std::size_t count = 0;                    // items of a list
    };

public:
    // A kept value; valid while its tree is and is not parsed again.
    class Value {
    public:
        Kind kind() const { return node().kind; }
        bool is_object() const { return kind() == Kind::Object; }
        bool is_array() const { return kind() == Kind::Array; }
        bool is_string() const { return kind() == Kind::String; }
        bool is_number() const { return kind() == Kind::Number; }
        bool is_boolean() const { return kind() == Kind::Boolean; }
        std::string_view text() const;
        double number() const { return node().number; }
        bool boolean() const { return node().boolean; }
        // A member that was asked for; the last one when a key repeats, as
        // a JSON object keeps the last.
        std::optional<Value> find(std::string_view key) const;
        // Every item of a list, kept or not.
        std::size_t size() const { return node().count; }
        // Item i of a list, when it was kept.
        std::optional<Value> item(std::size_t i) const;

    private:
        friend class JsonTree;
        Value(const JsonTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}
        const Node& node() const { return m_tree->m_nodes[m_index]; }
        const JsonTree* m_tree;
        std::uint32_t m_index;
    };

    struct Outcome {
        enum class Status { Parsed, NotJson, TooDeep } status = Status::NotJson;
        std::size_t byte = 0; // where the text stops being JSON, from 0
    };

    // Reads text, keeping what shape asks for and at most max_items items
    // of each list. Text nested deeper than max_depth is refused as soon as
    // the parser gets there.
    Outcome parse(std::string_view text, const JsonShape& shape, std::size_t max_depth,
                  std::size_t max_items);

    // The document's value, after a parse that gave Parsed.
    Value root() const { return Value(this, 0); }

private:
    class Builder;
    std::string_view stored(std::uint32_t at, std::uint32_t size) const {
        return std::string_view(m_text).substr(at, size);
    }
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_children; // each container's kept values, together
    std::vector<std::uint32_t> m_open;     // the kept values of containers still open
    std::string m_text;
};

} // namespace kiv::results
