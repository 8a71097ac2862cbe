#pragma once

// A COM interface pointer that releases its interface when it goes out of
// scope. Only the interface's own Release is called, so this needs no
// Windows header; the XML reader of the core (XmlLite) and the picture
// decoder (the Windows Imaging Component) both hold their interfaces in it.
namespace kiv::platform {

template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (m_pointer != nullptr)
            m_pointer->Release();
    }
    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    // Where a creating call writes the interface.
    T** put() { return &m_pointer; }
    void** put_void() { return reinterpret_cast<void**>(&m_pointer); }

private:
    T* m_pointer = nullptr;
};

} // namespace kiv::platform
