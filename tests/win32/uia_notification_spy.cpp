// A stand-in uiautomationcore.dll for kiv_msaa under Wine, whose own lacks
// UiaRaiseNotificationEvent: it keeps every notification raised, for the test
// to read back. Loaded instead of Wine's with
// WINEDLLOVERRIDES="uiautomationcore=n,b" (scripts/test-windows.sh).
#include <string>
#include <vector>

// clang-format off
#include <windows.h>
#include <ole2.h>
// clang-format on

namespace {

struct Notification {
    HWND window;
    int kind;
    int processing;
    std::wstring text;
    std::wstring activity;
};

std::vector<Notification>& raised() {
    static std::vector<Notification> all;
    return all;
}

// The provider of a window: enough of a COM object to be released, and it
// knows its window.
struct Provider {
    const void* const* vtable;
    HWND window;
};

HRESULT WINAPI query_interface(Provider*, REFIID, void** out) {
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG WINAPI add_ref(Provider*) {
    return 1;
}
ULONG WINAPI release(Provider* p) {
    delete p;
    return 0;
}
const void* const provider_vtable[] = {reinterpret_cast<const void*>(&query_interface),
                                       reinterpret_cast<const void*>(&add_ref),
                                       reinterpret_cast<const void*>(&release)};

std::wstring text_of(BSTR b) {
    return b ? std::wstring(b, SysStringLen(b)) : std::wstring();
}

} // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, void** provider) {
    if (!provider)
        return E_INVALIDARG;
    *provider = new Provider{provider_vtable, window};
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(void* provider, int kind, int processing, BSTR text, BSTR activity) {
    if (!provider)
        return E_INVALIDARG;
    raised().push_back({static_cast<Provider*>(provider)->window, kind, processing, text_of(text),
                        text_of(activity)});
    return S_OK;
}

// For the test: how many were raised, and each one.
__declspec(dllexport) int kiv_spy_count() {
    return static_cast<int>(raised().size());
}

__declspec(dllexport) const wchar_t* kiv_spy_text(int i, HWND* window, int* kind, int* processing) {
    const Notification& n = raised().at(static_cast<std::size_t>(i));
    *window = n.window;
    *kind = n.kind;
    *processing = n.processing;
    return n.text.c_str();
}

} // extern "C"
